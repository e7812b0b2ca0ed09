#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/engine/base/Signal.h"
#include "platform/engine/base/SizedThread.h"

namespace ferro {

/// Keeps one connection alive with a message that holds only its type. It runs on a thread of its own and in wall
/// time, so it goes on while the frames stand still. Its functions are for the main thread.
class HeartbeatThread : public std::enable_shared_from_this<HeartbeatThread> {
public:
    static constexpr int kDefaultLifetime = 1800;
    /// Seconds after which a run ends by itself; 0 or less stands for the default.
    static inline int heartbeat_lifetime = kDefaultLifetime;
    /// Milliseconds between two heartbeats.
    int client_heartbeat_rate = 8000;

    static HeartbeatThread& GetInstance();

    HeartbeatThread();
    ~HeartbeatThread();

    /// The first heartbeat goes out at once. While a run lasts, another is refused.
    void Run(uint32_t msgType, uint32_t netId);
    void RunWithLifetime(uint32_t msgType, uint32_t netId, int /*ignored*/) { Run(msgType, netId); }
    /// Nothing more is sent once this returns.
    void Stop();
    bool GetHBThreadState() const { return thread_start_flag; }

private:
    void Beat(uint32_t msgType, uint32_t netId, std::chrono::milliseconds interval, std::chrono::seconds lifetime);
    void EndRun();

    static constexpr int threadStackSize = 131072;

    std::atomic<bool> thread_start_flag = false;
    std::mutex mMutex;
    std::condition_variable mRunEnded;
    std::optional<SizedThread> mThread;
    /// One that a script made goes on beating when the script lets go of it.
    std::shared_ptr<HeartbeatThread> mKeepAlive;
    Subscription mStopAtQuit;
};

}  // namespace ferro
