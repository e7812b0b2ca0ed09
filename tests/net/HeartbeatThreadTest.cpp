/*
 * Checks over loopback sockets that a heartbeat sends its four-byte messages, ends by lifetime, by
 * Stop or with the application, and leaves other traffic whole. The fixture connects through the
 * NetManager singleton while its own TcpServer accepts the other end, so a test drives the client
 * side and reads what arrived through peer. The last test does without the fixture: it switches to
 * web sockets and runs a heartbeat object of its own.
 */
#include <gtest/gtest.h>

#include "core/WebGL_Confing.h"
#include "net/HeartbeatThread.h"
#include "net/NetManager.h"
#include "net/Protocal.h"
#include "platform/engine/base/Application.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/OwnProcess.h"
#include "support/TcpServer.h"

namespace ferro {
namespace {

std::string Beat(char type) {
    // The braces make a string of four characters, zeros included; built from a literal it would
    // end at the first zero.
    return {type, 0, 0, 0};
}

class HeartbeatThreadTest : public testing::Test {
protected:
    TcpPeer Connect() {
        net.OnInit();
        net.Start();
        netId = net.Connect(0x7F000001, server.Port(), 0);
        EXPECT_GT(netId, 0);
        return server.Accept();
    }

    NetManager& net = NetManager::GetInstance();
    HeartbeatThread& heartbeat = HeartbeatThread::GetInstance();
    TcpServer server;
    /// Connections are numbered on from the last one of the process.
    int netId = NetManager::kNoConnection;
    // Members are initialised in the order they are declared, so this one must stay last: Connect
    // uses net and server, and a default for netId that ran later would wipe the number stored
    // there.
    TcpPeer peer = Connect();
};

TEST_F(HeartbeatThreadTest, EndsWithItsOwnLifetime) {
    HeartbeatThread::heartbeat_lifetime = 1;
    // A lifetime of one second with a beat every 250 ms gives the four beats read below.
    heartbeat.client_heartbeat_rate = 250;
    heartbeat.RunWithLifetime(7, netId, 9999);
    ASSERT_TRUE(RunUntil([&] { return !heartbeat.GetHBThreadState(); }));
    net.Disconnect(netId);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(peer.ReadFrame(), Beat(7));
    EXPECT_EQ(peer.Read(1), "");
}

TEST_F(HeartbeatThreadTest, RunsOneAtATimeAndIsWokenToStop) {
    // The quit at its end stops what every other test would need.
    test::InOwnProcess([&] {
        const LogCapture log;
        // With so long a pause a run sends its first beat and then sleeps, so Stop must wake the
        // thread rather than wait.
        heartbeat.client_heartbeat_rate = 1'000'000;
        heartbeat.Run(1, netId);
        heartbeat.Run(2, netId);
        EXPECT_TRUE(log.Has("Another heatbeat thread is runing"));
        EXPECT_EQ(peer.ReadFrame(), Beat(1));
        heartbeat.Stop();
        heartbeat.Run(3, netId);
        EXPECT_EQ(peer.ReadFrame(), Beat(3));

        Application::Stopped().Emit();
        EXPECT_FALSE(heartbeat.GetHBThreadState());
        EXPECT_EQ(peer.Read(1), "");
    });
}

TEST_F(HeartbeatThreadTest, NeverCutsIntoAnotherMessage) {
    const std::string text(100'000, 'x');
    heartbeat.client_heartbeat_rate = 1;
    heartbeat.Run(7, netId);
    for (int beats = 0; beats < 30;) {
        constexpr int kBurst = 20;
        for (int i = 0; i < kBurst; ++i) {
            Protocal::WriteBegin(8);
            Protocal::WriteString(text, static_cast<int>(text.size()));
            Protocal::Send(netId);
        }
        // Drains the whole burst before the next one is sent; beats met on the way count towards
        // the 30.
        for (int messages = 0; messages < kBurst;) {
            const std::string frame = peer.ReadFrame();
            ASSERT_TRUE(frame == Beat(7) || frame == Beat(8) + text);
            ++(frame == Beat(7) ? beats : messages);
        }
    }
}

TEST(HeartbeatOverWebSocket, GoesOnWhileConnectionsComeAndGo) {
    EngineLog::SetConsoleEnabled(false);
    NetManager& net = NetManager::GetInstance();
    // What a start of the phone variant opened in this process stays beside the web sockets.
    net.OnInit();
    WebGL_Confing::IsWebglRuntime = true;
    TcpServer server;
    HeartbeatThread heartbeat;
    heartbeat.client_heartbeat_rate = 1;
    // Web sockets are numbered on from the last one of the process.
    const uint32_t first = net.m_net_id + 1;
    for (uint32_t id = first; id < first + 5; ++id) {
        heartbeat.Stop();
        // The heartbeat starts on the number that the next connection will get, before that
        // connection exists.
        heartbeat.Run(7, id);
        ASSERT_EQ(net.ConnectAsyn("127.0.0.1", server.Port(), 0), static_cast<int>(id));
        TcpPeer peer = server.Accept();
        peer.AcceptWebSocket();
        EXPECT_EQ(peer.ReadWebSocket().second, Beat(7));
        net.Disconnect(id);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Beats sent before the disconnect may still be on their way, so they are read past until
        // the close frame comes.
        while (peer.ReadWebSocket().first != TcpPeer::Opcode::Close) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "web socket " << id << " stays open";
        }
    }
}

}  // namespace
}  // namespace ferro
