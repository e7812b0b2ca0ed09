#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// A web-socket client for "ws" and "wss" URLs; certificates are checked. It starts connecting when it is made, on the
/// main thread. Destroying it closes the connection after what was sent has gone out, and ends the events.
class WebSocket {
public:
    /// The close code of a connection that ended without the closing handshake.
    static constexpr int kAbnormalClosure = 1006;

    /// They run at the start of a frame and may destroy the socket. `closed` comes last, also after `failed`.
    struct Events {
        std::function<void()> opened;
        /// Text messages, and those longer than a ConnectionHub takes, are skipped without being kept.
        std::function<void(ByteView message)> received;
        std::function<void(const std::string& error)> failed;
        std::function<void(int code)> closed;
    };

    /// Throws std::invalid_argument for a URL that is none of a web socket.
    WebSocket(const std::string& url, Events events);
    WebSocket(const WebSocket&) = delete;
    ~WebSocket();

    /// These two may be called from any thread.
    bool IsOpen() const;
    /// Queues one binary message. Throws std::runtime_error when the socket is not open, or when the peer has left so
    /// much unread that the connection is given up.
    void Send(ByteView message);

    /// The connection itself, which lives on the web-socket thread.
    class Session;

private:
    std::shared_ptr<const Events> mEvents;
    std::shared_ptr<Session> mSession;
};

}  // namespace ferro
