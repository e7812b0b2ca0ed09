#pragma once

#include <memory>
#include <utility>

namespace ferro {

/// The one `T` of the process, made on first use and never destroyed, so that it can still be reached while static
/// objects are torn down. What must be closed at quit listens to Application::Stopped.
template <class T>
T& Immortal() {
    static T& instance = *new T();
    return instance;
}

/// The shared `T` of the process, made on first use. `Holder` is what owns it, a smart pointer or a plain pointer to an
/// object kept elsewhere, and its slot is `Immortal<Holder>()`: where that is emptied, the next Get makes another.
template <class T, class Holder>
class Renewable {
public:
    /// The current one, made by `make` (which gives a Holder) where there is none.
    template <class Make>
    static T& Get(Make make) {
        Holder& current = Immortal<Holder>();
        if (!current) current = make();
        return *current;
    }

    /// As Get, for a `T` that any thread may be the first to ask for: the first is made under the guard of a static's
    /// initialisation, which every thread that passes sees done. One made again, once the slot has been emptied, is
    /// made by whichever thread asks, so the slot is emptied only while no other thread uses it.
    template <class Make>
    static T& GetOnAnyThread(Make make) {
        static const bool first = (Get(make), true);
        (void)first;
        return Get(make);
    }
};

/// The `T` of the process, made on first use, in the slot `Immortal<std::shared_ptr<T>>()`. Where that is emptied, the
/// next use makes a new one. `T` need only be declared where the slot is named.
template <class T>
T& Renewed() {
    return Renewable<T, std::shared_ptr<T>>::Get([] { return std::make_shared<T>(); });
}

}  // namespace ferro
