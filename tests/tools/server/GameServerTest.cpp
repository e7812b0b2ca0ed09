#include <gtest/gtest.h>
#include <netinet/in.h>

#include "server/GameServer.h"
#include "support/TcpServer.h"

namespace ferro {
namespace {

using namespace std::string_literals;

const std::string kHeartbeat = "\x01\0\0\0"s, kLogin = "\xE9\x03\0\0"s, kWelcome = "\xEA\x03\0\0"s;
const std::string kSay = "\xD1\x07\0\0"s, kHeard = "\xD2\x07\0\0"s;

TcpPeer Connect(const GameServer& server) {
    const int descriptor = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address{AF_INET, htons(static_cast<uint16_t>(server.GetPort())), {htonl(INADDR_LOOPBACK)}};
    EXPECT_EQ(connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return TcpPeer(descriptor);
}

TEST(GameServer, RepeatsWhatAPlayerSaysToAllPlayers) {
    const GameServer server(0);
    TcpPeer ann = Connect(server), bob = Connect(server);
    ann.Write(TcpPeer::Frame(kHeartbeat) + TcpPeer::Frame(kLogin + "Ann"));
    EXPECT_EQ(ann.ReadFrame(), kWelcome + "\x01\0\0\0"s);
    bob.Write(TcpPeer::Frame(kLogin + "Bob"));
    EXPECT_EQ(bob.ReadFrame(), kWelcome + "\x02\0\0\0"s);

    ann.Write(TcpPeer::Frame(kSay + "Hi"));
    const std::string heard = kHeard + "Ann" + std::string(45, '\0') + "Hi" + std::string(238, '\0');
    EXPECT_EQ(ann.ReadFrame(), heard);
    EXPECT_EQ(bob.ReadFrame(), heard);
}

TEST(GameServer, DropsAClientThatBreaksTheRules) {
    const GameServer server(0);
    for (const std::string& bytes :
         {TcpPeer::Frame(kSay + "Hi"), TcpPeer::Frame(kLogin), "\0\0\0\0"s, "\xFF\xFF\xFF\x7F"s}) {
        TcpPeer peer = Connect(server);
        peer.Write(bytes);
        EXPECT_EQ(peer.Read(1), "");
    }
}

}  // namespace
}  // namespace ferro
