/*
 * Feeds Lua sections to ReplyScript and checks what gets through to the game's own script state.
 * Publish is the step that changes the game's globals, and Eval reads them back through
 * LuaScriptMgr. Refused sections must throw DataError and leave the earlier MobileTable untouched,
 * which its mark field shows.
 */
#include <gmock/gmock.h>

#include <chrono>

#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Json.h"
#include "support/CoreState.h"
#include "update/flow/ReplyScript.h"

namespace ferro {
namespace {

// The source has to return something, as the first result is taken unconditionally.
std::string Eval(const std::string& source) {
    return LuaScriptMgr::DoString(source).value().front().ToString();
}

TEST(ReplyScriptTest, OnlyNewPlainDataReachesTheGame) {
    LuaScriptMgr::DoString("ConfigTable = 'ours'; MobileTable = { stale = 1 }");
    ReplyScript(R"(
        local host = "example"
        MobileTable = { servers = { { name = host .. 1, open = true } }, run = function() end }
        MobileTable.self = MobileTable
        Notice, ConfigTable, tostring, Hook = "hello", "theirs", 0, function() end
    )")
        .Publish();
    // The new table replaces the old one, so stale is gone, while the cycle through self survives.
    // Functions arrive as nil, and ConfigTable keeps the game's value. That tostring can still be
    // called here shows that the section's 0 did not replace it.
    EXPECT_EQ(Eval(R"(local t = MobileTable
        return table.concat({ t.self.servers[1].name, tostring(t.servers[1].open), tostring(t.run), tostring(t.stale),
                              Notice, ConfigTable, tostring(Hook) }, " "))"),
              "example1 true nil nil hello ours nil");

    // Notice may be overwritten now because an earlier reply, not the game, created it.
    ReplyScript("MobileTable = {}; Notice = 'again'").Publish();
    EXPECT_EQ(Eval("return Notice"), "again");

    // What replies brought to one script state is no licence in the next, whose own globals those names may be.
    test::RenewScriptState();
    LuaScriptMgr::DoString("Notice = 'ours'");
    ReplyScript("MobileTable = {}; Notice = 'theirs'").Publish();
    EXPECT_EQ(Eval("return Notice"), "ours");
}

TEST(ReplyScriptTest, ASectionThatFailsOrOverreachesPublishesNothing) {
    LuaScriptMgr::DoString("MobileTable = { mark = 'kept' }");
    const std::string compiled = Eval("return string.dump(function() MobileTable = {} end)");
    // Each entry fails in its own way, among them a syntax error, a missing MobileTable, an
    // endless loop, a string doubled 28 times to 268,435,456 bytes, unbounded recursion, tables
    // nested 50,000 deep and precompiled code. Most assign MobileTable first, so a partial publish
    // would lose the mark.
    const std::string sections[] = {
        "MobileTable = {",
        "Other = {}",
        "MobileTable = {}; os.exit(1)",
        "MobileTable = { ('x'):rep(2) }",
        "MobileTable = {}; while true do end",
        "MobileTable = {}; local s = 'x'; for i = 1, 28 do s = s .. s end",
        "MobileTable = {}; local function f() return 1 + f() end f()",
        "MobileTable = {}; for i = 1, 50000 do MobileTable = { MobileTable } end",
        compiled,
    };
    for (const std::string& section : sections) {
        EXPECT_THROW(ReplyScript{section}.Publish(), DataError) << section;
        EXPECT_EQ(Eval("return MobileTable.mark"), "kept");
    }
}

TEST(ReplyScriptTest, TextsThatShareAHashAreRefusedInTime) {
    LuaScriptMgr::DoString("MobileTable = { mark = 'kept' }");
    // 64 bytes each, of which Lua 5.1 hashes every third from the last: these differ only in the others.
    std::string section = "MobileTable = {\n";
    for (int n = 1; n <= 100'000; ++n) {
        std::string text(64, 'a');
        // Writes n in base 26 at positions 1, 2, 4, 5 and so on, skipping the multiples of 3 that
        // are hashed. For n = 27 both text[1] and text[2] become 'b'.
        for (size_t at = 1, rest = n; rest != 0; at += at % 3 == 1 ? 1 : 2, rest /= 26) text[at] = 'a' + rest % 26;
        section += '"' + text + "\",\n";
    }
    section += "}\n";
    const auto start = std::chrono::steady_clock::now();
    // The section may take 3 seconds; Lua alone would take some 30.
    try {
        ReplyScript(section).Publish();
        ADD_FAILURE() << "published";
    } catch (const DataError& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("runs too long"));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
    EXPECT_EQ(Eval("return MobileTable.mark"), "kept");
}

TEST(ReplyScriptTest, ANumberThatNoIntegerHoldsIsRefused) {
    const ReplyScript script(
        "MobileTable = { fine = 2147483647, rounded = 6.5, text = '-7', huge = 1e300, low = -2147483649, "
        "nan = 0/0, endless = '1e999' }");
    // This is the largest int, and low lies one below the smallest. Fractions are cut off, numeric
    // text is converted and an absent key reads as 0. A bad value throws only when it is asked
    // for, so the others stay readable.
    EXPECT_EQ(script.GetNumber("fine"), 2147483647);
    EXPECT_EQ(script.GetNumber("rounded"), 6);
    EXPECT_EQ(script.GetNumber("text"), -7);
    EXPECT_EQ(script.GetNumber("absent"), 0);
    for (const char* key : {"huge", "low", "nan", "endless"}) EXPECT_THROW(script.GetNumber(key), DataError) << key;
}

}  // namespace
}  // namespace ferro
