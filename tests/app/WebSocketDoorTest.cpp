/*
 * Joins a WebSocket client to a plain TCP game server through a WebSocketDoor and checks that
 * framed messages pass both ways and that the server's hang-up closes the client.
 */
#include <gmock/gmock.h>

#include "platform/io/WebSocket.h"
#include "server/WebSocketDoor.h"
#include "support/Frames.h"
#include "support/TcpServer.h"

namespace ferro {
namespace {

TEST(WebSocketDoorTest, MessagesPassBothWaysUntilTheGameServerHangsUp) {
    TcpServer game;
    const WebSocketDoor door(0, game.Port());
    std::vector<std::string> received;
    bool closed = false;
    WebSocket client(fmt::format("ws://127.0.0.1:{}", door.GetPort()),
                     {.opened = [] {},
                      .received = [&](ByteView message) { received.emplace_back(AsText(message)); },
                      .failed = [](const std::string&) {},
                      .closed = [&](int) { closed = true; }});
    TcpPeer peer = game.Accept();
    ASSERT_TRUE(RunUntil([&] { return client.IsOpen(); }));

    client.Send(AsBytes("login"));
    EXPECT_EQ(peer.ReadFrame(), "login");
    // Longer than the 65535 bytes that a WebSocket frame's 16-bit length can state.
    const std::string large(100000, 'x');
    // Both frames go out in one write, so the door has to find the border between them itself.
    peer.Write(TcpPeer::Frame("welcome") + TcpPeer::Frame(large));
    ASSERT_TRUE(RunUntil([&] { return received.size() == 2; }));
    EXPECT_THAT(received, testing::ElementsAre("welcome", large));
    peer.Close();
    EXPECT_TRUE(RunUntil([&] { return closed; }));
}

}  // namespace
}  // namespace ferro
