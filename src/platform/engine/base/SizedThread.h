#pragma once

#include <pthread.h>

#include <functional>

namespace ferro {

/// A thread with a stack of a chosen size, which std::thread cannot have. It is joined when this goes.
class SizedThread {
public:
    /// A size too small to work with is raised. Throws std::system_error when the thread cannot be started.
    SizedThread(int stackSize, std::function<void()> body);
    SizedThread(const SizedThread&) = delete;
    ~SizedThread();

private:
    std::function<void()> mBody;
    pthread_t mThread{};
};

}  // namespace ferro
