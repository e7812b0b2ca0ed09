#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

namespace ferro {

/// How long the statements of one start may wait, all together, for databases that another process holds. Once it is
/// spent, or a stop of the program has been asked for, a held database fails at once. Any thread.
class BusyPatience {
public:
    explicit BusyPatience(std::chrono::milliseconds total) : mTotal(total), mLeft(total) {}

    /// The whole wait again, for a new start.
    void Renew();
    /// Sleeps a moment while a lock is taken; false, at once, when there is nothing left to wait.
    bool WaitAMoment();

private:
    const std::chrono::nanoseconds mTotal;
    std::mutex mLock;
    std::chrono::nanoseconds mLeft;
};

/// One database's watch for another process that holds it, drawing on a shared patience. Any thread.
class HeldWatch {
public:
    HeldWatch(BusyPatience& patience, std::string name) : mPatience(patience), mName(std::move(name)) {}

    BusyPatience& GetPatience() const { return mPatience; }
    /// Whether a statement gave up on the database since the last Clear.
    bool IsHeld() const { return mHeld; }
    /// Logs one line, until Clear, that no statement waits for the database any more.
    void MarkHeld();
    void Clear() { mHeld = false; }

private:
    BusyPatience& mPatience;
    const std::string mName;
    std::atomic<bool> mHeld = false;
};

}  // namespace ferro
