#pragma once

#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Settings.h"
#include "support/ClientFolders.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

namespace ferro {

/// A client's folders and log, and a script function `note` that records its calls.
class ShellFixture : public testing::Test {
protected:
    ShellFixture() {
        LuaScriptMgr::DoString(R"(
            notes = {}
            function note(...)
                local words = {...}
                for i = 1, #words do words[i] = tostring(words[i]) end
                notes[#notes + 1] = table.concat(words, ",")
            end)");
    }

    static LuaFunction Note() { return LuaScriptMgr::GetLuaFunction("note"); }

    /// The calls since the last time, separated by ";".
    static std::string TakeNotes() {
        return LuaScriptMgr::DoString("local all = table.concat(notes, ';') notes = {} return all")->at(0).ToString();
    }

    static void SetHost(std::string_view json) { Settings::Replace(Json::Members{{"host", Json::Parse(json)}}); }

    ClientFolders mFolders;
    LogCapture mLog;
};

}  // namespace ferro
