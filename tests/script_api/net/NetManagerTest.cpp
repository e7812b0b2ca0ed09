/*
 * Drives the scripts' network calls against a local server, over plain TCP and over WebSockets.
 * Scripts connect, send and hang up through `net`; the script callbacks note what comes back, and
 * Await pumps net:Update and hands the notes over in order. OnInit and Start must come before a
 * connect, which otherwise answers -1.
 */
#include "core/WebGL_Confing.h"
#include "net/NetManager.h"
#include "script_api/net/NetScriptTest.h"
#include "support/ProcessState.h"
#include "support/TcpServer.h"

namespace ferro {
namespace {

using namespace std::string_literals;

// 18 bytes, little-endian: id 1001 (0x03E9), 7 in four bytes, -2 in two, then "ab" padded to
// eight. The literal is split because "a" and "b" are hex digits and would be read as part of
// \xFF.
const std::string kMessage = "\xE9\x03\0\0\x07\0\0\0\xFE\xFF"s + "ab\0\0\0\0\0\0"s;

class NetManagerTest : public NetScriptTest {
protected:
    // Both chunks set globals, which outlive the function that Run wraps around a chunk.
    NetManagerTest() {
        Run(fmt::format("port, deadPort = {}, {}", server.Port(), TcpServer::UnusedPort()));
        Run(R"(
            function send(id) Protocal.WriteBegin(1001) Protocal.WriteFMT("ihs8", 7, -2, "ab") Protocal.Send(id) end
            function onMessage() note(Protocal.ReadFMT("ihs8")) end
        )");
    }

    TcpPeer ConnectOverTcp() {
        EXPECT_EQ(Run("net:OnInit() net:Start() return net:ConnectAsyn('localhost', port, 5000)"), "1");
        EXPECT_EQ(Await(1), "connected true 1 1");
        return server.Accept();
    }

    TcpServer server;
};

TEST_F(NetManagerTest, EchoReachesTheScriptsOnlyInsideUpdate) {
    TcpPeer peer = ConnectOverTcp();
    EXPECT_TRUE(log.Has("ip:127.0.0.1 port:"));
    Run("send(1)");
    // A four-byte length, 0x12 = 18, precedes the message on TCP: 22 bytes in all.
    const std::string frame = peer.Read(22);
    ASSERT_EQ(frame, "\x12\0\0\0"s + kMessage);

    // A frame arriving byte by byte has to be put together again; nothing here calls net:Update,
    // so no event may be noted yet.
    for (const char byte : frame) {
        peer.Write({&byte, 1});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        RunFrames(1);
    }
    EXPECT_EQ(Run("return #events"), "0");
    EXPECT_EQ(Await(2), "message 1001 1; 7 -2 ab");

    // The middle frame is one byte over the 131072 limit. It is dropped whole, so the good frame
    // behind it still arrives: two notes per message and one for the hang-up make five.
    peer.Write(frame + TcpPeer::Frame(std::string(131073, 'x')) + frame);
    peer.Close();
    EXPECT_EQ(Await(5), "message 1001 1; 7 -2 ab; message 1001 1; 7 -2 ab; disconnected 1");
    EXPECT_TRUE(log.Has("OnDisconnect ErrorCode Closed by the peer"));
}

TEST_F(NetManagerTest, ScriptsMayAnswerAndHangUpInsideAMessage) {
    TcpPeer peer = ConnectOverTcp();
    // The answer is sent from a coroutine, and the failing assert comes last. The reply must still
    // go out, and the second message must not be delivered after the Disconnect.
    Run("function onMessage(_, id) coroutine.wrap(send)(id) net:Disconnect(id) assert(false) end");
    peer.Write(TcpPeer::Frame(kMessage) + TcpPeer::Frame(kMessage));
    EXPECT_EQ(Await(2), "message 1001 1; disconnected 1");
    EXPECT_EQ(peer.Read(100), TcpPeer::Frame(kMessage));
}

TEST_F(NetManagerTest, RefusesWhatItCannotDo) {
    EXPECT_EQ(Run("return net:ConnectAsyn('127.0.0.1', port, 0), net:Send(1, 'ab', 2)"), "-1 false");
    Run("net:OnInit() net:Start()");
    EXPECT_EQ(Run("return net:ConnectAsyn('::1', port, 0), net:ConnectAsyn('', port, 0)"), "-1 -1");
    EXPECT_TRUE(log.Has("isIPV6[True]"));
    EXPECT_TRUE(log.Has("[keypath] ConnectAsyn Exception: "));
    // 0x7F000001 is 127.0.0.1. The refused attempts above used up no id, so this one gets 1.
    EXPECT_EQ(Run("return net:Connect(0x7F000001, port, 0)"), "1");
    // Three bytes cannot be taken from a two-byte string, but the write buffer is long enough.
    EXPECT_EQ(Run("return net:Send(1, 'ab', 3), net:Send(1, Protocal.g_write_msg, 3)"), "false true");
    EXPECT_EQ(Run("return net:ConnectAsyn('127.0.0.1', deadPort, 0)"), "2");
    EXPECT_EQ(Await(1), "connected false 2 2");
}

TEST_F(NetManagerTest, AFreshStartClosesEverythingAndCountsFromOneAgain) {
    TcpPeer first = ConnectOverTcp();
    EXPECT_EQ(Run("return net:Connect(0x7F000001, port, 0)"), "2");
    // As the tests put it back, and a script asks again, as one of a new process does.
    test::ProcessState::Renew<std::unique_ptr<NetManager>>();
    Run("net = NetManager.GetInstance()");
    EXPECT_EQ(first.Read(1), "");
    EXPECT_EQ(Run("return net:ConnectAsyn('127.0.0.1', port, 0)"), "-1") << "not yet started";
    TcpPeer again = ConnectOverTcp();
}

TEST_F(NetManagerTest, BrowserTalksOverWebSockets) {
    WebGL_Confing::IsWebglRuntime = true;
    EXPECT_EQ(Run("net:OnInit() net:Start() return net:ConnectAsyn('127.0.0.1', port, 0)"), "1");
    TcpPeer peer = server.Accept();
    peer.AcceptWebSocket();
    EXPECT_EQ(Await(1), "connected true 1 1");

    // Id 2 was never connected, so that send is only logged.
    Run("send(1) send(2)");
    EXPECT_TRUE(log.Has("Send Protocal NetID Error, netid = 2"));
    // No length prefix here: the WebSocket frame already bounds the message.
    EXPECT_EQ(peer.ReadWebSocket().second, kMessage);
    peer.WriteWebSocket(kMessage);
    EXPECT_EQ(Await(2), "message 1001 1; 7 -2 ab");

    peer.Reset();
    EXPECT_EQ(Await(1), "disconnected 1");
    EXPECT_EQ(Run("net:Disconnect(1) return net:Send(1, 'ab', 2)"), "false");
    EXPECT_EQ(Run("return net:ConnectAsyn('127.0.0.1', deadPort, 0)"), "2");
    // The Disconnect of the closed id 1 added no note. A refused WebSocket notes both a failed
    // connect and a disconnect, where TCP notes the failure alone.
    EXPECT_EQ(Await(2), "connected false 2 2; disconnected 2");
}

TEST_F(NetManagerTest, BrowserGivesUpOnAServerThatClosesButDoesNotHangUp) {
    WebGL_Confing::IsWebglRuntime = true;
    Run("net:OnInit() net:Start() net:ConnectAsyn('127.0.0.1', port, 0)");
    TcpPeer peer = server.Accept();
    peer.AcceptWebSocket();
    EXPECT_EQ(Await(1), "connected true 1 1");

    // 0x03E8 is 1000, the status of a normal closure. The peer then keeps its socket open, so the
    // client has to end the connection by itself.
    peer.WriteWebSocket("\x03\xE8", TcpPeer::Opcode::Close);
    EXPECT_EQ(peer.ReadWebSocket().first, TcpPeer::Opcode::Close);
    EXPECT_EQ(Run("return net:Send(1, 'ab', 2)"), "false");
    // The note is awaited without net:Update, by running frames alone.
    EXPECT_TRUE(RunUntil([] { return Run("return #events") == "1"; }, std::chrono::seconds(10)));
    EXPECT_EQ(Await(1), "disconnected 1");
}

}  // namespace
}  // namespace ferro
