/*
 * Carries tasks between threads in both directions: a shared list that the main thread empties,
 * and a worker's queue that its own thread takes from the front. Each has its own mutex, which is
 * never held while a task runs, so a task may itself post. In a worker, one condition variable
 * serves both the thread that waits for tasks and those who wait for it to be idle.
 */
#include "platform/engine/base/Threads.h"

#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

struct PostedTasks {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
};

}  // namespace

bool MainThread::IsCurrent() {
    // On Linux the first thread's id equals the process id. The answer cannot change for a thread,
    // so each asks just once.
    thread_local const bool isFirstThread = gettid() == getpid();
    return isFirstThread;
}

void MainThread::Post(std::function<void()> task) {
    PostedTasks& posted = Immortal<PostedTasks>();
    const std::scoped_lock lock(posted.mutex);
    posted.tasks.push_back(std::move(task));
}

void MainThread::RunPosted() {
    PostedTasks& posted = Immortal<PostedTasks>();
    std::vector<std::function<void()>> tasks;
    {
        const std::scoped_lock lock(posted.mutex);
        // Taking the whole list at once lets tasks run unlocked, and one that posts itself again
        // waits for the next call instead of looping here.
        tasks.swap(posted.tasks);
    }
    for (const auto& task : tasks) Guarded("posted task", task);
}

void Worker::Post(std::function<void()> task) {
    const std::scoped_lock lock(mMutex);
    mTasks.push_back(std::move(task));
    // No thread is joinable before the first task, after a Stop, or during one, when mStopping
    // keeps a second thread from starting beside the old one. A task posted in that time is
    // dropped with the rest.
    if (!mThread.joinable() && !mStopping) mThread = std::thread(&Worker::Run, this);
    mChanged.notify_all();
}

void Worker::WaitUntilIdle() {
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return mTasks.empty() && !mBusy; });
}

void Worker::Stop() {
    std::unique_lock lock(mMutex);
    // Moving the thread out under the lock means that a second Stop finds nothing to join and
    // returns at once.
    std::thread thread = std::move(mThread);
    if (!thread.joinable()) return;
    mStopping = true;
    mChanged.notify_all();
    lock.unlock();
    thread.join();

    lock.lock();
    // The dropped tasks are destroyed at the end of the function, after the unlock, so what their
    // captures do on destruction cannot block on mMutex.
    const auto dropped = std::exchange(mTasks, {});
    mStopping = false;
    mChanged.notify_all();
    lock.unlock();
}

void Worker::Run() {
    std::unique_lock lock(mMutex);
    while (true) {
        mChanged.wait(lock, [this] { return mStopping || !mTasks.empty(); });
        // Checked before the queue is touched, so a stop leaves waiting tasks unrun.
        if (mStopping) return;
        std::function<void()> task = std::move(mTasks.front());
        mTasks.pop_front();
        mBusy = true;
        lock.unlock();
        // The exchange destroys the task and its captures before mBusy falls; whoever waited for
        // idle finds them gone.
        Guarded("worker task", std::exchange(task, nullptr));
        lock.lock();
        mBusy = false;
        mChanged.notify_all();
    }
}

}  // namespace ferro
