/*
 * Runs one WebSocket connection and reports its opening, messages and end to the registered
 * callbacks under its net id. ConnectByUrl wires the socket's events to this object; errors and
 * closes both end in Disconnect, which reports once for each socket. mSocketMutex guards the
 * socket pointer, and mDoConnecting records that the outcome of a connection attempt is still to
 * be reported. The callbacks must be registered before connecting.
 */
#include "net/FerroWebSocketConnection.h"

#include <utility>

#include "core/BLog.h"
#include "platform/io/WebSocket.h"

namespace ferro {

FerroWebSocketConnection::FerroWebSocketConnection(uint32_t netId) : mNetID(netId) {}

FerroWebSocketConnection::~FerroWebSocketConnection() = default;

void FerroWebSocketConnection::RegisterCallback(NetInterface::DelegateWebSocketRecv recv,
                                                NetInterface::DelegateDisconnect disconnect,
                                                NetInterface::DelegateConnect connect) {
    mRecvCallback = recv;
    mDisconnectCallback = disconnect;
    mConnectCallback = connect;
}

void FerroWebSocketConnection::Connect(const std::string& host, uint16_t port) {
    BLog::Log("[KeyPath] websoket: WebSokcet Connect");
    mIp = host;
    mPort = port;
    ConnectByUrl(host.starts_with("wss") ? host : fmt::format("ws://{0}:{1}", host, port));
}

void FerroWebSocketConnection::ConnectByUrl(const std::string& url) {
    // The received event copies the id and does not capture this, so it reads nothing from the
    // connection object. It can name mRecvCallback because that is a static member.
    WebSocket::Events events{
        .opened = [this] { OnOpen(); },
        .received = [netId = mNetID](ByteView message) { mRecvCallback(netId, message); },
        .failed = [this](const std::string& error) { OnError(error); },
        .closed = [this](int code) { OnClose(code); },
    };
    try {
        const std::scoped_lock lock(mSocketMutex);
        // If the constructor throws, the former socket and mDoConnecting stay as they were, and
        // the caller gets the exception instead of a callback.
        mSocket = std::make_unique<WebSocket>(url, std::move(events));
        mDoConnecting = true;
    } catch (const std::exception& failure) {
        BLog::Log("[keypath] websoket: WebSocketConnect Exception:{0}", failure.what());
        throw;
    }
}

bool FerroWebSocketConnection::Send(ByteView message) {
    try {
        // Held during the send, so that Disconnect on another thread cannot destroy the socket
        // meanwhile. A missing socket takes the same way out as a failed send: a log line and
        // false.
        const std::scoped_lock lock(mSocketMutex);
        if (!mSocket) throw std::runtime_error("The connection is closed");
        mSocket->Send(message);
        return true;
    } catch (const std::exception& failure) {
        BLog::Log("[keypath] WebSocket Send Exception:{0}", failure.what());
        return false;
    }
}

void FerroWebSocketConnection::Disconnect() {
    BLog::Log("[keypath] websoket: WebSokcet Disconnect");
    {
        // The socket goes first: that ends its events, and a script that disconnects in a report finds nothing to do.
        const std::scoped_lock lock(mSocketMutex);
        if (!std::exchange(mSocket, nullptr)) return;
    }
    // The script may drop the manager that owns this connection.
    const uint32_t netId = mNetID;
    // The lock is released by now, so the callbacks may call Send or Disconnect. A socket that
    // fails before opening reports a failed connect and then a disconnect; one that was open
    // reports the disconnect alone.
    if (std::exchange(mDoConnecting, false)) ReportConnect(false);
    mDisconnectCallback(netId);
}

void FerroWebSocketConnection::OnOpen() {
    BLog::Log("[KeyPath] websoket: WebSokcet OnOpen netid: {0}, ip: {1}, port: {2}", mNetID, mIp, mPort);
    // Cleared before the report, so that a script that disconnects inside it does not also get a
    // failed connect.
    mDoConnecting = false;
    ReportConnect(true);
}

void FerroWebSocketConnection::OnClose(int code) {
    BLog::Log("[KeyPath] websoket: OnClose:{0}", code);
    Disconnect();
}

void FerroWebSocketConnection::OnError(const std::string& error) {
    BLog::Log("[KeyPath] websoket: OnError:{0}", error);
    Disconnect();
}

void FerroWebSocketConnection::ReportConnect(bool succeeded) const {
    // The id goes out twice, first as a signed number, so 4294967295 arrives there as -1. The port
    // is the one given to Connect, since ConnectByUrl does not set it.
    mConnectCallback(succeeded, static_cast<int32_t>(mNetID), mNetID, 0, mPort);
}

}  // namespace ferro
