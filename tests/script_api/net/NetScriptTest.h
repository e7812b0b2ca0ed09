#pragma once

#include <gmock/gmock.h>

#include "core/LuaScriptMgr.h"
#include "net/ProtocalAnalyze.h"
#include "script_api/LuaBinder.h"
#include "support/ClientFolders.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

namespace ferro {

/// The script host with the whole interface, and scripts that note each network event.
class NetScriptTest : public testing::Test {
protected:
    NetScriptTest() {
        LuaBinder::Bind(LuaScriptMgr::GetInstance().lua);
        LuaScriptMgr::DoString(R"lua(
            traceback = debug.traceback
            function join(...)
                local words = {}
                for i = 1, select("#", ...) do words[i] = tostring((select(i, ...))) end
                return table.concat(words, " ")
            end
            events = {}
            function note(...) events[#events + 1] = join(...) end
            function OnNetAsyncConnected(...) note("connected", ...) end
            function OnNetDisconnect(...) note("disconnected", ...) end
            function OnNetRecv(...) note("message", ...) if onMessage then onMessage(...) end end
            net = NetManager.GetInstance()
        )lua");
        ProtocalAnalyze::RegisterRecvCallback();
    }

    /// Runs a chunk and gives its results, separated by blanks.
    static std::string Run(std::string_view source) {
        const auto results = LuaScriptMgr::DoString(fmt::format("local function f() {} end return join(f())", source));
        return results ? results->at(0).ToString() : "the script failed";
    }

    /// The next notes, joined by "; ": at least `count`, and whatever follows on their heels.
    static std::string Await(int count) {
        EXPECT_TRUE(RunUntil([&] { return std::stoi(Run("net:Update() return #events")) >= count; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        RunFrames(2);
        return Run("net:Update() local text = table.concat(events, '; ') events = {} return text");
    }

    ClientFolders folders;
    LogCapture log;
};

}  // namespace ferro
