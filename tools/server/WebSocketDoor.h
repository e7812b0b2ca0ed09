#pragma once

#include <cstdint>
#include <memory>

namespace ferro {

/// Lets the browser variant in to a game server that speaks TCP. Each web socket gets a connection of its own to that
/// server, on which its messages stand behind their lengths (docs/protocols.md). Both are on the loopback address.
class WebSocketDoor {
public:
    /// Listens from the moment this returns; port 0 takes a free one. Throws std::runtime_error when it cannot.
    WebSocketDoor(uint16_t port, uint16_t gamePort);
    ~WebSocketDoor();

    uint16_t GetPort() const;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace ferro
