#pragma once

#include <utility>

namespace ferro {

/// The one `T` of the process, made on first use and never destroyed, so that it can still be reached while static
/// objects are torn down. What must be closed at quit listens to Application::Stopped.
template <class T>
T& Immortal() {
    static T& instance = *new T();
    return instance;
}

/// The shared `T` of the process, which a fresh start may let go of: the next Get makes another. `Holder` is what owns
/// it, a smart pointer or a plain pointer to an object kept elsewhere; the slot itself is never destroyed.
template <class T, class Holder>
class Renewable {
public:
    /// The current one, made by `make` (which gives a Holder) where there is none.
    template <class Make>
    static T& Get(Make make) {
        Holder& current = Slot();
        if (!current) current = make();
        return *current;
    }

    /// Takes the current one out, empty where none was made; the caller winds it down.
    static Holder Release() { return std::exchange(Slot(), Holder()); }

private:
    static Holder& Slot() {
        static Holder& slot = *new Holder();
        return slot;
    }
};

}  // namespace ferro
