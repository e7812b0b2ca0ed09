/*
 * Runs a function on a POSIX thread and joins it on destruction. The thread gets the address of
 * mBody, not a copy, so the object must outlive it, which the join ensures.
 */
#include "platform/engine/base/SizedThread.h"

#include <algorithm>
#include <system_error>

#include "platform/engine/base/EngineLog.h"

namespace ferro {
namespace {

constexpr int kSmallestStack = 512 * 1024;

void* RunBody(void* body) {
    // An exception that left the thread's function would end the program.
    Guarded("thread", *static_cast<std::function<void()>*>(body));
    return nullptr;
}

}  // namespace

SizedThread::SizedThread(int stackSize, std::function<void()> body) : mBody(std::move(body)) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::max(stackSize, kSmallestStack));
    const int error = pthread_create(&mThread, &attributes, RunBody, &mBody);
    pthread_attr_destroy(&attributes);
    // pthread_create returns its error instead of setting errno. Throwing here also means that the
    // destructor never joins a thread that did not start.
    if (error != 0) throw std::system_error(error, std::generic_category(), "cannot start a thread");
}

SizedThread::~SizedThread() {
    pthread_join(mThread, nullptr);
}

}  // namespace ferro
