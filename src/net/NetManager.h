#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "net/FerroWebSocketConnection.h"
#include "platform/engine/base/Signal.h"
#include "platform/io/ConnectionHub.h"

namespace ferro {

/// The scripts' game-server connections: TCP on the phone, web sockets in the browser variant. Events go through
/// ProtocalAnalyze; on the phone they do so only inside Update. Main thread only, except for Send.
///
/// The functions that open something answer its number, or -1. Time-outs are milliseconds.
class NetManager {
public:
    static constexpr int kNoConnection = -1;

    /// The one of the process, in `Immortal<std::unique_ptr<NetManager>>()`; see Renewable::GetOnAnyThread.
    static NetManager& GetInstance();
    /// As OnDestroy; its connections go with it.
    ~NetManager();

    void OnInit();
    void Start();
    void Update();
    void Stop();
    void OnDestroy();

    /// An empty `bindAddress` stands for every address of this machine.
    int Listen(uint16_t port, int backlog, const std::string& bindAddress);
    /// Blocks until the connection is open or has failed.
    int Connect(Ipv4 ip, uint16_t port, uint64_t timeout);
    /// The outcome comes later, as "OnNetAsyncConnected". A name is looked up inside the call; IPv6 is refused.
    int ConnectAsyn(const std::string& host, uint16_t port, uint64_t timeout);

    /// Forms that the scripts know and that connect to nothing.
    int ConnectAsynOld(std::string_view, uint16_t, uint64_t) { return kNoConnection; }
    int ConnectAsynByDotted(std::string_view, uint16_t, uint64_t) { return kNoConnection; }
    int ConnectAsynByWithDns(std::string_view, uint16_t, uint64_t) { return kNoConnection; }
    int ConnectAsynByWithDnsOld(std::string_view, uint16_t, uint64_t) { return kNoConnection; }

    /// Sends the first `length` bytes as one message, without waiting. Messages of different threads never interleave.
    bool Send(uint32_t netId, ByteView data, int length);
    void Disconnect(uint32_t netId);

    std::string GetPeerName(uint32_t netId) const { return std::to_string(netId); }
    /// The most messages that one Update delivers; 0 or less for no limit.
    void SetFrameDealCount(int count);
    std::string GetErrorCode() const;

    /// Kept for the scripts.
    int32_t login_async_handle = -1;
    /// The last number given to a web-socket connection.
    uint32_t m_net_id = 0;

private:
    FerroWebSocketConnection& GenWebSocketConnect();
    FerroWebSocketConnection* FindWebSocket(uint32_t netId) const;
    int ConnectOverTcp(const std::string& host, uint16_t port, uint64_t timeout);

    static inline int mFrameDealCount = 0;

    /// Held around each send, and while the main thread changes what a send looks at.
    std::mutex mSendMutex;
    /// The phone's connections, from OnInit on.
    std::unique_ptr<ConnectionHub> m_net_manager;
    /// Connection n is entry n - 1.
    std::vector<std::unique_ptr<FerroWebSocketConnection>> mWebSocketConnections;
    Subscription mStopAtQuit;
};

}  // namespace ferro
