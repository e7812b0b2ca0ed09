/*
 * Tests the client side of a WebSocket against a TcpPeer that plays the server by hand, from the
 * TCP accept through the TLS and HTTP handshakes to single frames. The fixture records each
 * callback as a line of text, and Await runs frames until enough lines are there, then takes them.
 * An orderly close reports just "closed" with the peer's code; in the failures tested here an
 * error comes first and then "closed 1006".
 */
#include <gmock/gmock.h>
#include <malloc.h>

#include <atomic>
#include <thread>

#include "platform/io/WebSocket.h"
#include "support/Frames.h"
#include "support/OwnProcess.h"
#include "support/TcpServer.h"
#include "support/TestCertificate.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer keeps its own heap, which mallinfo2 does not see. This compiler ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ferro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;
using Opcode = TcpPeer::Opcode;
using namespace std::chrono_literals;

size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // The word struct is needed, because the function of the same name hides the type.
    const struct mallinfo2 heap = mallinfo2();
    // The second term adds the blocks that malloc maps on their own, as it does for large ones;
    // the first does not count them.
    return heap.uordblks + heap.hblkhd;
#endif
}

class WebSocketTest : public testing::Test {
protected:
    TcpPeer Connect(std::string_view root) {
        // Replaces the socket of an earlier call, which is destroyed first. The constructor cannot
        // wait for the server, since Accept runs after it on this same thread.
        socket.emplace(fmt::format("{}:{}/game?a b", root, server.Port()),
                       WebSocket::Events{
                           .opened = [this] { events.push_back("open"); },
                           .received = [this](ByteView message) { events.emplace_back(AsText(message)); },
                           .failed = [this](const std::string& error) { events.push_back("error " + error); },
                           .closed = [this](int code) { events.push_back(fmt::format("closed {}", code)); },
                       });
        return server.Accept();
    }

    std::vector<std::string> Await(size_t count) {
        EXPECT_TRUE(RunUntil([&] { return events.size() >= count; }));
        return std::exchange(events, {});
    }

    TcpServer server;
    std::optional<WebSocket> socket;
    std::vector<std::string> events;
};

TEST_F(WebSocketTest, ExchangesBinaryMessagesUntilThePeerCloses) {
    TcpPeer peer = Connect("ws://127.0.0.1");
    EXPECT_THROW(socket->Send(AsBytes("early")), std::runtime_error);
    EXPECT_EQ(peer.AcceptWebSocket(), "GET /game?a%20b HTTP/1.1");
    // Text messages are dropped without an event; just binary ones reach `received`.
    peer.WriteWebSocket("ignored", Opcode::Text);
    peer.WriteWebSocket("hello");
    EXPECT_THAT(Await(2), ElementsAre("open", "hello"));

    socket->Send(AsBytes("ping"));
    EXPECT_EQ(peer.ReadWebSocket(), std::pair(Opcode::Binary, std::string("ping")));
    // The payload of a close frame is its code with the high byte first: 0x03E9 is 1001, the
    // number reported below.
    peer.WriteWebSocket("\x03\xE9", Opcode::Close);
    EXPECT_EQ(peer.ReadWebSocket().first, Opcode::Close);
    peer.Close();
    EXPECT_THAT(Await(1), ElementsAre("closed 1001"));
}

TEST_F(WebSocketTest, SkipsAMessageThatIsTooLongAndStaysOpen) {
    TcpPeer peer = Connect("ws://127.0.0.1");
    peer.AcceptWebSocket();
    Await(1);
    // The limit is 131,072 bytes. One byte more is skipped, and so are 17 MB; the empty and the
    // one-byte message after them show that reading is still in step with the frames.
    for (const size_t size : {131072, 131073, 17 << 20, 0, 1}) peer.WriteWebSocket(std::string(size, 'x'));
    EXPECT_THAT(Await(3), ElementsAre(SizeIs(131072), "", "x"));
}

TEST_F(WebSocketTest, TrustsOnlyAKnownCertificateForTheRightName) {
    // The trusted certificates are read once, for the first secure socket; and the variable that names them stays.
    test::InOwnProcess([this] {
        const TestCertificate trusted, stranger;
        setenv("SSL_CERT_FILE", trusted.Path().c_str(), 1);
        // The first pair has the right name but an unknown certificate, the second a known
        // certificate but a name it was not made for. Each must fail by itself.
        for (const auto& [root, certificate] :
             {std::pair("wss://localhost", &stranger), {"wss://127.0.0.1", &trusted}}) {
            EXPECT_FALSE(Connect(root).AcceptTls(*certificate));
            EXPECT_THAT(Await(2), ElementsAre(HasSubstr("certificate"), "closed 1006"));
        }

        TcpPeer peer = Connect("wss://localhost");
        ASSERT_TRUE(peer.AcceptTls(trusted));
        peer.AcceptWebSocket();
        EXPECT_THAT(Await(1), ElementsAre("open"));
        socket->Send(AsBytes("last words"));
        // Destroying the socket straight after Send must still deliver the message, followed by a
        // close frame.
        socket.reset();
        EXPECT_EQ(peer.ReadWebSocket().second, "last words");
        EXPECT_EQ(peer.ReadWebSocket().first, Opcode::Close);
    });
}

TEST_F(WebSocketTest, GivesUpOnAPeerThatNeverReads) {
    TcpPeer peer = Connect("ws://127.0.0.1");
    peer.AcceptWebSocket();
    Await(1);
    const Bytes message(1 << 20);
    // Send throws once too much is waiting for the peer. The count of 100 messages of 1 MB just
    // keeps the loop finite.
    EXPECT_THROW(for (int i = 0; i < 100; ++i) socket->Send(message), std::runtime_error);
    EXPECT_THAT(Await(2), ElementsAre("error The peer does not read", "closed 1006"));
}

TEST_F(WebSocketTest, StopsReadingWhileTheMainThreadDoesNotTakeWhatCame) {
    // 2,048 messages of 64 KB make 128 MB, twice what the heap may grow by below, so a socket that
    // kept reading all along would exceed it.
    constexpr int kCount = 2048;
    const std::string message(64 << 10, 'x');
    int received = 0;
    WebSocket flooded(fmt::format("ws://127.0.0.1:{}", server.Port()),
                      {.opened = [] {},
                       .received = [&](ByteView bytes) { received += bytes.size() == message.size(); },
                       .failed = [](const std::string&) {},
                       .closed = [](int) {}});
    TcpPeer peer = server.Accept();
    peer.AcceptWebSocket();
    ASSERT_TRUE(RunUntil([&] { return flooded.IsOpen(); }));

    const size_t before = LiveHeapBytes();
    // Needs its own thread, as its writes block once the socket stops reading. Being declared
    // last, it is joined before the peer and the socket go.
    const std::jthread flood([&] {
        for (int i = 0; i < kCount; ++i) peer.WriteWebSocket(message);
    });
    // The main thread is busy elsewhere and runs no frame.
    std::this_thread::sleep_for(2s);
    EXPECT_LT(LiveHeapBytes() - before, 64u << 20);
    // Once frames run again, every message arrives whole: the pause held them back and lost none.
    EXPECT_TRUE(RunUntil([&] { return received == kCount; }));
}

TEST_F(WebSocketTest, EndsWithinTheTimeOutWhenTheServerClosesButDoesNotHangUp) {
    const struct {
        std::string payload;
        Opcode opcode;
        std::vector<std::string> ends;
    } cases[] = {
        {"\x03\xE9", Opcode::Close, {"closed 1001"}},
        // An opcode that no frame may have.
        {"x", Opcode(3), {"error The server broke the protocol and did not hang up", "closed 1006"}},
    };
    for (const auto& [payload, opcode, ends] : cases) {
        TcpPeer peer = Connect("ws://127.0.0.1");
        peer.AcceptWebSocket();
        Await(1);
        peer.WriteWebSocket(payload, opcode);
        EXPECT_EQ(peer.ReadWebSocket().first, Opcode::Close);
        // The socket stops counting as open soon after the close frame, while "closed" may take
        // until the time-out, because the peer keeps the connection up. In between, Send must
        // throw.
        EXPECT_TRUE(RunUntil([&] { return !socket->IsOpen(); }, 1s)) << payload;
        EXPECT_THROW(socket->Send(AsBytes("unheard")), std::runtime_error);
        EXPECT_TRUE(RunUntil([&] { return !events.empty() && events.back().starts_with("closed"); }, 10s)) << payload;
        EXPECT_EQ(std::exchange(events, {}), ends);
    }
}

TEST_F(WebSocketTest, RefusesOtherUrls) {
    // In turn: no scheme, a scheme of another protocol, no host, and a port above 65535.
    for (const char* url : {"wsserver", "http://host", "ws://", "ws://host:99999"}) {
        EXPECT_THROW(WebSocket(url, {}), std::invalid_argument) << url;
    }
}

}  // namespace
}  // namespace ferro
