#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/base/EngineLog.h"

namespace ferro {

/// Keeps a listener connected for as long as it lives.
using Subscription = std::shared_ptr<void>;

/// An event of the main thread. Listeners run in the order of joining, and may join, leave or fail inside a call:
/// one that joins is first called the next time, and a failure is logged.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Listener listener) {
        if (mDepth == 0) DropDeparted();
        auto held = std::make_shared<Listener>(std::move(listener));
        mListeners.push_back(held);
        return held;
    }

    void SubscribeForever(Listener listener) { mPermanent.push_back(Subscribe(std::move(listener))); }

    void Emit(Args... args) {
        ++mDepth;
        for (size_t i = 0, count = mListeners.size(); i < count; ++i) {
            if (const auto listener = mListeners[i].lock()) Guarded("event listener", [&] { (*listener)(args...); });
        }
        if (--mDepth == 0) DropDeparted();
    }

private:
    void DropDeparted() {
        std::erase_if(mListeners, [](const auto& listener) { return listener.expired(); });
    }

    std::vector<std::weak_ptr<Listener>> mListeners;
    std::vector<Subscription> mPermanent;
    int mDepth = 0;
};

}  // namespace ferro
