#pragma once

#include <memory>

namespace ferro {

/// The sample's game server, on the loopback address and a thread of its own. It welcomes whoever logs in, and repeats
/// what a player says to all players. The scripts' net/messages.lua lists the messages.
/// It drops a client that speaks before its login, sends an overlong message or does not read.
class GameServer {
public:
    /// Listens from the moment this returns; port 0 takes a free one. Throws std::runtime_error when it cannot.
    explicit GameServer(int port);
    ~GameServer();

    int GetPort() const;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace ferro
