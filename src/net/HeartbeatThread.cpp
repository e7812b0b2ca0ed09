#include "net/HeartbeatThread.h"

#include <array>
#include <system_error>
#include <utility>

#include "core/BLog.h"
#include "net/BytesHelper.h"
#include "net/NetManager.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {

HeartbeatThread& HeartbeatThread::GetInstance() {
    return Immortal<HeartbeatThread>();
}

HeartbeatThread::HeartbeatThread() : mStopAtQuit(Application::Stopped().Subscribe([this] { Stop(); })) {}

HeartbeatThread::~HeartbeatThread() {
    Stop();
}

void HeartbeatThread::Run(uint32_t msgType, uint32_t netId) {
    if (thread_start_flag) {
        return BLog::Log("[keypath] Warning : Another heatbeat thread is runing, can't open new thread");
    }
    BLog::Log("[keypath] HeartbeatThread run msg_type: {0} ,net_id : {1}, lifetime: {2}", msgType, netId,
              heartbeat_lifetime);
    const std::chrono::milliseconds interval(client_heartbeat_rate);
    const std::chrono::seconds lifetime(heartbeat_lifetime > 0 ? heartbeat_lifetime : kDefaultLifetime);
    mThread.reset();
    thread_start_flag = true;
    try {
        mThread.emplace(threadStackSize, [=, this] { Beat(msgType, netId, interval, lifetime); });
    } catch (const std::system_error&) {
        thread_start_flag = false;
        throw;
    }
    mKeepAlive = weak_from_this().lock();
}

void HeartbeatThread::Stop() {
    const auto self = std::exchange(mKeepAlive, nullptr);
    EndRun();
    mThread.reset();
}

void HeartbeatThread::Beat(uint32_t msgType, uint32_t netId, std::chrono::milliseconds interval,
                           std::chrono::seconds lifetime) {
    std::array<uint8_t, sizeof msgType> message;
    BytesHelper::MoveToBytes(message, 0, msgType);
    for (std::chrono::milliseconds left = lifetime; left.count() > 0; left -= interval) {
        NetManager::GetInstance().Send(netId, message, message.size());
        std::unique_lock lock(mMutex);
        if (mRunEnded.wait_for(lock, interval, [this] { return !thread_start_flag; })) return;
    }
    EndRun();
}

void HeartbeatThread::EndRun() {
    {
        const std::scoped_lock lock(mMutex);
        if (!thread_start_flag.exchange(false)) return;
    }
    mRunEnded.notify_all();
    BLog::Log("[keypath] HeartbeatThread stop sucess");
}

}  // namespace ferro
