/*
 * Checks the client's log by what reaches its files, the console and the alert callback. The
 * level, the debug switch and the alert belong to BLog itself, not to an object, so the order of
 * calls within a test matters. Lines also pass through EngineLog, whose hooks see them, so the two
 * logs can call into each other.
 */
#include <gmock/gmock.h>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Text.h"
#include "support/ClientFolders.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

using namespace testing;

// Text that ends in '\n' splits into an empty last piece, which is dropped: "a\nb\n" gives a and
// b. An unfinished last line would be dropped too.
std::vector<std::string> Lines(const std::string& file) {
    const Bytes content = ReadFile(file).value_or(Bytes());
    const std::vector<std::string_view> lines = Split(AsText(content), '\n');
    return {lines.begin(), lines.end() - 1};
}

enum class Mood { Calm };
std::string_view ToString(Mood) {
    return "Calm";
}

TEST(BLog, FillsFormats) {
    EXPECT_EQ(BLog::Format("{1} {0} {1} {2}", 0.3f, true, "x"), "True 0.3 True x");
    EXPECT_EQ(BLog::Format("{0} {1}", Mood::Calm, ForceUpdateOption::FORCE_UPDATE), "Calm 2");
    EXPECT_EQ(BLog::Format("left {0} {{alone"), "left {0} {{alone");
    // An index past the arguments or an unclosed brace leaves the text unfilled, and the arguments
    // follow it, separated by spaces.
    EXPECT_EQ(BLog::Format("{0} {2} {", 1, false), "{0} {2} { 1 False");
}

TEST(BLog, StampsAndFiltersLines) {
    BLog::LogWarning("before the log is open");
    const ClientFolders folders;
    LogCapture console;
    BLog::m_record_level = BLog::kWarn;
    BLog::LogWarningOrError("low on {0}", "disk");
    BLog::LuaLog(BLog::kMaintance, "{0}");
    BLog::LogError("");
    BLog::LuaLog(7, "unnamed");
    BLog::m_record_level = BLog::kDebug;
    BLog::LogDebug("unasked");
    BLog::SetGetOpenLogDebug([] { return true; });
    BLog::LogDebug("debug {0}", 1);
    BLog::LogDebug("LuaLog {0}", 1, true);

    // The list is exact, so it also proves what stays out: the line from before the folders, the
    // empty error, level 7 and the debug line sent before the switch.
    EXPECT_THAT(Lines(BLog::GetGameLogPath()),
                ElementsAre(MatchesRegex(R"(\[BLog\]\[[0-9-]{10} [0-9:]{8}\] Engine \(Warn\): low on disk)"),
                            EndsWith("] Lua (Maintance): {0}"), "debug 1", "LuaLog {0} 1 True"));
    EXPECT_TRUE(console.Has("Lua (Info): unnamed"));
    EXPECT_FALSE(console.Has("debug"));
}

TEST(BLog, ErrorsRaiseTheAlertWithoutLooping) {
    std::vector<std::string> alerts;
    BLog::SetAlertWindow([&](const std::string& type, const std::string& content, bool upload) {
        alerts.push_back(BLog::Format("{0}/{1}/{2}", type, content, upload));
        // An error logged inside the alert must not raise the alert again, or the calls would nest
        // without end.
        BLog::LogError("the alert failed too");
    });
    BLog::LogError("lost {0}", 3);
    BLog::LogWarning("quiet");
    BLog::LuaLog(BLog::kMaintance, "quiet");
    BLog::LuaLog(BLog::kError, "oops");
    EXPECT_THAT(alerts, ElementsAre("runtime/lost 3/True", "lua/oops/True"));
}

TEST(BLog, RollsOverAndTheNextStartMovesTheFilesAside) {
    EngineLog::SetVerbose(false);
    const ClientFolders folders;
    const std::string firstName = folders.writable.Read("log.in");
    // A file takes 20000 lines, so the last of these opens the next file, `_1`.
    for (int line = 1; line <= 20001; ++line) BLog::Log("line {0}", line);
    EXPECT_THAT(Lines(folders.writable / firstName), SizeIs(20000));
    EXPECT_THAT(BLog::GetGameLogPath(), EndsWith("_1.log"));
    EXPECT_THAT(Lines(BLog::GetGameLogPath()), ElementsAre(EndsWith("line 20001")));

    folders.writable.Write("last_log_7.log", "two runs ago");
    folders.writable.Write("net_3.log", "listed\n");
    folders.writable.Write("other.log", "not listed");
    // The first name must be found despite the byte order mark and the '\r'. `net.log` also covers
    // its numbered part net_3.log, while other.log, below the empty line, stays in place.
    folders.writable.Write("log.in", "\xEF\xBB\xBF" + firstName + "\r\nnet.log\n\nother.log");
    BLog::OpenLog();
    BLog::Log("second run");

    EXPECT_THAT(Lines(folders.writable / "last_log_0.log"), SizeIs(20000));
    EXPECT_THAT(Lines(folders.writable / "last_log_1.log"), SizeIs(1));
    EXPECT_EQ(folders.writable.Read("last_log_2.log"), "listed\n");
    EXPECT_FALSE(folders.writable.Has("last_log_7.log"));
    EXPECT_TRUE(folders.writable.Has("other.log"));
    EXPECT_THAT(Lines(folders.writable / firstName), ElementsAre(EndsWith("second run")));
    EXPECT_EQ(folders.writable.Read("log.in"), "\xEF\xBB\xBF" + firstName);
}

TEST(BLog, LinesOfEightThreadsStayWhole) {
    EngineLog::SetConsoleEnabled(false);
    const ClientFolders folders;
    // As the client root's hook does, this one logs while the engine's log is locked.
    const int hook = EngineLog::AddHook([](std::string_view message, std::string_view, LogType) {
        // BLog's own lines come back here with this prefix, and logging them again would never
        // end.
        if (!message.starts_with("[BLog]")) BLog::Log(message);
    });
    {
        // Leaving this block joins the threads, so the file is read only after their last line.
        std::vector<std::jthread> threads;
        for (char letter = 'a'; letter < 'i'; ++letter) {
            threads.emplace_back([letter] {
                const std::string text(300, letter);
                // 'a' is 97, so a, c, e and g log directly and the other four through the hook.
                for (int i = 0; i < 200; ++i) letter % 2 ? BLog::Log(text) : EngineLog::Write(LogType::Log, text);
            });
        }
    }
    EngineLog::RemoveHook(hook);
    const std::vector<std::string> lines = Lines(BLog::GetGameLogPath());
    ASSERT_THAT(lines, SizeIs(1600));
    for (const std::string& line : lines) ASSERT_EQ(line.substr(line.find("): ") + 3), std::string(300, line.back()));
}

}  // namespace
}  // namespace ferro
