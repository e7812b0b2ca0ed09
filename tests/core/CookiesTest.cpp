#include <gmock/gmock.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <lua.hpp>

#include "core/cookies/CookieFile.h"
#include "core/cookies/CookieHandler.h"
#include "core/cookies/CookieText.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Settings.h"
#include "support/ChildProcess.h"
#include "support/ClientFolders.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestData.h"

namespace ferro {
namespace {

/// Refuses the growth that comes `untilRefusal` growths after it is set: that one alone, or with `onward`, every one
/// from it on, as memory that has run out.
struct Allocations {
    static void* Allocate(void* context, void* block, size_t oldSize, size_t newSize) {
        auto& allocations = *static_cast<Allocations*>(context);
        if (newSize == 0) {
            std::free(block);
            return nullptr;
        }
        if (newSize > oldSize && allocations.Refuses()) return nullptr;
        return std::realloc(block, newSize);
    }

    bool Refuses() {
        if (untilRefusal >= 0 && untilRefusal-- == 0) return hasRefused = true;
        return hasRefused && onward;
    }

    /// Grants every growth again.
    void Reset() {
        untilRefusal = -1;
        hasRefused = onward = false;
    }

    int64_t untilRefusal = -1;
    bool onward = false;
    bool hasRefused = false;
};

/// The script state of one run of the game.
struct GameRun {
    GameRun() { luaL_openlibs(state.get()); }

    /// The script's error, or nothing.
    std::string Do(const std::string& script) const {
        return luaL_dostring(state.get(), script.c_str()) ? lua_tostring(state.get(), -1) : "";
    }

    /// The first result of the script.
    std::string Get(const std::string& script) const {
        luaL_dostring(state.get(), script.c_str());
        std::string result(lua_tostring(state.get(), -1), lua_objlen(state.get(), -1));
        lua_pop(state.get(), 1);
        return result;
    }

    /// Saves the whole table `name`, forgets it, and reads it back; whether it read.
    bool SavesAndReadsBack(const std::string& name) {
        cookies.WriteCookie(name, name, "");
        cookies.StartEmpty(name);
        return cookies.ReadCookie(name, "");
    }

    Allocations allocations;
    std::unique_ptr<lua_State, decltype(&lua_close)> state{lua_newstate(Allocations::Allocate, &allocations),
                                                           lua_close};
    CookieHandler cookies{state.get()};
};

constexpr const char* kPartVariable = "FERRO_COOKIES_TEST_PART";
constexpr const char* kWritableVariable = "FERRO_COOKIES_TEST_WRITABLE";
constexpr const char* kPartStarted = "[the other process starts its part]";

/// Runs `body` in another process with the writable area `writable`, which is killed `lifetime` after it starts `body`,
/// if that is given. The process runs this program anew, for the current test alone, up to the call of the same `part`:
/// a fork would keep none of the threads that earlier tests have left running, and quitting there would wait for them.
void InAnotherProcess(std::string_view part, const std::string& writable, const std::function<void()>& body,
                      std::optional<std::chrono::microseconds> lifetime = {}) {
    if (const char* running = std::getenv(kPartVariable)) {
        if (running != part) return;
        Application::Options.writablePath = std::getenv(kWritableVariable);
        WebGL_Confing::Init();
        std::cout << kPartStarted << std::endl;
        body();
        std::cout.flush();
        // The folders of the fixture, which this run made again and does not use.
        TempFolder::RemoveAll();
        _exit(0);
    }
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    ChildProcess process(
        std::filesystem::read_symlink("/proc/self/exe").filename().string(),
        {fmt::format("--gtest_filter={}.{}", test.test_suite_name(), test.name())},
        {fmt::format("{}={}", kPartVariable, part), fmt::format("{}={}", kWritableVariable, writable)});
    if (!lifetime) {
        EXPECT_EQ(process.AwaitExit(), 0) << process.Output();
        return;
    }
    ASSERT_TRUE(process.AwaitOutput(kPartStarted)) << process.Output();
    std::this_thread::sleep_for(*lifetime);
    process.Signal(SIGKILL);
    process.AwaitExit();
}

struct Cookies : testing::Test, ClientFolders {
    /// Reads the saved table "a" from `file` with each growth of the game's state refused in turn, and with `onward`
    /// every one after it too; `afterRefusal` checks the game after each read that was refused, which must then have
    /// failed. A refusal that comes once every store has gone in, as the load's call returns, leaves a load, and the
    /// reads end there. Returns the count of growths before the first refusal that leaves a load, or of all that the
    /// read takes where none does.
    int ReadRefusingEachGrowth(GameRun& run, const Bytes& file, bool onward,
                               const std::function<void(int refusal)>& afterRefusal) {
        for (int refusal = 0;; ++refusal) {
            writable.Write("cookies/a.cfg", AsText(file));
            log.Clear();
            run.allocations.untilRefusal = refusal;
            run.allocations.onward = onward;
            const bool loaded = run.cookies.ReadCookie("a", "");
            const bool refused = run.allocations.hasRefused;
            run.allocations.Reset();
            if (!refused) {
                EXPECT_TRUE(loaded);
                return refusal;
            }
            if (loaded) return refusal;
            EXPECT_FALSE(loaded) << refusal;
            afterRefusal(refusal);
        }
    }

    LogCapture log;
};

/// Texts of 64 bytes that Lua 5.1 hashes alike: it hashes every third byte counted from the last, and these differ only
/// in the others.
std::string SameHashText(int n) {
    std::string text(64, 'a');
    for (size_t at = 1; n != 0; at += at % 3 == 1 ? 1 : 2, n /= 26) text[at] = static_cast<char>('a' + n % 26);
    return text;
}

constexpr const char* kRootLine = "Cookies = Cookies or {}\n";

/// A saved text in the form the client writes, which stores `count` values in the table "a": `entry(i)`, from 1, gives
/// the i-th as "[KEY] = VALUE".
std::string SavedTextOfA(int count, const std::function<std::string(int)>& entry) {
    std::string text = std::string(kRootLine) + "Cookies[\"a\"] = Cookies[\"a\"] or {}\n";
    for (int i = 1; i <= count; ++i) text += "Cookies[\"a\"]" + entry(i) + "\n";
    return text;
}

TEST_F(Cookies, WhatOneProcessSavesAsItQuitsTheNextReadsExactly) {
    const std::string values = R"(
        local bytes = '' for i = 0, 255 do bytes = bytes .. string.char(i) .. '1' end
        values = {s = 'a"\n', b = false, [bytes] = bytes, [-2.5] = true, 0.1, 1 / 3, 2^63, 5e-324, 1 / 0, 0} )";
    InAnotherProcess("save and quit", writable.Path(), [&] {
        auto& run = *new GameRun;
        run.Do(values + R"(
            Cookies.common = values
            values.nan, values.minusZero = 0 / 0, -1 / math.huge
            values.inner = {leaf = {}}
            values.inner.leaf[true] = {'kept'})");
        run.cookies.WriteCookie("Setting", "", "");
        Application::Stopped().Emit();
    });
    EXPECT_TRUE(writable.Has("cookies/setting.cfg"));

    GameRun run;
    EXPECT_TRUE(run.cookies.ReadCookie("SETTING", ""));
    EXPECT_EQ(run.Do(values + R"(
        local common = Cookies.common
        for key, value in pairs(values) do assert(common[key] == value, tostring(key)) end
        assert(common.nan ~= common.nan and 1 / common.minusZero < 0 and 1 / common[6] > 0)
        assert(common.inner.leaf[true][1] == 'kept'))"),
              "");
}

TEST_F(Cookies, ALoadSeesTheLastOfManySaves) {
    GameRun run;
    for (int i = 1; i <= 20; ++i) {
        run.Do(fmt::format("Cookies.a = {{b = {{n = {}}}}}", i));
        run.cookies.WriteCookie("a", "a.b", writable / "own\\folder");
    }
    run.cookies.StartEmpty("a");
    EXPECT_TRUE(run.cookies.ReadCookie("a", writable / "own/folder/"));
    EXPECT_EQ(run.Do("assert(Cookies.a.b.n == 20)"), "");
}

TEST_F(Cookies, AProcessKilledWhileSavingLeavesAWholeTable) {
    const auto save = [](int rounds) {
        GameRun run;
        for (int i = 0; i < rounds; ++i) {
            run.Do(fmt::format("Cookies.common = {{}} for i = 1, 50 do Cookies.common[i] = {} end", i));
            run.cookies.WriteCookie("common", "", "");
        }
    };
    InAnotherProcess("save once", writable.Path(), [&] { save(1); });
    for (int round = 0; round < 20; ++round) {
        InAnotherProcess(
            "save until killed", writable.Path(), [&] { save(1'000'000); },
            std::chrono::microseconds(5000 + 1700 * round));
        GameRun run;
        ASSERT_TRUE(run.cookies.ReadCookie("common", ""));
        ASSERT_EQ(run.Do("assert(#Cookies.common == 50 and Cookies.common[1] == Cookies.common[50])"), "");
    }
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(writable / "cookies")), 1);
}

TEST_F(Cookies, TheGuardRefusesWhatCannotBeSaved) {
    const GameRun run;
    const std::pair<const char*, const char*> refusals[] = {
        {"Cookies[true] = 1", "Need Number or String Here!"},
        {"Cookies.a = print", "This Type Cannot Add to Cookies!"},
        {"Cookies.a = {{[{}] = 1}}", "Need Number or String Here!"},
        {"Cookies.a = {{print}}", "Table Contains Unsupported Value!"},
        {"local t = {} t[1], t[2] = t, t; Cookies.a = t; assert(not getmetatable(t))", "Table Has Cycle!"},
        {"Cookies.a = {{{}}}; Cookies.a[1].f = print; assert(not Cookies.a[1].f) Cookies.a = nil", "Cannot Add"},
    };
    for (const auto& [script, complaint] : refusals) {
        log.Clear();
        EXPECT_EQ(run.Do(script) + run.Do("assert(next(Cookies) == nil)"), "") << script;
        EXPECT_TRUE(log.Has(complaint)) << script;
    }
}

TEST_F(Cookies, WritesLuaSourceOrNothing) {
    const GameRun run;
    lua_State* const L = run.state.get();
    run.Do(R"(Cookies.a = {b = {42, 0, {'\t'}}, n = 1, loop = {0}, key = {}}
              Cookies.a.b[2] = print; Cookies.a.loop[1] = Cookies.a.loop; Cookies.a.key[print] = 1)");
    EXPECT_EQ(WriteCookieText(L, "a.b"), R"(Cookies = Cookies or {}
Cookies["a"] = Cookies["a"] or {}
Cookies["a"]["b"] = Cookies["a"]["b"] or {}
Cookies["a"]["b"][1] = 42
Cookies["a"]["b"][3] = Cookies["a"]["b"][3] or {}
Cookies["a"]["b"][3][1] = "\009"
)");
    for (const char* path : {"a.n", "a.n.below", "a.loop", "a.key"}) EXPECT_EQ(WriteCookieText(L, path), std::nullopt);
    for (const char* line : {"Cannot Write to Cookies", "Need Table Here!", "Table Has Cycle!", "Need Basic Type"}) {
        EXPECT_EQ(log.Count(line), 1) << line;
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(Cookies, OnlyBadContentIsSetAside) {
    EngineLog::SetConsoleEnabled(false);
    GameRun run;
    const auto loads = [&](ByteView content) {
        std::filesystem::remove(writable / "cookies/a.cfg.failed");
        writable.Write("cookies/a.cfg", AsText(content));
        const bool loaded = run.cookies.ReadCookie("a", "");
        EXPECT_EQ(writable.Has("cookies/a.cfg"), loaded);
        const std::optional<Bytes> aside = ReadFile(writable / "cookies/a.cfg.failed");
        EXPECT_EQ(aside, loaded ? std::nullopt : std::optional(Bytes(content.begin(), content.end())));
        return loaded;
    };
    // So short a text has a stream that is longer than itself.
    const Bytes whole = CookieFile::Encode("Cookies.n = 7");
    EXPECT_TRUE(loads(whole));
    for (size_t at = 0; at < whole.size(); ++at) {
        Bytes flipped = whole;
        flipped[at] ^= 0x81;
        EXPECT_FALSE(loads(flipped) || loads(ByteView(whole).first(at))) << at;
    }
    EXPECT_FALSE(loads(CookieFile::Encode("Cookies.x.y = 1")));
    for (const char* reason : {"less than CookieHeader", "Format Error!", "Need Update!", "Inflate failed",
                               "push cookie table to lua failed [string \"a\"]:1:"}) {
        EXPECT_TRUE(log.Has(reason)) << reason;
    }

    Settings::Replace(Json::Parse(R"({"keys": {"cookie_seed": 4000000000}})"));
    EXPECT_FALSE(loads(whole));
    EXPECT_TRUE(loads(CookieFile::Encode("Cookies.n = 8")));
    // The fault of the settings, which end the run, and not of the file.
    Settings::Replace(Json::Parse(R"({"keys": {"cookie_seed": "4000000000"}})"));
    EXPECT_THROW(run.cookies.ReadCookie("a", ""), DataError);
    EXPECT_TRUE(writable.Has("cookies/a.cfg") && !writable.Has("cookies/a.cfg.failed"));
    Settings::Replace(Json::Parse(R"({"keys": {"cookie_seed": 4000000000}})"));

    std::filesystem::remove(writable / "cookies/a.cfg");
    std::filesystem::create_directory(writable / "cookies/a.cfg");
    EXPECT_FALSE(run.cookies.ReadCookie("a", ""));
    EXPECT_TRUE(log.Has("open cookie file failed") && writable.Has("cookies/a.cfg"));
    // The files of the tests after this one are under the seed of no settings.
    Settings::Replace(Json::Parse("{}"));
}

TEST_F(Cookies, ATableThatAnOlderClientSavedLoadsIntoWhatIsThere) {
    GameRun run;
    run.Do("Cookies.common = {kept = true, level = 1}");
    std::filesystem::create_directories(writable / "cookies");
    std::filesystem::copy_file(TestDataPath("cookies/older_save.cfg"), writable / "cookies/older_save.cfg");
    ASSERT_TRUE(run.cookies.ReadCookie("older_save", ""));
    EXPECT_EQ(run.Do(R"(
        local common = Cookies.common
        assert(common.kept and common.level == 42 and common.ratio == 0.1 and common.big == 2^53)
        assert(common.tiny == 5e-324 and common.off == false and common.on and common[-2.5] == 'minus')
        assert(common.nan ~= common.nan and common.inf == 1/0 and common.ninf == -1/0 and 1/common.minusZero < 0)
        assert(common.name == 'Ann "the\\quick"\n\r\0end')
        assert(common.list[2] == 20 and common.list[3].deep.deeper == 'x' and common.list[3].deep[true] == 'boolean key')
        common.list[3].f = print
        assert(common.list[3].f == nil))"),
              "");
}

TEST_F(Cookies, WhatTheClientSavesLoadsHoweverLargeOrDeep) {
    GameRun run;
    // Some 9 MiB of text, more tables than one assignment may bring, and tables as deep as a load takes. Each note
    // differs from the others all along, as notes do: texts that Lua hashes alike are another test's matter.
    run.Do(R"(Cookies.big = {rows = {}, deep = {}}
        for i = 1, 12000 do Cookies.big.rows[i] = {name = 'player' .. i, note = string.rep(i .. ';', 130)} end
        local t = Cookies.big.deep for i = 2, 500 do t.x = {} t = t.x end t.leaf = 'bottom')");
    const std::string check = R"(local big, depth = Cookies.big, 1
        local t = big.deep while t.x do t, depth = t.x, depth + 1 end
        assert(#big.rows == 12000 and big.rows[12000].note == string.rep('12000;', 130))
        assert(depth == 500 and t.leaf == 'bottom'))";
    ASSERT_TRUE(run.SavesAndReadsBack("big"));
    EXPECT_EQ(run.Do(check), "");
    // Into the tables that are there.
    ASSERT_TRUE(run.cookies.ReadCookie("big", ""));
    EXPECT_EQ(run.Do(check), "");

    EXPECT_EQ(log.Errors(), std::vector<std::string>());
}

TEST_F(Cookies, ATableNestedAsDeeplyAsAnOlderClientSavedItLoads) {
    GameRun run;
    // Older clients saved tables as deep as Lua's stack let them, some 4,000; this is as deep as a load takes.
    std::string text = "Cookies = Cookies or {}\n", table = "Cookies[\"old\"]";
    for (int depth = 0; depth <= Define::kDeepestNesting; ++depth, table += "[\"x\"]") {
        text += table + " = " + table + " or {}\n";
    }
    writable.Write("cookies/old.cfg", AsText(CookieFile::Encode(text + table + " = 'bottom'\n")));
    ASSERT_TRUE(run.cookies.ReadCookie("old", ""));
    const std::string check = fmt::format(R"(local t, depth = Cookies.old, 0
        while type(t) == 'table' do t, depth = t.x, depth + 1 end
        assert(depth == {} and t == 'bottom', depth))",
                                          Define::kDeepestNesting + 1);
    EXPECT_EQ(run.Do(check), "");
    // And this client saves them again.
    ASSERT_TRUE(run.SavesAndReadsBack("old"));
    EXPECT_EQ(run.Do(check), "");
    EXPECT_EQ(log.Errors(), std::vector<std::string>());
}

TEST_F(Cookies, TheNewestFewFailuresOfATableAreKept) {
    EngineLog::SetConsoleEnabled(false);
    GameRun run;
    for (int i = 1; i <= 5; ++i) {
        writable.Write("cookies/a.cfg", fmt::format("damaged {}", i));
        EXPECT_FALSE(run.cookies.ReadCookie("a", ""));
    }
    const std::pair<const char*, const char*> kept[] = {
        {"a.cfg.failed", "damaged 5"}, {"a.cfg.failed.1", "damaged 4"}, {"a.cfg.failed.2", "damaged 3"}};
    for (const auto& [name, content] : kept) {
        const std::optional<Bytes> aside = ReadFile(writable / ("cookies/" + std::string(name)));
        EXPECT_EQ(aside ? std::string(AsText(*aside)) : "", content) << name;
    }
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(writable / "cookies")), 3);
}

/// Every value below `Cookies`, one line each, sorted, as `pairs` walks to it and as a lookup of its key finds it; an
/// iteration that does not end, or a key whose lookup finds another value, is said instead.
constexpr const char* kSortedDump = R"(
    local lines, steps = {}, 0
    local function walk(t, path)
        for k, v in pairs(t) do
            steps = steps + 1
            if steps > 100000 then error('pairs does not end below ' .. path, 0) end
            local at = path .. '[' .. type(k) .. ' ' .. tostring(k) .. ']'
            if rawget(t, k) ~= v then error('a lookup of ' .. at .. ' finds another value', 0) end
            if type(v) == 'table' then walk(v, at) else lines[#lines + 1] = at .. ' = ' .. type(v) .. ' ' .. tostring(v) end
        end
    end
    walk(Cookies, 'Cookies')
    table.sort(lines)
    return table.concat(lines, '\n'))";

TEST_F(Cookies, ALoadThatFailsHalfwayLeavesTheGameAsItWas) {
    EngineLog::SetConsoleEnabled(false);
    GameRun run;
    run.Do("Cookies.a = {kept = 1, inner = {x = 1}, plain = false} Cookies.b = {}");
    const Bytes file = CookieFile::Encode(R"(Cookies = Cookies or {}
Cookies["a"] = Cookies["a"] or {}
Cookies["a"]["kept"] = 2
Cookies["a"]["inner"] = Cookies["a"]["inner"] or {}
Cookies["a"]["inner"]["y"] = "a text of its own"
Cookies["a"]["plain"] = Cookies["a"]["plain"] or {}
Cookies["a"]["plain"][1] = true
Cookies["b"] = Cookies["b"] or {}
Cookies["b"]["n"] = 1
Cookies["c"] = Cookies["c"] or {}
Cookies["c"]["d"] = Cookies["c"]["d"] or {}
Cookies["c"]["d"]["e"] = 0.5
)");
    const char* const unchanged = R"(local a = Cookies.a
        assert(a.kept == 1 and a.inner.x == 1 and a.inner.y == nil and a.plain == false)
        assert(next(Cookies.b) == nil and Cookies.c == nil))";
    const int growths =
        ReadRefusingEachGrowth(run, file, false, [&](int refusal) { EXPECT_EQ(run.Do(unchanged), "") << refusal; });
    EXPECT_GT(growths, 10);
    EXPECT_EQ(run.Do("assert(Cookies.a.plain[1] and Cookies.a.inner.x == 1 and Cookies.c.d.e == 0.5)"), "");
}

// Lua grows a table in two steps, its array and then its hash part, and a refusal between them leaves keys of the
// hash part that the array now claims: `pairs` comes back to them without end. The tables that a refused load touched
// iterate as they did before.
TEST_F(Cookies, ATableThatARefusedLoadGrewIteratesAsBefore) {
    EngineLog::SetConsoleEnabled(false);
    GameRun run;
    // Tables whose integer keys stand in the hash part, which the keys of the load move to the array part.
    const char* const game = R"(Cookies.a = {x = 1, y = 2, [2] = 'two', [4] = 'four'}
        Cookies.b = {name = 'b', [3] = 3} Cookies.c = {1, 2, [4] = 4, z = 'z'})";
    const Bytes file = CookieFile::Encode(R"(Cookies = Cookies or {}
Cookies["a"] = Cookies["a"] or {}
Cookies["a"][1] = "one"
Cookies["a"][3] = "three"
Cookies["a"]["w"] = 0.5
Cookies["b"] = Cookies["b"] or {}
Cookies["b"][1] = true
Cookies["b"][2] = false
Cookies["c"] = Cookies["c"] or {}
Cookies["c"][3] = 3
Cookies["c"][5] = 5
Cookies["c"]["inner"] = Cookies["c"]["inner"] or {}
Cookies["c"]["inner"][1] = "i"
)");
    run.Do(game);
    const std::string before = run.Get(kSortedDump);
    const int growths = ReadRefusingEachGrowth(run, file, false, [&](int refusal) {
        EXPECT_EQ(run.Get(kSortedDump), before) << refusal;
        run.Do("Cookies.a, Cookies.b, Cookies.c = nil " + std::string(game));
    });
    EXPECT_GT(growths, 12);
    EXPECT_EQ(run.Do("assert(Cookies.a[1] == 'one' and Cookies.a[4] == 'four' and Cookies.b[3] == 3 and "
                     "Cookies.c.inner[1] == 'i')"),
              "");
    EXPECT_THAT(run.Get(kSortedDump), testing::HasSubstr("Cookies[string c][number 5] = number 5"));
}

// `P[k] = P[k] or {}` keeps a text, a number or true that stands under the key, and the next line cannot store into it.
TEST_F(Cookies, ALoadStoresIntoATableOnlyWhereTheTextWould) {
    EngineLog::SetConsoleEnabled(false);
    GameRun run;
    const Bytes into = CookieFile::Encode(R"(Cookies = Cookies or {}
Cookies["a"] = Cookies["a"] or {}
Cookies["a"]["y"] = Cookies["a"]["y"] or {}
Cookies["a"]["y"]["q"] = 1
)");
    const Bytes empty = CookieFile::Encode(R"(Cookies = Cookies or {}
Cookies["a"] = Cookies["a"] or {}
Cookies["a"]["y"] = Cookies["a"]["y"] or {}
Cookies["a"]["n"] = 2
)");
    struct Case {
        const char* held;
        const Bytes& file;
        bool loads;
        const char* after;
    };
    const Case cases[] = {
        {"'keep'", into, false, "Cookies.a.y == 'keep' and Cookies.a.n == nil"},
        {"7", into, false, "Cookies.a.y == 7"},
        {"true", into, false, "Cookies.a.y == true"},
        {"false", into, true, "Cookies.a.y.q == 1 and getmetatable(Cookies.a.y) == getmetatable(Cookies)"},
        {"nil", into, true, "Cookies.a.y.q == 1"},
        {"{p = 0}", into, true, "Cookies.a.y.q == 1 and Cookies.a.y.p == 0"},
        {"'keep'", empty, true, "Cookies.a.y == 'keep' and Cookies.a.n == 2"},
    };
    for (const Case& c : cases) {
        log.Clear();
        run.Do(fmt::format("Cookies.a = nil Cookies.a = {{}} Cookies.a.y = {}", c.held));
        const std::string before = run.Get(kSortedDump);
        writable.Write("cookies/b.cfg", AsText(c.file));
        EXPECT_EQ(run.cookies.ReadCookie("b", ""), c.loads) << c.held;
        EXPECT_EQ(run.Do(fmt::format("assert({})", c.after)), "") << c.held;
        if (!c.loads) {
            EXPECT_EQ(run.Get(kSortedDump), before) << c.held;
            EXPECT_TRUE(log.Has("Read cookie failed") && writable.Has("cookies/b.cfg.failed")) << c.held;
        }
    }

    // The two files of the report: the second fails and leaves the first one's text.
    run.Do("Cookies.a = nil");
    writable.Write("cookies/a.cfg",
                   AsText(CookieFile::Encode("Cookies = Cookies or {}\nCookies[\"a\"] = Cookies[\"a\"] "
                                             "or {}\nCookies[\"a\"][\"y\"] = \"keep\"\n")));
    writable.Write("cookies/b.cfg", AsText(into));
    EXPECT_TRUE(run.cookies.ReadCookie("a", ""));
    EXPECT_FALSE(run.cookies.ReadCookie("b", ""));
    EXPECT_EQ(run.Do("assert(Cookies.a.y == 'keep')"), "");
}

// The load keeps what it stores in a table that the registry holds, where the game's references live too. A refusal
// while the registry grew must not hide any of them.
TEST_F(Cookies, ARefusedLoadLosesNoReferenceOfTheGame) {
    EngineLog::SetConsoleEnabled(false);
    GameRun run;
    lua_State* const L = run.state.get();
    const Bytes file = CookieFile::Encode(SavedTextOfA(3, [](int i) { return fmt::format("[{}] = {}", i, i); }));
    // Each count of references places the registry's keys otherwise, in its array or its hash part.
    std::vector<int> references;
    for (int count = 0; count < 40; ++count) {
        lua_pushinteger(L, count);
        references.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
        ReadRefusingEachGrowth(run, file, false, [&](int refusal) {
            int lost = 0;
            for (const int reference : references) {
                lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
                lost += lua_isnil(L, -1);
                lua_pop(L, 1);
            }
            EXPECT_EQ(lost, 0) << count + 1 << " references, refusal " << refusal;
        });
        run.Do("Cookies.a = nil");
    }
}

// Once memory runs out for good, the load is still undone whole: every table reads and iterates as before, and can be
// saved. Each case is a shape of the game's tables that the load's stores treat otherwise.
TEST_F(Cookies, ALoadThatRunsOutOfMemoryForGoodIsUndoneWhole) {
    EngineLog::SetConsoleEnabled(false);
    struct Case {
        const char* shape;
        const char* game;
        std::string text;
        const char* loaded;
    };
    const Case cases[] = {
        {"integer keys in the hash part, which the loaded ones move to the array",
         "Cookies.q = {x = 1, y = 2, [2] = 'two', [4] = 'four'} Cookies.r = {name = 'r', [3] = 3, [4] = 4}",
         std::string(kRootLine) + R"(Cookies["q"] = Cookies["q"] or {}
Cookies["q"][1] = "one"
Cookies["q"][3] = "three"
Cookies["q"]["w"] = 0.5
Cookies["q"]["x"] = 10
Cookies["r"] = Cookies["r"] or {}
Cookies["r"][1] = true
)",
         "Cookies.q[2] == 'two' and Cookies.q[3] == 'three' and Cookies.q.x == 10 and Cookies.r[1] and Cookies.r[4]"},
        {"an array with a hash part, and a table within that holds integer keys too",
         "Cookies.q = {1, 2, [4] = 4, z = 'z', inner = {[2] = 2, w = 'w'}}",
         std::string(kRootLine) + R"(Cookies["q"] = Cookies["q"] or {}
Cookies["q"][3] = 3
Cookies["q"][5] = 5
Cookies["q"]["inner"] = Cookies["q"]["inner"] or {}
Cookies["q"]["inner"][1] = "i"
Cookies["q"]["inner"][3] = "iii"
)",
         "Cookies.q[4] == 4 and Cookies.q[5] == 5 and Cookies.q.inner[2] == 2 and Cookies.q.inner[3] == 'iii'"},
        {"tables in place of false, nothing and a text, and a new table below Cookies",
         "Cookies.q = {[2] = 'two', off = false, name = 'kept', [5] = 5}",
         std::string(kRootLine) + R"(Cookies["q"] = Cookies["q"] or {}
Cookies["q"]["off"] = Cookies["q"]["off"] or {}
Cookies["q"]["off"][1] = true
Cookies["q"]["new"] = Cookies["q"]["new"] or {}
Cookies["q"]["new"]["deeper"] = Cookies["q"]["new"]["deeper"] or {}
Cookies["q"]["new"]["deeper"][1] = 1
Cookies["q"]["name"] = Cookies["q"]["name"] or {}
Cookies["q"][1] = 1
Cookies["q"][3] = 3
Cookies["s"] = Cookies["s"] or {}
Cookies["s"]["t"] = "t"
)",
         "Cookies.q.off[1] and Cookies.q.new.deeper[1] == 1 and Cookies.q.name == 'kept' and Cookies.s.t == 't'"},
        {"values that the game cannot hold, which clear what is there, with the collector at every step",
         "Cookies.q = {[2] = 'two'} for i = 1, 16 do Cookies.q['k' .. i] = i end "
         "collectgarbage('setpause', 0) collectgarbage('setstepmul', 100000) collectgarbage()",
         std::string(kRootLine) + "Cookies[\"q\"] = Cookies[\"q\"] or {}\n" +
             [] {
                 std::string lines;
                 for (int i = 1; i <= 16; ++i) lines += fmt::format("Cookies[\"q\"][\"k{}\"] = function() end\n", i);
                 return lines + "Cookies[\"q\"][\"g\"] = function() end\nCookies[\"q\"][1] = \"one\"\n";
             }(),
         "Cookies.q.k1 == nil and Cookies.q.g == nil and Cookies.q[1] == 'one' and Cookies.q[2] == 'two'"},
        {"a finaliser that takes memory at each of the collector's steps, the last of which follows the stores",
         "Cookies.q = {x = 1, y = 2, [2] = 'two', [4] = 'four'} "
         "collectgarbage('setpause', 0) collectgarbage('setstepmul', 100000) "
         "chain = (chain or 0) + 1 local own = chain "
         "local function again() if chain == own then getmetatable(newproxy(true)).__gc = again end end "
         "again() collectgarbage()",
         std::string(kRootLine) + "Cookies[\"q\"] = Cookies[\"q\"] or {}\nCookies[\"q\"][1] = \"one\"\n",
         "Cookies.q[1] == 'one' and Cookies.q[2] == 'two'"},
    };
    for (const Case& c : cases) {
        GameRun run;
        run.Do(c.game);
        const std::string before = run.Get(kSortedDump);
        int undoneBadly = 0;
        const int growths = ReadRefusingEachGrowth(run, CookieFile::Encode(c.text), true, [&](int refusal) {
            const std::string after = run.Get(kSortedDump);
            const bool isPutBack = !log.Has("cannot be put back");
            undoneBadly += after != before || !isPutBack;
            EXPECT_EQ(after, before) << c.shape << ", refusal " << refusal;
            EXPECT_TRUE(isPutBack) << c.shape << ", refusal " << refusal;
            // A table that pairs walks without end would hold the writer too.
            if (after == before) {
                EXPECT_TRUE(WriteCookieText(run.state.get(), "q")) << c.shape << ", refusal " << refusal;
            }
            run.Do("Cookies.q, Cookies.r, Cookies.s = nil " + std::string(c.game));
        });
        EXPECT_EQ(undoneBadly, 0) << c.shape << ", of " << growths << " refusals";
        EXPECT_EQ(run.Do(fmt::format("assert({})", c.loaded)), "") << c.shape;
    }
}

TEST_F(Cookies, TextsThatShareAHashAreRefusedWithinTheBoundOfTheLoad) {
    EngineLog::SetConsoleEnabled(false);
    GameRun run;
    run.Do("Cookies.kept = {1}");
    const std::string text =
        SavedTextOfA(100'000, [](int i) { return fmt::format("[{}] = \"{}\"", i, SameHashText(i)); });
    writable.Write("cookies/a.cfg", AsText(CookieFile::Encode(text)));
    // Of the documented bound, 2 seconds and one a MiB, this grants 4 more; Lua alone would take some 40.
    const auto bound = std::chrono::seconds(6) + std::chrono::milliseconds(text.size() >> 10);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(run.cookies.ReadCookie("a", ""));
    EXPECT_LT(std::chrono::steady_clock::now() - start, bound);
    EXPECT_TRUE(log.Has("runs too long"));
    EXPECT_TRUE(writable.Has("cookies/a.cfg.failed"));
    EXPECT_EQ(run.Do("assert(Cookies.a == nil and Cookies.kept[1] == 1) Cookies.b = {'fine'}"), "");
}

TEST_F(Cookies, ATableOfMoreValuesThanLuaCompilesAtOnceLoads) {
    GameRun run;
    // Each key and text below is a constant of the saved text, more than one Lua function holds.
    run.Do("Cookies.many = {} for i = 1, 300000 do Cookies.many[i] = i % 2 == 0 or 'v' .. i end");
    const std::string check = R"(local many, n = Cookies.many, 0
        for k in pairs(many) do n = n + 1 end
        for i = 1, 300000 do assert(many[i] == (i % 2 == 0 or 'v' .. i), i) end
        assert(n == 300000))";
    ASSERT_TRUE(run.SavesAndReadsBack("many"));
    EXPECT_EQ(run.Do(check), "");
    EXPECT_EQ(log.Errors(), std::vector<std::string>());
}

TEST_F(Cookies, ASavedTableIsDataAndNothingElse) {
    EngineLog::SetConsoleEnabled(false);
    GameRun run;
    run.Do("Cookies.kept = {1}");
    const auto encoded = [](std::string_view text) { return std::string(AsText(CookieFile::Encode(text))); };
    const auto fixture = [](std::string_view name) {
        return std::string(AsText(ReadFile(TestDataPath(fmt::format("cookies/{}.cfg", name))).value()));
    };
    const std::string ran = writable / "ran";
    // Lua compiles these lines only a part at a time.
    const std::string manyLines = run.Get(R"(local lines = {'Cookies = Cookies or {}'}
        for i = 1, 300000 do lines[#lines + 1] = 'Cookies[' .. i .. '] = true' end
        return table.concat(lines, '\n') .. '\n')");
    const std::pair<std::string, const char*> files[] = {
        {encoded(fmt::format("os.execute('touch {}')", ran)), "attempt to index global 'os'"},
        {encoded(fmt::format("Cookies.n = 1 io.open('{}', 'w')", ran)), "attempt to index global 'io'"},
        {encoded("Cookies.n = 1 setmetatable(Cookies, nil)"), "attempt to call global 'setmetatable'"},
        {encoded("local s = 'x' for i = 1, 26 do s = s .. s end Cookies.n = s"),
         "more than the 16384 KiB that it may have"},
        {encoded("local t = Cookies for i = 1, 100000 do t.n = {} t = t.n end"), "tables nest too deeply"},
        {encoded("local t = {1} for i = 1, 60 do t = {t, t} end Cookies.n = t"), "reaches a table twice"},
        {encoded("Cookies.n = {[{}] = 1}"), "a key is a table"},
        {encoded(run.Get("return string.dump(function() Cookies.n = 1 end)")), "compiled"},
        {fixture("compiled_chunk"), "compiled"},
        {fixture("endless_loop"), "runs too long"},
        {encoded(manyLines + "while true do end"), "runs too long"},
        {encoded(manyLines + "\x1b" + std::string(2 << 20, 'x')), "compiled"},
    };
    for (const auto& [content, reason] : files) {
        log.Clear();
        writable.Write("cookies/a.cfg", content);
        EXPECT_FALSE(run.cookies.ReadCookie("a", "")) << reason;
        EXPECT_FALSE(writable.Has("cookies/a.cfg")) << reason;
        EXPECT_TRUE(writable.Has("cookies/a.cfg.failed")) << reason;
        EXPECT_EQ(log.Count("Read cookie failed"), 1) << reason;
        EXPECT_TRUE(log.Has(reason)) << reason;
    }
    EXPECT_FALSE(std::filesystem::exists(ran));
    EXPECT_EQ(run.Do("assert(Cookies.n == nil and Cookies.kept[1] == 1 and getmetatable(Cookies))"), "");
}

}  // namespace
}  // namespace ferro
