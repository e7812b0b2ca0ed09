#include <utility>

// After <utility>, which this version of Asio needs and does not include.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "core/LuaScriptMgr.h"
#include "net/NetManager.h"
#include "net/ProtocalAnalyze.h"
#include "net/ProtocalCalls.h"
#include "support/Measure.h"
#include "support/TcpServer.h"

namespace ferro {
namespace {

constexpr Ipv4 kLoopback = 0x7F000001;
constexpr size_t kMessageSize = 64;
constexpr size_t kFrameSize = sizeof(uint32_t) + kMessageSize;
constexpr int kBurst = 100'000;

/// Expected: no allocations. Lua's own do not go through operator new, and so are not counted.
void CodecAllocations(benchmark::State& state) {
    lua_State* L = LuaScriptMgr::GetState();
    lua_register(L, "WriteBegin", ProtocalCalls::WriteBegin);
    lua_register(L, "WriteFMT", ProtocalCalls::WriteFMT);
    lua_register(L, "WriteFmt", ProtocalCalls::WriteFmt);
    lua_register(L, "ReadFMT", ProtocalCalls::ReadFMT);
    lua_register(L, "ReadString", ProtocalCalls::ReadString);
    LuaScriptMgr::DoString(R"(
        local format, text = "cChHiIlLfds1024", ("x"):rep(1024)
        function Write()
            WriteBegin(1)
            WriteFMT(format, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, text)
            WriteFmt(format, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, text)
        end
        function OnNetRecv()
            assert(select(11, ReadFMT(format)) == text and ReadFMT("cChHiIlLfd") == 1 and ReadString(1024) == text)
        end
    )");
    ProtocalAnalyze::RegisterRecvCallback();
    const auto roundTrip = [] {
        LuaScriptMgr::CallLuaFunction("Write");
        ProtocalAnalyze::OnRecv(1, ByteView(Protocal::g_write_msg.elements).first(Protocal::g_cur_write_length));
    };
    for ([[maybe_unused]] auto _ : state) roundTrip();
    state.counters["allocations"] = static_cast<double>(CountAllocations(roundTrip));
}
BENCHMARK(CodecAllocations);

/// The least that a client can do: read, and call the script for each whole frame.
void ReceiveBare(boost::asio::ip::tcp::socket& socket, lua_State* L) {
    std::array<uint8_t, 64 << 10> buffer;
    lua_getglobal(L, "OnNetRecv");
    size_t filled = 0;
    for (int count = 0; count < kBurst;) {
        filled += socket.read_some(boost::asio::buffer(buffer) + filled);
        size_t at = 0;
        for (; at + kFrameSize <= filled; at += kFrameSize, ++count) {
            lua_pushvalue(L, -1);
            lua_pushnumber(L, buffer[at + sizeof(uint32_t)]);
            lua_pushnumber(L, 1);
            lua_pcall(L, 2, 0, 0);
        }
        std::memmove(buffer.data(), buffer.data() + at, filled -= at);
    }
    lua_pop(L, 1);
}

/// Expected: a ratio of at most 2.
void MessagesFromSocketToScript(benchmark::State& state) {
    LuaScriptMgr::DoString("received = 0 function OnNetRecv(type, netId) received = received + 1 end");
    ProtocalAnalyze::RegisterRecvCallback();
    const LuaTable globals = LuaScriptMgr::GetInstance().lua.GetGlobals();
    std::string burst;
    for (int i = 0; i < kBurst; ++i) burst += TcpPeer::Frame(std::string(kMessageSize, '\1'));

    TcpServer server;
    NetManager net;
    net.OnInit();
    net.Start();
    net.Connect(kLoopback, server.Port(), 0);
    TcpPeer ourPeer = server.Accept();
    boost::asio::io_context context;
    boost::asio::ip::tcp::socket socket(context);
    socket.connect({boost::asio::ip::address_v4(kLoopback), server.Port()});
    TcpPeer barePeer = server.Accept();

    CompareWithBaseline(
        state,
        [&] {
            globals.Set("received", 0);
            const std::jthread sender([&] { ourPeer.Write(burst); });
            // Like the bare loop, it sleeps only while nothing has come. A yield would cost a whole time slice on a
            // busy machine.
            for (int received = 0; received < kBurst;) {
                net.Update();
                const int before = std::exchange(received, globals["received"].ToInt());
                if (received == before) std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        },
        [&] {
            const std::jthread sender([&] { barePeer.Write(burst); });
            ReceiveBare(socket, LuaScriptMgr::GetState());
        });
}
BENCHMARK(MessagesFromSocketToScript)->Iterations(30);

}  // namespace
}  // namespace ferro
