/*
 * Exercises the Lua script host end to end: small Lua modules are zipped into packages in
 * temporary folders, the loader is pointed at them, and results are read back as strings through
 * Lua itself or looked up in the captured log. Tests on the fixture drive the loader in the order
 * Init, ReloadPak and, where the global scripts matter, Start. Loader, script manager and browser
 * settings are reached as singletons or statics, so a test's setup acts on process-wide objects.
 * The tests near the end work without the fixture and renew the script state themselves, to check
 * what must not survive from one state to the next.
 */
#include <gmock/gmock.h>

#include "core/ClientInfo.h"
#include "core/LuaLoader.h"
#include "core/LuaScriptMgr.h"
#include "core/LuaStatic.h"
#include "core/Paths.h"
#include "core/cookies/CookieManager.h"
#include "platform/binding/Class.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/content/ZipArchive.h"
#include "platform/host/PackagedFiles.h"
#include "support/ClientFolders.h"
#include "support/CoreState.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

using namespace testing;
using Modules = std::vector<std::pair<std::string, std::string>>;

// The braces in the stack text are deliberate: if host code passed Lua text on as a format string,
// {0} would be replaced or rejected, and the log checks for the literal text would fail.
const Modules kGlobal = {{"core/global.lua", "function traceback() return '<stack {0}>' end"}};

// Entries get the prefix lua_source/, so config.lua is stored, and later reported by
// ScriptPaths::LuaPath, as lua_source/config.lua.
Bytes Package(const Modules& modules, const std::string& seed = "") {
    std::vector<ZipFile> files;
    for (const auto& [name, source] : modules) files.push_back({"lua_source/" + name, ToBytes(source)});
    return WriteZip(files, seed);
}

void Put(const TempFolder& root, const std::string& name, const Modules& modules, const std::string& seed = "") {
    root.Write("scriptspak/android/" + name, AsText(Package(modules, seed)));
}

// Wrapping the expression in tostring keeps only its first value, so pcall's error message is
// dropped and a nil arrives as "nil". "failed" means that the chunk itself did not compile or run.
std::string Evaluate(const std::string& expression) {
    const auto results = LuaScriptMgr::DoString("return tostring(" + expression + ")");
    return results ? results->at(0).ToString() : "failed";
}

/// The default seed of script packages, while this lives; the settings are empty again after it.
struct DefaultSeed {
    // The doubled braces are fmt escapes for single ones. The seed goes into the JSON text
    // unescaped, so it must hold no quote or backslash.
    explicit DefaultSeed(std::string_view seed) {
        Settings::Replace(Json::Parse(fmt::format(R"({{"keys": {{"script_seed": "{}"}}}})", seed)));
    }
    ~DefaultSeed() { Settings::Replace(Json::Parse("{}")); }
};

// Both hooks belong to the singleton loader, and the listing hook captures this fixture, so it may
// be called only while the fixture lives.
struct ScriptHost : Test, ClientFolders {
    ScriptHost() {
        LuaLoader::GetHooks().getPakFiles = [this](const std::string& folder) {
            return PackagedFiles(package.Path()).List(folder, ".pak");
        };
        // This resolver prefers the writable copy of a path to the shipped one, which is how a
        // downloaded package replaces a shipped one of the same name. Some tests put their own
        // resolver in its place.
        LuaLoader::GetHooks().getFilePathWithVersion = Paths::GetReadablePath;
    }

    // Packages are written before Init and parsed by ReloadPak before Start. A failed ASSERT_TRUE
    // returns from Boot alone, not from the calling test, which would then go on without Start
    // having run.
    void Boot(const Modules& modules = {{"unused.lua", ""}}) {
        Put(package, "core.pak", kGlobal);
        Put(package, "game.pak", modules);
        loader.Init();
        ASSERT_TRUE(loader.ReloadPak());
        loader.Start();
    }

    LuaLoader& loader = LuaLoader::GetInstance();
    LogCapture log;
};

TEST_F(ScriptHost, ModulesRunOnceUntilAReload) {
    {
        Boot({{"main.lua", "runs = (runs or 0) + 1"},
              {"ui/login.lua", "loads = (loads or 0) + 1"},
              {"reload.lua", "require 'ui.login'"}});
        EXPECT_TRUE(LuaScriptMgr::DoFile("main.lua"));
        EXPECT_FALSE(LuaScriptMgr::DoFile("main.lua"));
        // DoFile remembers names as they are spelled: "main" counts as a file not yet run although
        // "main.lua" has run, so runs becomes 2. The refused second call returns false without
        // logging an error.
        EXPECT_TRUE(LuaScriptMgr::DoFile("main"));
        // The two dotted requires share one load, while the slashed spelling with its extension is
        // a module of its own, so loads also ends at 2.
        LuaScriptMgr::DoString("require 'ui.login'; require 'ui.login'; require 'ui/login.lua'");
        EXPECT_EQ(Evaluate("runs .. loads"), "22");

        // The argument has no effect here. The reload runs reload.lua, whose require loads
        // ui.login afresh (loads becomes 3), and it clears the record of files run, so main.lua
        // may run again (runs becomes 3).
        LuaScriptMgr::ReloadFile("ignored");
        EXPECT_TRUE(LuaScriptMgr::DoFile("main.lua"));
        EXPECT_EQ(Evaluate("runs .. loads"), "33");
        EXPECT_EQ(LuaStatic::LoadLuaCount, 3);
        EXPECT_THAT(log.Errors(), IsEmpty());
    }
}

TEST_F(ScriptHost, FailuresAreLoggedAndReachNoCaller) {
    {
        Boot({{"broken.lua", "return return"}, {"main.lua", "function fail() return nil + 1 end fail()"}});
        EXPECT_EQ(Evaluate("pcall(require, 'absent') or pcall(require, 'broken')"), "false");
        EXPECT_FALSE(LuaScriptMgr::DoFile("gone"));
        // main.lua defines fail before calling it, so the global outlives the failed file and the
        // next line can make it raise again from the C++ side.
        EXPECT_FALSE(LuaScriptMgr::DoFile("main"));
        EXPECT_EQ(LuaScriptMgr::InvokeLuaFunction<int>("fail"), std::nullopt);
        LuaScriptMgr::CallLuaFunction("no.such", 1);
        for (const char* line :
             {"lua error\n loader absent.lua lua file faild", "file broken.lua failed", "Load lua file failed: gone",
              "Lua (Error): [string \"main.lua\"]:1:", "Engine (Error): Error [string", "Lua stack trace: <stack {0}>",
              "(Warn): Lua function no.such not exists"}) {
            EXPECT_TRUE(log.Has(line)) << line;
        }
        // Calling a missing function merely warns, but registering one as the frame function
        // throws. The stack check after it shows that none of these failures leaves a value behind
        // on the Lua stack.
        EXPECT_THROW(LuaScriptMgr::SetLuaUpdateFun("no.such"), LuaScriptException);
        EXPECT_EQ(lua_gettop(LuaScriptMgr::GetState()), 0);
    }
}

TEST_F(ScriptHost, PrintAndErrorWriteToTheLog) {
    {
        // Parsed after the core package, so this one answers.
        Boot(
            {{"core/global.lua", "function traceback() return stack() end function stack() return '<stack {0}>' end"}});
        // The host's error logs its arguments joined by tabs and returns instead of raising, so
        // the chunk runs to its end and DoString succeeds. The first print is heard because
        // ConfigTable is still missing, which is warned about once; an existing table without
        // open_lua_print mutes the second.
        EXPECT_TRUE(LuaScriptMgr::DoString(R"(
            print(1, nil, true)
            ConfigTable = {}
            print('muted')
            ConfigTable.open_lua_print = 1
            print('heard')
            error('oops', 2)
            assert(not pcall(print, setmetatable({}, {__tostring = function() return {} end})))
            traceback = nil
            error('kept')
            function stack() error('inner') return nil + 1 end
            error('outer'))"));
        EXPECT_TRUE(log.Has("Lua (Info): 1\tnil\ttrue") && log.Has("heard"));
        EXPECT_FALSE(log.Has("muted"));
        EXPECT_EQ(log.Count("Lua table ConfigTable not exists"), 1);
        EXPECT_TRUE(log.Has("Lua (Error): oops\t2<stack {0}>\n Lua stack trace: <stack {0}>"));
        // Clearing the global traceback changes nothing, since the host still holds the function
        // it took earlier. That function looks up stack by name on each call, so redefining stack
        // does reach it.
        EXPECT_TRUE(log.Has("Lua (Error): kept<stack {0}>"));
        EXPECT_FALSE(log.Has("Lua function traceback not exists"));
        EXPECT_TRUE(log.Has("Lua (Error): outer\n"));
        // Here the stack function itself calls error and then fails. The nested message is logged
        // once rather than recursing, and the outer one is still written, just without stack text.
        EXPECT_EQ(log.Count("Lua (Error): inner"), 1);
    }
}

TEST_F(ScriptHost, DofileReadsPlainFiles) {
    package.Write("misc/pair.lua", "return 1, 2");
    writable.Write("misc/broken.lua", "return return");
    // The extension may be left out, and both return values come through. An absent file yields no
    // values at all, not even nil, whereas one that does not compile raises an error that pcall
    // can catch.
    EXPECT_EQ(Evaluate("select(2, dofile('misc/pair'))"), "2");
    EXPECT_EQ(Evaluate("select('#', dofile('misc/absent'))"), "0");
    EXPECT_EQ(Evaluate("pcall(dofile, 'misc/broken.lua')"), "false");
}

TEST_F(ScriptHost, NamesFollowTheGlobalsButTheFrameFunctionStaysAsTaken) {
    LuaScriptMgr::DoString("sum = '' function update(dt) sum = sum .. dt .. ' ' end a = {b = {}}");
    LuaScriptMgr::SetLuaUpdateFun("update");
    // A missing table on the way to the name is logged as an error, so x.b.c and a.x.c give one
    // each. A missing last part (a.b.c) or a value that is no function (a) is just a quiet false.
    for (const char* path : {"x.b.c", "a.x.c", "a.b.c", "a"}) EXPECT_FALSE(LuaScriptMgr::IsFuncExists(path));
    EXPECT_THAT(log.Errors(),
                ElementsAre(HasSubstr("Push lua table x failed"), HasSubstr("Push lua table a.x failed")));
    // The frame function was taken when it was set, so clearing the global does not stop it.
    // InvokeLuaFunction resolves its path on each call and therefore finds the new a.b.c.
    LuaScriptMgr::DoString("update = nil a = {b = {c = string.rep}}");
    EXPECT_EQ(LuaScriptMgr::InvokeLuaFunction<std::string>("a.b.c", "ab", 2), "abab");

    RunFrameOf(0.25);
    // Five updates of 0.25 arrive as 0.5, 0.5 and 0.25, which add up to the full 1.25: time held
    // back by the interval is handed on with the next call. Zero and negative intervals do not
    // stop the calls.
    for (const int interval : {2, 2, 2, 0, -3}) {
        LuaScriptMgr::SetUpdateInterval(interval);
        LuaScriptMgr::Update();
    }
    EXPECT_EQ(Evaluate("sum"), "0.5 0.5 0.25 ");
    EXPECT_EQ(lua_gettop(LuaScriptMgr::GetState()), 0);
}

TEST_F(ScriptHost, StackHelpersReadArgumentsAndNameTheirFunction) {
    struct Probe {};
    LuaState& lua = LuaScriptMgr::GetInstance().lua;
    lua.BeginModule();
    Class<Probe>(lua, "Probe").RawFunction("Text", [](lua_State* L) {
        LuaScriptMgr::CheckArgsCount(L, 1);
        LuaScriptMgr::Push(L, LuaScriptMgr::GetLuaString(L, 1));
        return 1;
    });
    lua.EndModule();
    // Booleans come out capitalised and numbers without a needless fraction. The table's text is
    // cut to five characters because the rest varies from run to run.
    EXPECT_EQ(Evaluate("Probe.Text(true) .. Probe.Text(1.5) .. Probe.Text(1) .. Probe.Text({}):sub(1, 5)"),
              "True1.51table");
    // A wrong argument count is logged under the registered class and function name, but the
    // function still runs on and returns its value. Outside any call there is no function to name,
    // hence the empty text below.
    EXPECT_EQ(Evaluate("Probe.Text(nil, 2)"), "nil");
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("no overload for method 'Probe.Text' takes '2' arguments")));
    EXPECT_EQ(LuaScriptMgr::GetErrorFunc(), "");
}

TEST_F(ScriptHost, DownloadedPackagesFollowTheShippedOnes) {
    Put(package, "b.pak", {{"b.lua", "return 'shipped'"}, {"both.lua", "return 'b'"}});
    loader.Init();
    // Init alone parses nothing; module paths are known only after ReloadPak.
    EXPECT_EQ(ScriptPaths::LuaPath("b"), "");
    Put(writable, "b.pak", {{"b.lua", "return 'updated'"}, {"both.lua", "return 'b'"}});
    // The later package wins for a module found in both. The updated b.pak keeps its place in the
    // shipped list, so the purely downloaded a.pak is parsed after it and answers for both.lua,
    // although its name sorts first.
    Put(writable, "a.pak", {{"both.lua", "return 'a'"}});
    Put(writable, "config.pak", {{"config.lua", "return 1"}});
    ClientInfo::LoginMode = 6;
    EXPECT_TRUE(loader.ReloadPak());
    EXPECT_EQ(Evaluate("require 'b' .. require 'both'"), "updateda");
    EXPECT_EQ(ScriptPaths::LuaPath("config"), "");

    ClientInfo::LoginMode = 0;
    writable.Write("scriptspak/android/d.pak", "no package");
    Put(writable, "e.pak", {{"e.lua", "return 1"}});
    // The reload stops at the unreadable d.pak: config.pak, parsed before it, is known, while
    // e.pak, next in order, is never reached. The config module was left out under the earlier
    // login mode.
    EXPECT_FALSE(loader.ReloadPak());
    EXPECT_TRUE(log.Has("/scriptspak/android/d.pak Reaad Failed !!\n"));
    EXPECT_EQ(ScriptPaths::LuaPath("config"), "lua_source/config.lua");
    EXPECT_EQ(ScriptPaths::LuaPath("e.lua"), "");
}

// As a second start in one process finds them: the shipped packages and their key file are others now.
TEST_F(ScriptHost, ASecondStartTakesThePackagesAndTheSeedAnew) {
    Put(package, "old.pak", {{"old.lua", "return 'old'"}}, "sesame");
    package.Write("misc/key", "sesame");
    Paths::lua_key_path = "misc/key";
    loader.Init();
    std::filesystem::remove(package / "scriptspak/android/old.pak");
    std::filesystem::remove(package / "misc/key");
    const DefaultSeed seed("default");
    Put(package, "new.pak", {{"new.lua", "return 'new'"}}, "default");
    // The second Init must drop both the old package list and the seed from the removed key file.
    // With the key file gone the default seed applies, and new.pak was written with that one.
    loader.Init();
    EXPECT_TRUE(loader.ReloadPak());
    EXPECT_EQ(ScriptPaths::LuaPath("new") + ScriptPaths::LuaPath("old"), "lua_source/new.lua");
}

TEST_F(ScriptHost, APackageIsAlsoSoughtUnderItsGbkPath) {
    Put(package, "core.pak", {{"a.lua", "return 'wrong'"}});
    writable.Write("\xD6\xD0/core.pak", AsText(Package({{"a.lua", "return 'found'"}})));
    // No file exists at the path this hook returns; the package lies only in the folder written
    // with raw bytes above. "found" therefore shows that the loader tried the GBK spelling as
    // well, and "wrong" would mean it had read the shipped package.
    LuaLoader::GetHooks().getFilePathWithVersion = [this](const std::string&) { return writable / "中/core.pak"; };
    loader.Init();
    EXPECT_TRUE(loader.ReloadPak());
    EXPECT_EQ(Evaluate("require 'a'"), "found");
}

TEST_F(ScriptHost, ExportingOneFileOverwritesNothing) {
    package.Write("new.pak", "shipped");
    package.Write("old.pak", "shipped");
    writable.Write("old.pak", "downloaded");
    // A source that does not exist also counts as success, and no file is created for it. An
    // existing writable copy keeps its content.
    for (const char* path : {"new.pak", "old.pak", "absent.pak"}) EXPECT_TRUE(loader.ExportLuaPak(path));
    EXPECT_EQ(writable.Read("new.pak") + " " + writable.Read("old.pak"), "shipped downloaded");
    EXPECT_FALSE(writable.Has("absent.pak"));
}

TEST_F(ScriptHost, AShippedPackageWhoseCopyIsLostOrDamagedIsExportedAgainOrReadFromThePackage) {
    // Where the resource service sends a shipped package: to its copy in the writable area.
    LuaLoader::GetHooks().getFilePathWithVersion = [this](const std::string& path) {
        // Maps /scriptspak/android/game.pak to scriptspak_source/android/game.pak in the writable
        // area; substr drops the leading slash to make the path relative.
        return writable / ReplaceAll(path.substr(1), "scriptspak", "scriptspak_source");
    };
    bool canExport = true;
    // Captures canExport by reference, so each case below can make the export fail without
    // installing a new hook.
    LuaLoader::GetHooks().exportResourceFile = [&](const std::string& source, const std::string& destination,
                                                   bool overwrite) {
        return canExport && PackagedFiles(package.Path()).Export(source, destination, overwrite);
    };
    Put(package, "game.pak", {{"main.lua", "return 'shipped'"}});
    loader.Init();
    ASSERT_TRUE(loader.ExportLuaPak());

    const std::string copy = "scriptspak_source/android/game.pak";
    const std::string whole = package.Read("scriptspak/android/game.pak");
    struct Case {
        const char* what;
        std::string content;  ///< Of the copy; none when it is gone.
        bool canExport;
    };
    // Empty content stands for a deleted copy, so the emptied file is written as a single blank
    // instead. A half-length archive is present but cannot be opened as a zip.
    for (const Case& each : {Case{"lost", "", true}, Case{"cut off", whole.substr(0, whole.size() / 2), true},
                             Case{"emptied", " ", true}, Case{"lost, on a full disk", "", false}}) {
        SCOPED_TRACE(each.what);
        std::filesystem::remove(writable / copy);
        if (!each.content.empty()) writable.Write(copy, each.content);
        canExport = each.canExport;
        log.Clear();

        EXPECT_TRUE(loader.ReloadPak());
        const std::optional<Bytes> main = loader.GetFileBuff("lua_source/main.lua");
        EXPECT_EQ(main ? AsText(*main) : "missing", "return 'shipped'");
        // A successful export restores the copy byte for byte. On the full disk the copy stays
        // missing, yet main.lua was still read, straight from the shipped package, and the notice
        // appears once in either case.
        EXPECT_EQ(writable.Read(copy), each.canExport ? whole : each.content);
        EXPECT_THAT(log.Errors(), IsEmpty());
        EXPECT_EQ(log.Count("is exported again"), 1);
    }
}

TEST_F(ScriptHost, TheKeyFileIsTheSeed) {
    // The line break is part of the seed: the key file's content is used untrimmed, so trimming it
    // would make this package unreadable. The seed must also never show up in the log.
    Put(package, "core.pak", kGlobal, "sesame\n");
    package.Write("misc/key", "sesame\n");
    Paths::lua_key_path = "misc/key";
    loader.Init();
    EXPECT_TRUE(loader.ReloadPak());
    EXPECT_NO_THROW(loader.Start());
    EXPECT_FALSE(log.Has("sesame"));
}

TEST_F(ScriptHost, TheBrowserVariantParsesWhatWasFetched) {
    WebGL_Confing::IsWebglRuntime = true;
    WebGL_Confing::getFetchedFile = [](const std::string& path) {
        // Each fetched package holds a module that returns its own path, so the answer of require
        // tells which package was parsed last.
        return Package({{"from.lua", "return '" + path + "'"}});
    };
    LuaScriptMgr::DoString("ConfigTable = {LuaPakPathModule = {pakName = 'a.pak//b.pak'}}");
    WebGL_Confing::InitLuaPakPath();
    // Splitting 'a.pak//b.pak' at each slash gives an empty middle name, which is kept and becomes
    // the bare folder path.
    EXPECT_THAT(WebGL_Confing::LuaPakList, ElementsAre(EndsWith("/a.pak"), "/scriptspak/android/", EndsWith("/b.pak")));
    loader.Init();
    EXPECT_TRUE(loader.ReloadPak());
    EXPECT_EQ(Evaluate("require 'from'"), "/scriptspak/android/b.pak");
}

TEST_F(ScriptHost, TheBrowserVariantTakesABuiltInKeyFileAndElseKeepsTheDefaultSeed) {
    WebGL_Confing::IsWebglRuntime = true;
    WebGL_Confing::LuaPakList = {"/core.pak"};
    PackagedFiles::builtInFolder = package.Path();
    Paths::lua_key_path = "misc/key";
    const DefaultSeed seed("default");
    // Hands out the core package written with the given seed and starts the loader anew, so that
    // the key file is looked for again. The inner lambda copies the seed because it stays
    // installed after this call returns.
    const auto opens = [&](const std::string& seed) {
        WebGL_Confing::getFetchedFile = [seed](const std::string&) { return Package(kGlobal, seed); };
        loader.Init();
        return loader.ReloadPak();
    };
    EXPECT_TRUE(opens("default"));
    package.Write("misc/key", "sesame");
    EXPECT_TRUE(opens("sesame"));
}

TEST(ClientInfo, ReadersDifferInWhatAnAbsentValueDoes) {
    const LogCapture log;
    LuaScriptMgr::DoString("ConfigTable = {A = {half = 2.5, text = ' 7', on = true, zero = 0, bad = {}}}");
    const struct {
        const char* key;
        int number;
        bool flag;
        double real;
        const char* text;
        int warnings;
    } cases[] = {
        {"A.half", 2, false, 2.5, "2.5", 0}, {"A.text", 7, false, 7, " 7", 0},  {"A.on", 1, true, 1, "True", 0},
        {"A.zero", 9, false, 0, "0", 0},     {"absent", 9, false, 0, "old", 1}, {"A.bad", 9, true, 9, "old", 4},
        {"B.x", 9, true, 9, "old", 4},
    };
    for (const auto& expected : cases) {
        int number = 9;
        bool flag = true;
        double real = 9;
        std::string text = "old";
        const int before = log.Count("Read Config Error");
        ClientInfo::ReadConfigNumber(expected.key, number);
        ClientInfo::ReadConfigBool(expected.key, flag);
        ClientInfo::ReadConfigDouble(expected.key, real);
        ClientInfo::ReadConfigString(expected.key, text);
        EXPECT_THAT(std::tuple(number, flag, real, text, log.Count("Read Config Error") - before),
                    FieldsAre(expected.number, expected.flag, expected.real, expected.text, expected.warnings))
            << expected.key;
    }
}

TEST(ScriptHostShutdown, TheNextUseStartsAFreshStateAndOldReferencesGoEmpty) {
    LuaScriptMgr::DoString("left = 'over' function update() ran = true end");
    LuaScriptMgr::SetLuaUpdateFun("update");
    LuaScriptMgr::SetLuaPath([](std::string_view name) { return "old/" + std::string(name); });
    // Kept across the renewals on purpose: a reference into an ended state must yield an empty
    // result when invoked, and must still be destroyed without harm at the end of the test.
    const LuaFunction held = LuaScriptMgr::GetLuaFunction("update");

    // Renewing twice in a row checks that a state in which nothing has run yet can be ended too.
    test::RenewScriptState();
    test::RenewScriptState();
    EXPECT_EQ(Evaluate("left"), "nil");
    EXPECT_FALSE(held.Invoke<bool>());
    LuaScriptMgr::Update();
    EXPECT_EQ(Evaluate("ran"), "nil");
    // A new start may give its own module paths, which a lingering one would hide.
    LuaScriptMgr::SetLuaPath([](std::string_view name) { return "new/" + std::string(name); });
    std::string asked;
    // The getter records the path it is asked for and returns no content, so the mapping of module
    // names can be checked without a real file.
    LuaScriptMgr::SetLuaGetBuf([&asked](std::string_view path) {
        asked = path;
        return std::optional<Bytes>();
    });
    LuaScriptMgr::Loader("main.lua");
    EXPECT_EQ(asked, "new/main.lua");
    test::RenewScriptState();
}

// The saved tables belong to the state that the scripts run in; a manager of an ended state would write into it.
TEST(ScriptHostShutdown, TheSavedTablesOfANewStateAreItsOwn) {
    const ClientFolders folders;
    EXPECT_TRUE(CookieManager::sharedCookieManager().CreateCookie("common", ""));
    // Set on the table of the first state only. After the renewal Cookies is gone until
    // CreateCookie builds it again, and the new common table must not carry this volume.
    LuaScriptMgr::DoString("Cookies.common.volume = 0.5");

    test::RenewScriptState();
    EXPECT_EQ(Evaluate("type(Cookies)"), "nil");
    EXPECT_TRUE(CookieManager::sharedCookieManager().CreateCookie("common", ""));
    EXPECT_EQ(Evaluate("type(Cookies.common) .. ' ' .. tostring(Cookies.common.volume)"), "table nil");
    test::RenewScriptState();
}

}  // namespace
}  // namespace ferro
