#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace ferro {

/// The thread that owns the scene, the graphics device and Lua.
class MainThread {
public:
    static bool IsCurrent();

    /// From any thread: has `task` run at the start of the next frame, after those posted before it.
    static void Post(std::function<void()> task);
    /// Runs what has been posted so far. The frame loop calls this.
    static void RunPosted();
};

/// A thread that runs tasks one after another. It starts with its first task. Tasks must not touch scene objects,
/// assets or Lua, nor hold a Ref: they hand their results to MainThread::Post. A task's exception is logged.
class Worker {
public:
    ~Worker() { Stop(); }

    void Post(std::function<void()> task);
    /// Returns when every posted task has run.
    void WaitUntilIdle();
    /// Drops the tasks that have not begun and joins the thread. A later Post starts it again.
    void Stop();

private:
    void Run();

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<std::function<void()>> mTasks;
    bool mBusy = false;
    bool mStopping = false;
    std::thread mThread;
};

}  // namespace ferro
