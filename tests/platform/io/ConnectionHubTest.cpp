/*
 * Checks how a byte stream is split into messages, then drives a ConnectionHub over real loopback
 * sockets. The fixture turns each callback into a line of text with the connection's id, and the
 * tests compare whole lists, so a repeated event fails as surely as an absent one. Events arrive
 * inside hub.Update, which Await calls until enough have come. Ids count up from 1 over accepted,
 * opened and failed connections alike, which is why the tests can write them as literals.
 */
#include <gmock/gmock.h>

#include "platform/io/ConnectionHub.h"
#include "platform/io/FrameReader.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TcpServer.h"

namespace ferro {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using Id = ConnectionHub::Id;

constexpr Ipv4 kLoopback = 0x7F000001;

TEST(FrameReader, FindsTheSameMessagesHoweverTheStreamIsCut) {
    const std::string stream = TcpPeer::Frame("one") + TcpPeer::Frame("") + TcpPeer::Frame("far too long") +
                               TcpPeer::Frame("just fit") + TcpPeer::Frame("");
    // Step 1 cuts the stream at every byte, inside each frame's framing as well as its text; the
    // last step feeds it whole.
    for (size_t step = 1; step <= stream.size(); ++step) {
        // With a limit of 8, "just fit" passes with exactly 8 bytes, while the 12 of "far too
        // long" are skipped and the next frame is still found.
        FrameReader reader(8);
        std::vector<std::string> messages;
        for (size_t at = 0; at < stream.size(); at += step) {
            reader.Feed(AsBytes(stream.substr(at, step)),
                        [&](ByteView bytes) { messages.emplace_back(AsText(bytes)); });
        }
        EXPECT_THAT(messages, ElementsAre("one", "", "just fit", "")) << step;
    }
}

class ConnectionHubTest : public testing::Test {
protected:
    ConnectionHubTest() {
        hub.SetCallbacks({
            .accepted = [this](Id id) { events.push_back(fmt::format("accepted {}", id)); },
            .received =
                [this](Id id, ByteView message) {
                    // Runs before the message is recorded, so whatever events the handler itself
                    // set off would stand ahead of the message in the list.
                    if (onMessage) onMessage();
                    events.push_back(fmt::format("{}: {}", id, AsText(message)));
                },
            .disconnected = [this](Id id) { events.push_back(fmt::format("closed {}", id)); },
            .connected = [this](Id id, bool ok, Ipv4,
                                uint16_t) { events.push_back(fmt::format("{} {}", ok ? "open" : "failed", id)); },
        });
        hub.Start();
    }

    /// The next events: at least `count`, and whatever follows on their heels.
    std::vector<std::string> Await(size_t count) {
        EXPECT_TRUE(RunUntil([&] { return hub.Update(0), events.size() >= count; }));
        // Without this pause a second "closed" for the same connection could arrive unseen, after
        // the list was taken.
        std::this_thread::sleep_for(20ms);
        hub.Update(0);
        return std::exchange(events, {});
    }

    TcpPeer Connect() {
        // A blocking connect can finish before Accept on the same thread, because the kernel
        // completes the handshake for a listening socket. It leaves no "open" event, unlike
        // ConnectAsync.
        EXPECT_TRUE(hub.Connect(kLoopback, server.Port(), 0ms));
        return server.Accept();
    }

    TcpServer server;
    ConnectionHub hub;
    std::vector<std::string> events;
    std::function<void()> onMessage;
};

TEST_F(ConnectionHubTest, ListensAndTalksToItself) {
    const uint16_t port = TcpServer::UnusedPort();
    ASSERT_EQ(hub.Listen(kLoopback, port, 4), 1u);
    EXPECT_FALSE(hub.Listen(kLoopback, port, 4));
    ASSERT_EQ(hub.ConnectAsync(kLoopback, port, 0ms), 2u);
    // The two ends of one connection may report in either order. The listener took id 1 and the
    // refused second Listen took none, hence 2 and 3.
    EXPECT_THAT(Await(2), testing::UnorderedElementsAre("open 2", "accepted 3"));

    EXPECT_TRUE(hub.Send(2, AsBytes("hello")));
    EXPECT_THAT(Await(1), ElementsAre("3: hello"));
    hub.Disconnect(3);
    // Repeating the call must add no second "closed 3"; "closed 2" is the other end noticing the
    // hang-up.
    hub.Disconnect(3);
    EXPECT_THAT(Await(2), ElementsAre("closed 3", "closed 2"));
    EXPECT_FALSE(hub.Send(2, AsBytes("late")));
}

TEST_F(ConnectionHubTest, ReportsARefusalOrTimeOutOnce) {
    hub.ConnectAsync(kLoopback, TcpServer::UnusedPort(), 0ms);
    EXPECT_THAT(Await(1), ElementsAre("failed 1"));
    EXPECT_THAT(hub.GetErrorText(), HasSubstr("refused"));

    // A listener whose queue is full leaves further connects unanswered.
    const TcpServer full(0);
    // This connect takes the queue's room and id 2. The one that times out uses up id 3 without an
    // event, so the next failure is number 4.
    ASSERT_TRUE(hub.Connect(kLoopback, full.Port(), 0ms));
    EXPECT_FALSE(hub.Connect(kLoopback, full.Port(), 30ms));
    hub.ConnectAsync(kLoopback, full.Port(), 30ms);
    EXPECT_THAT(Await(1), ElementsAre("failed 4"));
    EXPECT_THAT(hub.GetErrorText(), HasSubstr("timed out"));

    // Giving up a connect that is still pending reports both the failure and the close, whereas a
    // refusal or time-out reports the failure alone.
    hub.Disconnect(*hub.ConnectAsync(kLoopback, full.Port(), 0ms));
    EXPECT_THAT(Await(2), ElementsAre("failed 5", "closed 5"));
}

TEST_F(ConnectionHubTest, ReportsAResetInMidMessageOnce) {
    TcpPeer peer = Connect();
    peer.Write(TcpPeer::Frame("whole") + TcpPeer::Frame("half").substr(0, 6));
    EXPECT_THAT(Await(1), ElementsAre("1: whole"));
    peer.Reset();
    EXPECT_THAT(Await(1), ElementsAre("closed 1"));
}

TEST_F(ConnectionHubTest, GivesUpOnAPeerThatNeverReads) {
    const TcpPeer peer = Connect();
    const Bytes message(ConnectionHub::kMaxMessageSize);
    int sent = 0;
    while (hub.Send(1, message)) ASSERT_LT(++sent, 1000);
    EXPECT_THAT(Await(1), ElementsAre("closed 1"));
}

TEST_F(ConnectionHubTest, SendsEverythingBeforeItCloses) {
    TcpPeer peer = Connect();
    const std::string message(ConnectionHub::kMaxMessageSize, 'x');
    // The peer reads nothing until after the Disconnect, so what the sockets cannot hold has to
    // wait in the hub and still go out.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(hub.Send(1, AsBytes(message)));
    hub.Disconnect(1);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(peer.ReadFrame() == message) << i;
    // An empty read means the stream has ended: no byte follows the sixtieth message.
    EXPECT_EQ(peer.Read(1), "");
}

TEST_F(ConnectionHubTest, SaysWhatAPeerThatStopsReadingLosesAfterADisconnect) {
    const LogCapture log;
    TcpPeer peer = Connect();
    constexpr int kCount = 56;
    const std::string message(ConnectionHub::kMaxMessageSize, 'x');
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(hub.Send(1, AsBytes(message)));
    hub.Disconnect(1);
    EXPECT_TRUE(RunUntil([&] { return log.Has("bytes that its peer had not taken"); }, 10s));
    // Asks for every framed byte but gets less than the payloads alone would make, so the log line
    // told of a real loss.
    EXPECT_LT(peer.Read(kCount * TcpPeer::Frame(message).size()).size(), kCount * message.size());
}

TEST_F(ConnectionHubTest, LosesNothingOfAFloodAndKeepsToTheBudget) {
    constexpr size_t kCount = 200;
    TcpPeer peer = Connect();
    // Declared after `peer`, so the thread is joined before the peer it writes to is destroyed.
    const std::jthread writer([&] {
        for (size_t i = 0; i < kCount; ++i) peer.Write(TcpPeer::Frame(std::string(100'000, 'x')));
    });
    size_t total = 0;
    // Lets messages pile up first, so that the budget of 7 has a backlog to hold back. Taking all
    // 200 then needs at least 29 updates.
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(RunUntil([&] {
        hub.Update(7);
        EXPECT_LE(events.size(), 7u);
        total += std::exchange(events, {}).size();
        return total == kCount;
    }));
}

TEST_F(ConnectionHubTest, MayBeDisconnectedOrStoppedInsideAMessage) {
    const std::string two = TcpPeer::Frame("a") + TcpPeer::Frame("b");
    TcpPeer first = Connect();
    // The nested Update must deliver nothing: if it reported the close at once, "closed 1" would
    // come before "1: a". Message "b", already sent, is dropped.
    onMessage = [&] { hub.Disconnect(1), hub.Update(0); };
    first.Write(two);
    EXPECT_THAT(Await(2), ElementsAre("1: a", "closed 1"));

    TcpPeer second = Connect();
    // Stopping closes the connection without a "closed 2" event, and the peer sees the end of the
    // stream.
    onMessage = [&] { hub.Stop(); };
    second.Write(two);
    EXPECT_THAT(Await(1), ElementsAre("2: a"));
    EXPECT_EQ(second.Read(1), "");
    EXPECT_FALSE(hub.ConnectAsync(kLoopback, server.Port(), 0ms));
    hub.Start();
    // Ids carry on after a restart, and the connect refused while stopped used none, so this is 3.
    EXPECT_EQ(hub.Connect(kLoopback, server.Port(), 0ms), 3u);
}

}  // namespace
}  // namespace ferro
