/*
 * Runs the built programs as child processes and judges them from outside, by exit code, output,
 * log files, saved files and peak memory. Most of the tests go through `StartSample`, which adds
 * the sample's package, a writable folder and a small headless screen to a test's own options.
 * That folder belongs to the test, so a second start finds what the first one left. A client
 * started without a number of frames runs until it gets a signal, so such a test waits for a line
 * of output first and then stops it.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

#include "core/WebGL_Confing.h"
#include "core/cookies/CookieFile.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/content/ZipArchive.h"
#include "platform/engine/render/Image.h"
#include "support/Bundles.h"
#include "support/ChildProcess.h"
#include "support/Pixels.h"
#include "support/RecordsDatabase.h"
#include "support/Sounds.h"
#include "support/TempFolder.h"
#include "support/TestData.h"
#include "update/store/SQLTools.h"

namespace ferro {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

class ProgramTest : public testing::Test {
protected:
    // The common options go in front and the test's own behind them. A test can therefore repeat
    // one, as with `--size`, and have its own value looked at.
    ChildProcess StartSample(std::vector<std::string> options) const {
        options.insert(options.begin(), {"--package", BuildPath("sample/package"), "--writable", mFolder / "writable",
                                         "--headless", "--size", "96x48"});
        return {"ferro-client", std::move(options)};
    }

    TempFolder mFolder;
};

TEST_F(ProgramTest, TheSampleStartsDrawsAndStops) {
    // Twenty frames of a millisecond are 0.02 s of play, which is why the last picture still shows
    // the closed curtain.
    ChildProcess client = StartSample({"--frames", "20", "--step", "0.001", "--screenshot", mFolder / "last.png"});
    ASSERT_EQ(client.AwaitExit(), 0) << client.Output();
    // Lua's `print` puts a tab between its arguments, hence the tab before the scene's name. The
    // expression also fixes the order of the four lines.
    EXPECT_THAT(client.Output(), ContainsRegex(": start\n.*: OnCreateUiManager\n.*: scene\tlogin\n.*: Stop\n"));

    const Image last = Image::Decode(ReadFile(mFolder / "last.png").value());
    EXPECT_EQ(last.width, 96);
    // The curtain, which has had no time to open.
    EXPECT_THAT(last.At(0, 0).ToColor(), IsColor({0.12f, 0.1f, 0.22f}));
}

// Packed as the README says, by `ferro-pack SOURCE OUT` alone: a copy of the sample's folder, and the least that
// docs/scripting.md says a game holds.
TEST_F(ProgramTest, AGamePackedWithNoOptionsStarts) {
    namespace fs = std::filesystem;
    // Before packing, `game.pak` is a folder. `ferro-pack` turns it into the package that the
    // client opens.
    const std::string scripts = "least/scriptspak/android/game.pak/lua_source/";
    mFolder.Write(scripts + "core/global.lua", "traceback = debug.traceback");
    mFolder.Write(scripts + "main.lua", R"(function start() print("the least game starts") end
function OnCreateUiManager() end
function update(seconds) end
function OnNetRecv(type, netId) end)");
    mFolder.Write("least/platform/platform.lua", "PlatformTable = { common = { is_ios_shenhe = 1 } }");
    fs::copy(BuildPath("sample/merged"), mFolder / "copy", fs::copy_options::recursive);

    // The folder's name with a line that its scripts print at the start.
    const std::pair<std::string, std::string> games[] = {{"least", "Lua (Info): the least game starts\n"},
                                                         {"copy", "Lua (Info): start\n"}};
    for (const auto& [game, started] : games) {
        ChildProcess pack("ferro-pack", {mFolder / game, mFolder / (game + "-package")});
        ASSERT_EQ(pack.AwaitExit(), 0) << pack.Output();
        // A folder for each game, so that the logs read below come from one game alone.
        const std::string writable = mFolder / (game + "-writable");
        ChildProcess client("ferro-client", {"--package", mFolder / (game + "-package"), "--writable", writable,
                                             "--headless", "--size", "96x48", "--frames", "20", "--step", "0.001"});
        ASSERT_EQ(client.AwaitExit(), 0) << client.Output();
        std::string log;
        // Looks into the log files instead of the output, so it also shows that the scripts' lines
        // get there.
        for (const fs::directory_entry& file : fs::directory_iterator(writable)) {
            if (file.path().extension() == ".log") log += AsText(ReadFile(file.path()).value());
        }
        EXPECT_THAT(log, HasSubstr(started)) << game;
        EXPECT_THAT(log, Not(HasSubstr("res_name:/assetbundle/android/shader/shaderEX.ferro3d"))) << game;
    }
}

TEST_F(ProgramTest, WithItsServerTheSampleUpdatesItselfOnce) {
    // With port 0 the system picks a free one, so test runs side by side do not collide. The
    // server prints its address, ending in `/config`, as its first line.
    ChildProcess server("ferro-sample-server", {BuildPath("sample/update"), "--port", "0"});
    ASSERT_TRUE(server.AwaitOutput("/config\n")) << server.Output();
    // Child processes inherit the environment, and that is how the clients started below learn the
    // address.
    setenv("FERRO_SAMPLE_SERVER", server.Output().substr(0, server.Output().find('\n')).c_str(), 1);

    for (const bool isFirstStart : {true, false}) {
        ChildProcess client = StartSample({});
        ASSERT_TRUE(client.AwaitOutput("These scripts have been updated.")) << client.Output();
        client.Signal(SIGTERM);
        EXPECT_EQ(client.AwaitExit(), 0);
        // Both starts show the updated scripts, but the second must find them in the writable
        // folder and skip the download state.
        EXPECT_EQ(client.Output().find("Enter State: FileDownload") != std::string::npos, isFirstStart);
        EXPECT_THAT(client.Output(), Not(HasSubstr("(Error)")));
    }
    server.Signal(SIGTERM);
    EXPECT_EQ(server.AwaitExit(), 0);
}

TEST_F(ProgramTest, APlayedGameStillStartsWhenItsScriptPackagesAreGone) {
    ChildProcess server("ferro-sample-server", {BuildPath("sample/update"), "--port", "0"});
    ASSERT_TRUE(server.AwaitOutput("/config\n")) << server.Output();
    setenv("FERRO_SAMPLE_SERVER", server.Output().substr(0, server.Output().find('\n')).c_str(), 1);
    // Run again after each loss below. A start counts as good when it shows the updated scripts,
    // stops on the signal with 0 and logs no error.
    const auto expectTheGameToStart = [&] {
        ChildProcess client = StartSample({});
        EXPECT_TRUE(client.AwaitOutput("These scripts have been updated."));
        client.Signal(SIGTERM);
        EXPECT_EQ(client.AwaitExit(), 0);
        EXPECT_THAT(client.Output(), Not(HasSubstr("(Error)")));
    };
    // Plays once undisturbed, so that there is a finished update whose files can then be taken
    // away.
    expectTheGameToStart();

    std::filesystem::remove_all(mFolder / "writable/scriptspak_source");
    expectTheGameToStart();

    // As if an update had brought a newer package of that name, whose file was then lost.
    Application::Options.writablePath = mFolder / "writable";
    WebGL_Confing::Init();
    sqlite3* db = nullptr;
    ASSERT_TRUE(OpenTestDatabase(db, "pack/rawpack/update_res.bvdb"));
    // The records now promise version 99 of a package for which no such file exists.
    EXPECT_TRUE(SQLTools::ExecuteChange(db, "INSERT INTO update_file_info(path,version,md5) VALUES(?,?,'')",
                                        {"/scriptspak/android/game.pak", 99}));
    // Closed before the next start, so that the client does not find its records in use.
    SQLTools::CloseDB(db);
    expectTheGameToStart();

    // The update's own package, which the update has to bring again.
    std::filesystem::remove(mFolder / "writable/scriptspak/android/news.pak");
    expectTheGameToStart();
    server.Signal(SIGTERM);
}

TEST_F(ProgramTest, EverySceneOfTheSamplePlaysWithoutAnError) {
    // Goes by the files in the folder, so a new scene is covered without a change here.
    for (const auto& script : std::filesystem::directory_iterator(FERRO_SAMPLE_SCENES)) {
        // The file's name without its extension is also the name by which the host's answer
        // selects the scene.
        const std::string scene = script.path().stem();
        const std::string settings =
            mFolder.Write("settings.json", R"({"host": {"answers": {"GetSampleScene": ")" + scene + "\"}}}");
        // 120 frames of 0.03 s make 3.6 s of play for a scene.
        ChildProcess client = StartSample({"--frames", "120", "--step", "0.03", "--settings", settings});
        EXPECT_EQ(client.AwaitExit(), 0) << client.Output();
        EXPECT_THAT(client.Output(), HasSubstr(": scene\t" + scene));
        EXPECT_THAT(client.Output(), Not(HasSubstr("(Error)")));
    }
}

TEST_F(ProgramTest, SignalsRunTheQuitSequence) {
    for (const int signal : {SIGTERM, SIGINT}) {
        ChildProcess client = StartSample({});
        // A signal sent before this line would meet a client that is still starting, and its
        // scripts might have nothing to stop yet.
        ASSERT_TRUE(client.AwaitOutput("startLua end")) << client.Output();
        const auto before = std::chrono::steady_clock::now();
        client.Signal(signal);
        EXPECT_EQ(client.AwaitExit(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
        // The scripts must be told before the client reports the end of its quit sequence.
        EXPECT_THAT(client.Output(), ContainsRegex(": Stop\n.*OnQuitGame_end"));
    }
}

TEST_F(ProgramTest, AMachineShortOfMemoryIsReportedToTheScriptsOnce) {
    const TempFolder package;
    std::filesystem::copy(BuildPath("sample/package"), package.Path(), std::filesystem::copy_options::recursive);
    package.Write("platform/platform.lua", "PlatformTable = {common = {is_ios_shenhe = 1}}");
    // Prints the two cache times along with the call, so the output shows whether they were
    // already cut when the scripts heard of it.
    constexpr const char* kMain = R"(
        function update() end
        OnNetRecv = update
        function OnLowMemory() print("OnLowMemory", CommonConst.TemplateFactoryCacheTime, CommonConst.ModelResCacheTime) end)";
    package.Write("scriptspak/android/game.pak",
                  AsText(WriteZip({{"lua_source/core/global.lua", ToBytes("traceback = debug.traceback")},
                                   {"lua_source/main.lua", ToBytes(kMain)}})));

    // Above what any machine has, and below.
    std::vector<std::unique_ptr<ChildProcess>> clients;
    // The value is the amount of memory below which the client reports a shortage: the first
    // client is below it from the start, the second does not get there.
    for (const char* lowMemoryMiB : {"1e12", "1"}) {
        const std::string settings = package.Write(fmt::format("settings-{}.json", lowMemoryMiB),
                                                   fmt::format(R"({{"host": {{"lowMemoryMiB": {}}}}})", lowMemoryMiB));
        // Both clients run side by side, so the wait of three seconds below serves for the two of
        // them.
        clients.push_back(std::make_unique<ChildProcess>(
            "ferro-client", std::vector<std::string>{"--package", package.Path(), "--writable", package / "writable",
                                                     "--settings", settings, "--headless", "--size", "96x48"}));
    }
    // The times are already down to 30 here, so the client cuts them before it calls the script.
    ASSERT_TRUE(clients[0]->AwaitOutput(": OnLowMemory\t30\t30\n")) << clients[0]->Output();
    ASSERT_TRUE(clients[1]->AwaitOutput("startLua end")) << clients[1]->Output();
    // Long enough for the watch to look several times more.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // Moves on by one character after a find, so the search ends once no further match is left.
    const auto count = [](const std::string& output, std::string_view text) {
        int found = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++found;
        return found;
    };
    for (size_t i = 0; i < clients.size(); ++i) {
        // The first client reports once in spite of the repeated looks, the second not at all.
        const int expected = i == 0 ? 1 : 0;
        clients[i]->Signal(SIGTERM);
        EXPECT_EQ(clients[i]->AwaitExit(), 0);
        EXPECT_EQ(count(clients[i]->Output(), ": OnLowMemory"), expected) << clients[i]->Output();
        // The client's own two warnings, each time.
        EXPECT_EQ(count(clients[i]->Output(), "Get Application.lowMemory callback"), 2 * expected);
    }
}

// Covers a folder that is no package, settings that are no JSON object, a file where a folder is
// needed, and values that are malformed or out of range.
TEST_F(ProgramTest, BadOptionsEndWithOneLine) {
    const std::vector<std::string> cases[] = {
        {"--package", mFolder.Path()},
        {"--settings", mFolder.Write("broken.json", "{")},
        {"--settings", mFolder.Write("null.json", "null")},
        {"--writable", mFolder.Write("file", "")},
        {"--size", "100"},
        {"--size", "0x5"},
        {"--variant", "watch"},
        {"--variant", "browser"},
        {"--frames", "0"},
        {"--step", "nan"},
        {"--unknown"},
    };
    for (const std::vector<std::string>& options : cases) {
        ChildProcess client = StartSample(options);
        EXPECT_EQ(client.AwaitExit(), 2) << options[0];
        // The expression has to match the whole output, so a second line, such as a usage text,
        // would fail it.
        EXPECT_THAT(client.Output(), testing::MatchesRegex("ferro-client: [^\n]+\n"));
    }
    // An unknown option is named before the missing package.
    ChildProcess bogus("ferro-client", {"--bogus"});
    EXPECT_EQ(bogus.AwaitExit(), 2);
    EXPECT_THAT(bogus.Output(), testing::MatchesRegex("ferro-client: [^\n]*--bogus[^\n]*\n"));
}

TEST_F(ProgramTest, WithoutADisplayOnlyAHeadlessRunOrAnUnseenDriverAskedForDraws) {
    // With none of these set, SDL has neither a display to find nor a driver it was told to use.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
    // As a login over ssh has it, or the display libraries complain of its absence themselves.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Copied, because the pointer from `getenv` may no longer hold once `setenv` changes the
    // variable.
    const std::optional<std::string> givenRuntime = runtime ? std::optional<std::string>(runtime) : std::nullopt;
    setenv("XDG_RUNTIME_DIR", mFolder.Path().c_str(), 1);
    // Written out in full, since `StartSample` would add `--headless`.
    const std::vector<std::string> options = {
        "--package", BuildPath("sample/package"), "--writable", mFolder / "writable", "--size", "96x48", "--frames",
        "3"};
    {
        ChildProcess client("ferro-client", options);
        // 1 says that the client could not run here, while options it cannot accept give 2.
        EXPECT_EQ(client.AwaitExit(), 1);
        EXPECT_THAT(client.Output(), testing::MatchesRegex("[^\n]*no display[^\n]*--headless[^\n]*\n"));
    }
    // Chosen by the user, the unseen window is no mistake, however the name is written.
    for (const char* asked : {"offscreen", "x11,Offscreen"}) {
        setenv("SDL_VIDEODRIVER", asked, 1);
        ChildProcess client("ferro-client", options);
        EXPECT_EQ(client.AwaitExit(), 0) << asked << ": " << client.Output();
    }
    unsetenv("SDL_VIDEODRIVER");
    // The environment belongs to the whole test process, so a later test would otherwise get a
    // folder that is already deleted.
    givenRuntime ? setenv("XDG_RUNTIME_DIR", givenRuntime->c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(ProgramTest, AHostileSavedTableIsRefusedWithinBoundedMemory) {
    namespace fs = std::filesystem;
    const fs::path package = mFolder / "package";
    fs::copy(BuildPath("sample/package"), package, fs::copy_options::recursive);
    // Takes out the sample's own scripts, so that the package added below is the one that runs.
    for (const auto& pak : fs::directory_iterator(package / "scriptspak/android")) fs::remove(pak.path());
    // Loads the saved table and prints its type and one field, so the output tells a restored
    // table from a fresh, empty one.
    constexpr std::string_view kMain = R"(
        function start()
            CookieManagerSpace.CookieManager.sharedCookieManager():CreateCookie("a", "")
            print("saved table", type(Cookies.a), Cookies.a.n)
        end
        function update() end
        function OnNetRecv() end)";
    ReplaceFile(package / "scriptspak/android/game.pak",
                WriteZip({{"lua_source/core/global.lua", ToBytes("traceback = debug.traceback")},
                          {"lua_source/main.lua", ToBytes(kMain)}}));

    int run = 0;
    // Every run gets a new writable folder that holds just the given file. The first run is the
    // good one and must keep it. From the second on the file must have been renamed with
    // `.failed`, so that the next start does not read it again.
    const auto play = [&](const std::string& content) {
        const fs::path writable = mFolder / fmt::format("writable{}", ++run);
        fs::create_directories(writable / "cookies");
        ReplaceFile(writable / "cookies/a.cfg", AsBytes(content));
        ChildProcess client("ferro-client", {"--package", package, "--writable", writable, "--headless", "--size",
                                             "96x48", "--frames", "20", "--step", "0.03"});
        EXPECT_EQ(client.AwaitExit(), 0) << client.Output();
        EXPECT_EQ(fs::exists(writable / "cookies/a.cfg"), run == 1);
        EXPECT_EQ(fs::exists(writable / "cookies/a.cfg.failed"), run != 1);
        return std::pair(client.GetPeakMemory(), client.Output());
    };
    // Sets the measure for the others: the peak memory of a run with an ordinary table.
    const auto [usual, usualOutput] = play(std::string(AsText(CookieFile::Encode("Cookies.a = {n = 1}"))));
    EXPECT_THAT(usualOutput, HasSubstr("saved table\ttable\t1\n"));
    // Makes sure that a peak was measured at all. With a zero here the comparisons below would
    // mean nothing.
    ASSERT_GT(usual, int64_t(1) << 20);

    // The first two are stored files. The third doubles one character 40 times, to 2^40 bytes. The
    // fourth builds some sixty tables that cost little by themselves, but each holds the one
    // before it twice, so writing them out as a tree would take about 2^60 steps.
    const std::string hostile[] = {
        std::string(AsText(ReadFile(TestDataPath("cookies/compiled_chunk.cfg")).value())),
        std::string(AsText(ReadFile(TestDataPath("cookies/endless_loop.cfg")).value())),
        std::string(AsText(CookieFile::Encode("local s = 'x' for i = 1, 40 do s = s .. s end"))),
        std::string(AsText(CookieFile::Encode("local t = {n = 1} for i = 1, 60 do t = {t, t} end Cookies.a = t"))),
    };
    for (const std::string& content : hostile) {
        const auto [peak, output] = play(content);
        // The script goes on with an empty table, so the type is right and the field is nil.
        EXPECT_THAT(output, HasSubstr("saved table\ttable\tnil\n"));
        const size_t failure = output.find("Read cookie failed");
        // Found once and not a second time: the failure is logged exactly once.
        EXPECT_TRUE(failure != output.npos && output.find("Read cookie failed", failure + 1) == output.npos);
        // Allows 64 MiB above the usual run, far less than the contents would take if they were
        // carried out.
        EXPECT_LT(peak - usual, int64_t(64) << 20);
    }
}

/// A triangle drawn once for each of `images`, each time with that picture; without images, once and plain. `buffers`
/// are further files of zeros that the model reads, of these sizes.
TestFiles ProbeModel(const std::vector<std::string>& images,
                     const std::vector<std::pair<std::string, size_t>>& buffers) {
    // Three positions of three floats, 36 bytes, and then three texture coordinates of two floats,
    // 24 bytes. The views in the JSON below repeat these sizes and must change with them.
    const float corners[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1};
    // Three indices are read, 6 bytes from offset 60. The fourth fills the body up to 68 bytes, a
    // multiple of four.
    const uint16_t indices[] = {0, 1, 2, 0};
    std::string body(sizeof corners + sizeof indices, '\0');
    std::memcpy(body.data(), corners, sizeof corners);
    std::memcpy(body.data() + sizeof corners, indices, sizeof indices);

    std::string primitives, materials, textures, uris, files;
    // Primitive, material, texture and image share the index `i`, so a picture named twice still
    // becomes two images of the model.
    for (size_t i = 0; i < images.size(); ++i) {
        const std::string_view comma = i ? ", " : "";
        primitives += fmt::format(
            R"({}{{"attributes": {{"POSITION": 0, "TEXCOORD_0": 1}}, "indices": 2, "material": {}}})", comma, i);
        materials += fmt::format(
            R"({}{{"name": "m{}", "pbrMetallicRoughness": {{"baseColorTexture": {{"index": {}}}}}}})", comma, i, i);
        textures += fmt::format(R"({}{{"source": {}}})", comma, i);
        uris += fmt::format(R"({}{{"uri": "{}"}})", comma, images[i]);
    }
    if (images.empty()) primitives = R"({"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2})";
    // Starts with a comma because these entries follow `body.bin`. No view refers to them: the
    // model lists them but draws nothing from them.
    for (const auto& [name, size] : buffers) files += fmt::format(R"(, {{"uri": "{}", "byteLength": {}}})", name, size);
    const std::string json = fmt::format(
        R"({{"asset": {{"version": "2.0"}}, "scene": 0, "scenes": [{{"nodes": [0]}}], "nodes": [{{"mesh": 0}}],
            "meshes": [{{"primitives": [{}]}}], "materials": [{}], "textures": [{}], "images": [{}],
            "accessors": [{{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}},
                          {{"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"}},
                          {{"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}}],
            "bufferViews": [{{"buffer": 0, "byteLength": 36}}, {{"buffer": 0, "byteOffset": 36, "byteLength": 24}},
                            {{"buffer": 0, "byteOffset": 60, "byteLength": 6}}],
            "buffers": [{{"uri": "body.bin", "byteLength": {}}}{}]}})",
        primitives, materials, textures, uris, body.size(), files);
    TestFiles model = {{"probe.gltf", json}, {"body.bin", body}};
    for (const auto& [name, size] : buffers) model.emplace_back(name, std::string(size, '\0'));
    return model;
}

// A picture of one colour packs into a small PNG however many pixels it has, so a small bundle can
// ask for much memory.
std::string ZeroPicture(int side) {
    return std::string(AsText(Image{side, side, std::vector<Color32>(size_t(side) * side)}.EncodePng()));
}

TEST_F(ProgramTest, AHostileModelBundleOrSoundIsRefusedOnceWithinBoundedMemory) {
    namespace fs = std::filesystem;
    const fs::path package = mFolder / "package";
    fs::copy(BuildPath("sample/package"), package, fs::copy_options::recursive);
    // Whatever the error, the window that shows it costs some 70 MiB for drawing its text with the software renderer.
    const std::string config(AsText(ReadFile(package / "scriptspak/engineconfig.lua").value()));
    ReplaceFile(package / "scriptspak/engineconfig.lua",
                AsBytes(ReplaceAll(config, "error_printer = 1", "error_printer = 0")));
    for (const auto& pak : fs::directory_iterator(package / "scriptspak/android")) fs::remove(pak.path());
    // The model is asked for once, but the sound in every second frame, about 120 times in 240
    // frames. A sound that cannot be loaded thus has many chances to be reported again.
    constexpr std::string_view kMain = R"(
        function start()
            local look = VisualPropertyInfo.New()
            look:setPrefabName("model/prefab/probe.ferro3d")
            ModelDataManager.GetInstance():CreateModelData(1, 3, function() print("probe shown") end, look)
        end
        local frames = 0
        function update()
            frames = frames + 1
            if frames % 2 == 0 then soundManager.GetInstance():PlaySound("probe", false, 1, -1) end
        end
        function OnNetRecv() end)";
    ReplaceFile(package / "scriptspak/android/game.pak",
                WriteZip({{"lua_source/core/global.lua", ToBytes("traceback = debug.traceback")},
                          {"lua_source/main.lua", ToBytes(kMain)}}));
    // The client goes by this list of packaged files, so the two added bundles have to be entered
    // in it.
    const fs::path list = package / "pack/rawpack/local_res.json";
    Json resources = Json::Parse(AsText(ReadFile(list).value()));
    for (const char* path :
         {"/assetbundle/android/model/prefab/probe.ferro3d", "/assetbundle/android/sound/probe.ferro3d"})
        resources.Set(path, Json::Members{{"version", 1}});
    ReplaceFile(list, AsBytes(resources.ToText()));

    // A model and a sound that load, for the usual run and as the good half of the other runs.
    TestFiles usualModel = ProbeModel({"skin.png"}, {});
    usualModel.emplace_back("skin.png", ZeroPicture(64));
    const TestFiles usualSound = {{"probe.wav", MakeTone(0.1)}};
    int run = 0;
    // Writes both bundles over those of the run before, but starts with a new writable folder, so
    // that nothing kept from an earlier run can hide an error.
    const auto play = [&](const TestFiles& model, const TestFiles& sound) {
        for (const auto& [name, files] :
             {std::pair("model/prefab/probe.ferro3d", model), {"sound/probe.ferro3d", sound}})
            ReplaceFile(package / "assetbundle/android" / name, AsBytes(MakeBundle(files, name)));
        ChildProcess client("ferro-client",
                            {"--package", package, "--writable", mFolder / fmt::format("writable{}", ++run),
                             "--headless", "--size", "96x48", "--frames", "240", "--step", "0.03"});
        EXPECT_EQ(client.AwaitExit(), 0) << client.Output();
        return std::pair(client.GetPeakMemory(), client.Output());
    };
    // The two checks after this show that the good bundles do load, so the errors further down
    // come from the changed files alone.
    const auto [usual, usualOutput] = play(usualModel, usualSound);
    EXPECT_THAT(usualOutput, HasSubstr(": probe shown\n"));
    EXPECT_THAT(usualOutput, Not(HasSubstr("(Error)")));

    // Eight images of one picture of 8192x8192; two buffers that inflate to 300 MiB; an Ogg file cut short.
    TestFiles pictures = ProbeModel(
        {"zero.png", "./zero.png", "ZERO.png", "zero.png", "zero.png", "zero.png", "zero.png", "zero.png"}, {});
    pictures.emplace_back("zero.png", ZeroPicture(8192));
    // Either buffer alone would pass: 150 MiB is 157286400 bytes. Together they make 314572800,
    // above the limit of 268435456.
    const TestFiles buffers = ProbeModel({}, {{"a.bin", size_t{150} << 20}, {"b.bin", size_t{150} << 20}});
    const TestFiles cutShort = {{"probe.ogg", std::string(AsText(ReadFile(TestDataPath("cut-short.ogg")).value()))}};
    const std::tuple<TestFiles, TestFiles, std::string> hostile[] = {
        {pictures, usualSound,
         "'probe.gltf' of the bundle 'model/prefab/probe.ferro3d': its pictures hold 67108864 pixels"},
        {buffers, usualSound, "model/prefab/probe.ferro3d: its files inflate to more than 268435456 bytes"},
        {usualModel, cutShort, "'probe.ogg' of the bundle 'sound/probe.ferro3d': not a sound file"},
    };
    for (const auto& [model, sound, reason] : hostile) {
        const auto [peak, output] = play(model, sound);
        const size_t error = output.find(reason);
        // Found, and not found again after that: the reason is given once, however often the game
        // asks for the file.
        EXPECT_TRUE(error != output.npos && output.find(reason, error + 1) == output.npos) << reason;
        EXPECT_LT(peak - usual, int64_t(64) << 20) << reason;
    }
}

TEST_F(ProgramTest, ASettingOfTheWrongKindOrOutsideItsRangeEndsWithOneLineThatNamesIt) {
    // A settings text with the complaint it must bring. Both ends of a range are tried: 4294967296
    // is one more than 32 bits hold, and 18446744073709551616 one more than 64 bits do, so a
    // number that wrapped around to 0 would go unnoticed.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"host": {"packageName": ["org", "example"]}})", "host.packageName: expected a text, found a list"},
        {R"({"keys": {"script_seed": 7}})", "keys.script_seed: expected a text, found a number"},
        {R"({"keys": [7]})", "keys: expected an object, found a list"},
        // Read before the first frame, outside any component.
        {R"({"host": {"lowMemoryMiB": [512]}})", "host.lowMemoryMiB: expected a number, found a list"},
        {R"({"host": {"lowMemoryMiB": "lots"}})", "host.lowMemoryMiB: expected a number, found a text"},
        // Outside its range: the number is not shown, since it may be a key.
        {R"({"keys": {"cookie_seed": -1}})", "keys.cookie_seed: expected a whole number from 0 to 4294967295"},
        {R"({"keys": {"cookie_seed": 1.5}})", "keys.cookie_seed: expected a whole number from 0 to 4294967295"},
        {R"({"keys": {"cookie_seed": 1e300}})", "keys.cookie_seed: expected a whole number from 0 to 4294967295"},
        {R"({"keys": {"cookie_seed": 18446744073709551616}})",
         "keys.cookie_seed: expected a whole number from 0 to 4294967295"},
        {R"({"keys": {"text_offset": 4294967296}})",
         "keys.text_offset: expected a whole number from -2147483648 to 2147483647"},
        {R"({"host": {"lowMemoryMiB": -1}})", "host.lowMemoryMiB: expected a number of at least 0"},
    };
    for (const auto& [content, complaint] : cases) {
        const std::string settings = mFolder.Write("settings.json", content);
        // The number of frames makes the client end by itself, should it accept the setting after
        // all.
        ChildProcess client = StartSample({"--settings", settings, "--frames", "30"});
        EXPECT_EQ(client.AwaitExit(), 2) << content;
        const std::string& output = client.Output();
        // The search starts before the final line break and so finds the one that ends the line
        // before. With a single line there is none, and `npos + 1` wraps to 0, the start of the
        // output. Very short output is caught first, since `size() - 2` would wrap.
        const size_t lastLine = output.size() < 2 ? 0 : output.rfind('\n', output.size() - 2) + 1;
        // Compares the last line alone, as the client may have logged other lines before it
        // reached the setting.
        EXPECT_EQ(output.substr(lastLine), fmt::format("ferro-client: {}: {}\n", settings, complaint));
        // The log file that players upload says why, also when the client ends before its first frame.
        std::string logs;
        for (const auto& file : std::filesystem::directory_iterator(mFolder / "writable")) {
            if (file.path().extension() == ".log") logs += AsText(ReadFile(file.path()).value());
        }
        EXPECT_NE(logs.find(complaint), logs.npos) << content;
    }
}

}  // namespace
}  // namespace ferro
