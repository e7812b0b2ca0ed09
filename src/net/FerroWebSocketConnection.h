#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "net/NetInterface.h"

namespace ferro {

class WebSocket;

/// A game-server connection of the browser variant. Its events come from the frame loop.
/// Main thread only, except for Send.
class FerroWebSocketConnection {
public:
    explicit FerroWebSocketConnection(uint32_t netId);
    ~FerroWebSocketConnection();

    /// The callbacks are shared by all connections.
    static void RegisterCallback(NetInterface::DelegateWebSocketRecv recv, NetInterface::DelegateDisconnect disconnect,
                                 NetInterface::DelegateConnect connect);

    /// A host that starts with "wss" is the whole URL. Both throw for a URL that is not usable.
    void Connect(const std::string& host, uint16_t port);
    void ConnectByUrl(const std::string& url);
    bool Send(ByteView message);
    /// Reports inside the call, and only once: first the failure of a connect under way, then the disconnect.
    void Disconnect();

private:
    void OnOpen();
    void OnClose(int code);
    void OnError(const std::string& error);
    void ReportConnect(bool succeeded) const;

    static inline NetInterface::DelegateConnect mConnectCallback = nullptr;
    static inline NetInterface::DelegateDisconnect mDisconnectCallback = nullptr;
    static inline NetInterface::DelegateWebSocketRecv mRecvCallback = nullptr;

    uint32_t mNetID;
    std::string mIp;
    uint16_t mPort = 0;
    bool mDoConnecting = false;
    /// The heartbeat may be sending while the main thread replaces the socket.
    std::mutex mSocketMutex;
    std::unique_ptr<WebSocket> mSocket;
};

}  // namespace ferro
