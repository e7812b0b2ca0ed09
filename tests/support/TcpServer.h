#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace ferro {

class TestCertificate;

/// The server's end of one connection, driven by the test's own thread. Calls block, for half a minute at most.
class TcpPeer {
public:
    explicit TcpPeer(int descriptor);

    /// False once the connection has ended.
    bool Write(std::string_view bytes);
    /// Fewer than `count` bytes only when the connection ended.
    std::string Read(size_t count);
    void Close();
    /// Closes so that the other side sees a reset.
    void Reset();

    /// A game-server message behind its length.
    static std::string Frame(std::string_view message);
    std::string ReadFrame();

    /// False when the client gave up. All further bytes go through TLS.
    bool AcceptTls(const TestCertificate& certificate);
    /// Answers the opening handshake and returns its request line.
    std::string AcceptWebSocket();
    enum class Opcode : uint8_t { Text = 1, Binary = 2, Close = 8 };
    /// Payloads of up to 125 bytes; one that is written may also have 65,536 or more.
    void WriteWebSocket(std::string_view payload, Opcode opcode = Opcode::Binary);
    std::pair<Opcode, std::string> ReadWebSocket();

private:
    struct Link;
    std::shared_ptr<Link> mLink;
};

/// Listens on a free loopback port.
class TcpServer {
public:
    explicit TcpServer(int backlog = 16);
    TcpServer(const TcpServer&) = delete;
    ~TcpServer();

    uint16_t Port() const { return mPort; }
    TcpPeer Accept();
    /// From now on, each client that connects is served by `serve` on a thread of the server, one after another, until
    /// the server goes. `serve` should return soon after `stopping` is set.
    void ServeEach(std::function<void(TcpPeer& peer, const std::atomic<bool>& stopping)> serve);

    /// A port that refuses connections.
    static uint16_t UnusedPort() { return TcpServer().Port(); }

private:
    int mDescriptor;
    uint16_t mPort;
    std::atomic<bool> mStopping = false;
    std::jthread mServing;
};

}  // namespace ferro
