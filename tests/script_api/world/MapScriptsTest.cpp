/*
 * Builds small maps as bundles in a temporary package, moves between them from Lua and checks the
 * objects, pixels, navigation grids, callbacks and log. There are two ways to change the map: the
 * stepwise switch, started by `go` with a list of step numbers, and the older `ChangeScene`, which
 * reports its stages and is ended with the message `loadingEnd`. `note` makes callbacks that
 * append to the Lua table `calls`, and `Calls` reads and empties it. Most tests use `Play`, which
 * runs a script, lets frames pass and returns what was called back.
 */
#include "assets/batch/BatchManager.h"
#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "core/Paths.h"
#include "platform/engine/scene/Scene.h"
#include "script_api/ScriptApiTest.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"
#include "support/HttpServer.h"
#include "support/NavigationFile.h"
#include "support/Pixels.h"
#include "update/ResService.h"
#include "world/switch/TerrainHelper.h"
#include "writers/PlacementStream.h"

namespace ferro {
namespace {

using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

constexpr Color kYellow{1, 1, 0};

// Encodes an image one pixel high, with a pixel for each colour. The string holds binary data and
// may contain zero bytes.
std::string Png(std::initializer_list<Color> row) {
    Image image{static_cast<int>(row.size()), 1};
    for (const Color color : row) image.pixels.push_back(Color32::From(color));
    return std::string(AsText(image.EncodePng()));
}

// A square of side 16 on the ground, as `quad`.
const std::pair<std::string, std::string> kQuad = {"quad.gltf", R"({"asset": {"version": "2.0"}, "nodes": [{"mesh": 0}],
    "meshes": [{"name": "quad", "primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2}]}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
                  {"bufferView": 0, "byteOffset": 48, "componentType": 5126, "count": 4, "type": "VEC2"},
                  {"bufferView": 0, "byteOffset": 80, "componentType": 5121, "count": 6, "type": "SCALAR"}],
    "bufferViews": [{"buffer": 0, "byteLength": 86}], "buffers": [{"uri": "quad.bin", "byteLength": 86}]})"};

// The layout must match the offsets in `kQuad`: four positions of 12 bytes fill 0 to 47, four
// texture coordinates of 8 bytes fill 48 to 79, and six index bytes start at 80, 86 in all. The
// index text begins with a zero byte, so its length is passed explicitly.
std::pair<std::string, std::string> QuadBuffer() {
    const float numbers[] = {8, 0, -8, -8, 0, -8, -8, 0, 8, 8, 0, 8, 0, 1, 1, 1, 1, 0, 0, 0};
    return {"quad.bin",
            std::string(reinterpret_cast<const char*>(numbers), sizeof numbers) + std::string("\0\1\2\0\2\3", 6)};
}

class MapScripts : public ScriptApiTest {
protected:
    MapScripts() {
        CommonConst::WaterLayer = 4;
        // In the ground rows `#` is a blocked cell and a digit the number of its area. In town
        // cells 0 and 1 are free, with cell 1 in area 2, and cell 2 is blocked; in cave it is cell
        // 0 that is blocked.
        AddMap("town", 2, kGreen, "12#");
        AddMap("cave", 2, kRed, "#..");
        package.AddBundle(
            "2dmap/Component/well.ferro3d",
            {{"well.template.json",
              R"({"components": [{"type": "MeshFilter", "mesh": "quad"}, {"type": "MeshRenderer", "materials": ["stone"]}]})"},
             {"stone.material.json",
              R"({"shader": "Engine/Transparent", "queue": 2000, "colors": {"_Color": "#FFFF00"}})"},
             kQuad,
             QuadBuffer()});
        // A callback from `note` records its name alone when it is called without a value, and
        // "name:value" otherwise. `go` uses steps 1, 2, 4, 6, 8 and 9 unless it is given a mask.
        Run(R"(terrain, switch, calls = TerrainHelper.GetInstance(), SceneLoadHelper.Instance, {}
               function note(name) return function(...) calls[#calls + 1] = name .. (... ~= nil and ":" .. tostring(...) or "") end end
               function go(map, mask)
                   switch.CurrentSceneData, switch.CurrentSceneComponent = map, map
                   switch:SwitchScene(map, mask or {1, 2, 4, 6, 8, 9}, note(map))
               end
               function states(...)
                   local list = {}
                   for i, step in ipairs{...} do list[i] = switch:GetTaskStateByIndex(step) end
                   return unpack(list)
               end)");
    }

    // One row of tiles, 16 apart from x = 0. The first has a mask over its left half, and two wells stand on that one.
    void AddMap(const std::string& name, int tileCount, Color color, const std::string& ground) {
        std::string tiles;
        for (int i = 0; i < tileCount; ++i) {
            // The renderers start disabled and each picture sits in a bundle of its own, so a tile
            // becomes visible only when it has been loaded.
            tiles += fmt::format(
                R"({}{{"name": "{}_0", "position": [{}, 0, 0], "components": [{{"type": "MeshRenderer", "enabled": false}}]}})",
                i ? "," : "", i, i * 16);
            package.AddBundle(fmt::format("2dmap/{0}/{0}_{1}_0.ferro3d", name, i),
                              {{fmt::format("{}_{}_0.png", name, i), Png({color})}});
        }
        const std::string root =
            R"({"children": [{"name": "component"}, {"name": "res", "children": [)" + tiles + R"(]},
            {"name": "mask", "children": [{"name": "0_0", "components": [{"type": "MeshFilter", "mesh": "quad"},
                                                                         {"type": "MeshRenderer", "enabled": false, "materials": ["mask"]}]}]}]})";
        package.AddBundle("2dmap/" + name + ".ferro3d", {{name + ".template.json", root},
                                                         {"mask.material.json", R"({"shader": "B/Scene/TileMask"})"},
                                                         kQuad,
                                                         QuadBuffer()});
        package.AddBundle(fmt::format("2dmap/{0}/{0}_mask_0_0.ferro3d", name),
                          {{name + "_mask_0_0.png", Png({Color::White(), Color::Clear()})}});
        package.AddBundle("2dmap/" + name + "Data.ferro3d",
                          {{name + ".bytes", std::string(AsText(PackNavigationFile(MakeNavigationBody({ground}))))}});
        package.AddBundle("2dmap/" + name + "Component.ferro3d",
                          {{"component_info.bytes", WritePlacementList({{"well", {-6, -50, 0}, {}, Vector3(0.25f)},
                                                                        {"well", {6, -50, 0}, {}, Vector3(0.25f)}})}});
    }

    // Emptying the table means that each call returns only what has come in since the last one.
    std::string Calls() { return Run("local all = table.concat(calls, ' ') calls = {} return all"); }

    // Runs a script, lets its loads finish and answers what was called back.
    std::string Play(std::string_view script) {
        Run(script);
        RunFrames(20);
        return Calls();
    }

    // From above, with the map's x = 0 at the screen's centre.
    static void AddCamera() {
        // Entering a map destroys the objects of the scene before it, so the camera has to be
        // marked to outlive that.
        const Handle<Camera> camera = AddTestCamera(96, 32);
        camera->GetTransform().SetLocalPose({0, 10, 0}, FromEuler({90, 0, 0}), Vector3(1));
        camera->GetGameObject().KeepAcrossScenes();
    }

    // 48 is half the width of 96, so x = 0 is the middle column.
    static Color ColorAt(int x) { return ScreenPixel(48 + x, 16); }

    BundlePackage package;
};

TEST_F(MapScripts, ASwitchBringsAMapWithEverythingOnIt) {
    AddCamera();
    package.AddBundle("2dmap/Background/sea_bg.ferro3d", {{"sea.png", Png({kBlue})}});
    // An ordinary object of the old scene; the switch must destroy it.
    const Handle<GameObject> leftBehind = GameObject::Create();
    EXPECT_EQ(Play("go('town')"), "town");
    // A finished step reads 100, and so do steps 3, 5 and 7, which `go` did not ask for. Index 0
    // is no step and reads -200.
    EXPECT_EQ(Run("return switch.IsSceneSwitching, states(1, 2, 3, 4, 5, 6, 7, 8, 9, 0)"),
              "false 100 100 100 100 100 100 100 100 100 -200");
    EXPECT_FALSE(leftBehind);
    EXPECT_EQ(
        Run("return MapInstance.GetInstance():IsBlock(2, 0, false), MapInstance.GetInstance():IsBlock(0, 0, false)"),
        "true false");

    // The range asks for three tiles while the map has two, and the callback still comes, once.
    // The components are requested twice but must be placed once, which the count of two wells
    // confirms below.
    EXPECT_EQ(Play(R"(terrain:LoadTerrainTile(0, 0, 2, 0, note("tiles"))
                      terrain:LoadComponentAsync() terrain:LoadComponentAsync()
                      local sea = terrain:CreateBackgroundObj("sea", true)
                      sea.transform.position = {y = -180}
                      terrain:SetBackgroundSpeed("sea", 1, 0)
                      terrain:SetBackgroundImage(sea, "sea"))"),
              "tiles");
    // Tile 0 covers x from -8 to 8, so -12 lies beside the map and shows the background. 20 lies
    // in tile 1, which covers 8 to 24.
    EXPECT_THAT(ColorAt(-12), IsColor(kBlue));
    EXPECT_THAT(ColorAt(-6), IsColor(kGreen)) << "the mask hides this well";
    EXPECT_THAT(ColorAt(5), IsColor(kYellow));
    EXPECT_THAT(ColorAt(20), IsColor(kGreen));
    EXPECT_EQ(GameObject::Find("town/component")->GetTransform().GetChildCount(), 2);

    Play("terrain:UnloadTerrainTile(0, 0)");
    EXPECT_THAT(ColorAt(0), IsColor(kBlue));
    // With the tile its mask has gone too, so the well in the left half comes into view.
    EXPECT_THAT(ColorAt(-6), IsColor(kYellow));
    // The picture is still cached, so the callback runs inside the call, before any frame. `Run`
    // does not empty the table, which is why "cached" turns up again in the next answer.
    EXPECT_EQ(Run("terrain:LoadTerrainTile(0, 0, 0, 0, note('cached')) return calls[1]"), "cached");
    EXPECT_EQ(Play("go('cave')"), "cached cave");
    EXPECT_FALSE(GameObject::Find("town"));
    EXPECT_EQ(Play("terrain:CreateBackgroundObj('sea', false)"), "");
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(MapScripts, EverySwitchEndsWhateverGoesWrong) {
    package.AddBundle("2dmap/hollow.ferro3d", {{"other.txt", ""}});
    package.AddBundle("2dmap/hollowData.ferro3d", {{"other.txt", ""}});
    package.AddBundle("2dmap/hollowComponent.ferro3d", {{"component_info.bytes", "damaged"}});
    // Each entry holds a script, the states of steps 2, 3, 4, 5, 6, 7 and 9, and a part of the
    // message. Empty states are not compared. No bundle exists for map 'a', so its loading steps
    // read 200, which marks a failure. The bundles of 'hollow' do open, and only step 3 fails.
    const std::array<const char*, 3> cases[] = {
        {"switch:SwitchScene('a', nil, note('a'))", "", "Lua Table Expected."},
        {"go('a', {})", "", "Did Not Regist Any"},
        {"go('a', {3, 12})", "", "TaskIndex[LOAD_FERRO_SCENE_PREFAB]"},
        {"go('a', {2, 'x'})", "", "Number Expected."},
        {"go('a')", "200 200 200 200 200 200 100", "batch invalid"},
        {"go('hollow')", "100 200 100 100 100 100 100", "instantiate main asset failed"},
        {"go('')", "200 200 200 200 200 200 100", "empty scene name"},
        {"go('a', {10})", "", "special scene prefab[]"},
    };
    for (const auto& [script, states, message] : cases) {
        log.Clear();
        Play(script);
        EXPECT_TRUE(log.Has("Callback Func is not null.") && log.Has(message)) << script;
        if (*states) {
            EXPECT_EQ(Run("return states(2, 3, 4, 5, 6, 7, 9)"), states) << script;
        }
    }
    // A switch may start the next one from its own callback.
    EXPECT_EQ(Play("switch:SwitchScene('town', {3}, function() go('cave') end)"), "cave");
    // The second switch replaces the first before it has loaded anything, so town's callback does
    // not come.
    EXPECT_EQ(Play("go('town') go('cave', {9})"), "cave") << "what the switch before left unfinished holds up nothing";
}

TEST_F(MapScripts, InterruptedSwitchesLeaveNothingBehind) {
    EngineLog::SetConsoleEnabled(false);
    // Brings the world to a known rest in town and returns the number of root objects. Before it
    // counts, no batch may be pending and no bundle open, so that anything left over from earlier
    // switches shows up as a difference.
    const auto settle = [&] {
        EXPECT_EQ(Play("calls = {} go('town')"), "town");
        EXPECT_TRUE(RunUntil([] { return BatchManager::instance().GetBatchCount() == 0; }));
        RunFrames(100);
        EXPECT_THAT(Bundle::GetAllOpen(), IsEmpty());
        EXPECT_EQ(GameObject::Find("town/component")->GetTransform().GetChildCount(), 0);
        return Scene::GetRoots().size();
    };
    const size_t roots = settle();
    for (int i = 0; i < 200; ++i) {
        // The remainders mix the cases: two rounds in three go to cave, every fifth uses the mask
        // with the whole-scene step 10, and 0 to 6 frames pass before the next switch, so the
        // loads are cut off at different stages.
        Run(fmt::format("go('{}', {})", i % 3 ? "cave" : "town", i % 5 ? "nil" : "{2, 10, 9}"));
        RunFrames(i % 7);
        Run("terrain:LoadComponentAsync() terrain:LoadTerrainTile(0, 0, 1, 0, nil)");
    }
    // The first rest gave the number to match; one more root would be an object that an
    // interrupted switch left behind.
    EXPECT_EQ(settle(), roots);
    EXPECT_FALSE(GameObject::Find("cave"));
}

TEST_F(MapScripts, OnlyALoadInFlightIsDroppedByAnUnload) {
    Play("go('town')");
    const auto isShown = [] { return GameObject::Find("town/res/1_0")->GetComponent<Renderer>()->IsEnabled(); };
    // The unload overtakes the load. The callback must still come, since a script may wait for it,
    // but the tile stays hidden.
    EXPECT_EQ(Play("terrain:LoadTerrainTile(1, 0, 1, 0, note('done')) terrain:UnloadTerrainTile(1, 0)"), "done");
    EXPECT_FALSE(isShown());
    // Here no load is under way when the unload comes, so it must not cancel the load that follows
    // it.
    Play("terrain:UnloadTerrainTile(1, 0) terrain:LoadTerrainTile(1, 0)");
    EXPECT_TRUE(isShown());
    // A range that touches no tile still reports back, while one of 1e9 by 1e9 is refused and its
    // callback is not called.
    EXPECT_EQ(
        Play(
            "terrain:LoadTerrainTile(-1, 5, 0, 6, note('none')) terrain:LoadTerrainTile(0, 0, 1e9, 1e9, note('huge'))"),
        "none");
}

TEST_F(MapScripts, ATileBundleWithoutItsPictureIsReported) {
    package.AddBundle("2dmap/town/town_0_0.ferro3d", {});
    package.AddBundle("2dmap/town/town_1_0.ferro3d", {{"other.png", Png({kRed})}});
    Play("go('town')");
    log.Clear();
    EXPECT_EQ(Play("terrain:LoadTerrainTile(0, 0, 1, 0, note('tiles'))"), "tiles");
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 2);
    // Both errors must be about different tiles: each bundle's name occurs in exactly one line.
    for (const char* tile : {"0_0", "1_0"}) {
        EXPECT_EQ(std::ranges::count_if(errors,
                                        [&](const std::string& line) {
                                            return line.find(fmt::format("town_{}.ferro3d", tile)) != std::string::npos;
                                        }),
                  1)
            << tile;
        EXPECT_FALSE(GameObject::Find(fmt::format("town/res/{}", tile))->GetComponent<Renderer>()->IsEnabled()) << tile;
    }
    // Failed tiles must not enter the cache, or a later request would be answered with no picture.
    EXPECT_EQ(Scene2DLoadManager::GetInstance().GetCachedTileCount(), 0);
}

TEST_F(MapScripts, TilesLeftBehindAreFreedAFewAtATime) {
    AddMap("road", 30, kRed, ".");
    Play("go('road')");
    Run("terrain:LoadTerrainTile(0, 0, 29, 0, nil)");
    RunFrames(60);
    const Ref<Texture> first =
        GameObject::Find("road/res/0_0")->GetComponent<Renderer>()->GetSharedMaterial()->GetMainTexture();
    // Tile 29 stays loaded, so 29 pictures are left without a user.
    Run("for i = 0, 28 do terrain:UnloadTerrainTile(i, 0) end");

    std::vector<int> counts;
    // After 29 and 31 seconds nothing has gone. The next two passes free three pictures each, 30
    // to 27 to 24, and then the count stays at 24 even after 100 seconds more.
    for (const double seconds : {29.0, 2.0, 4.0, 0.1, 100.0}) {
        RunFrameOf(seconds);
        counts.push_back(Scene2DLoadManager::GetInstance().GetCachedTileCount());
    }
    EXPECT_EQ(counts, std::vector({30, 30, 27, 24, 24}));
    // The handle has become empty, so the picture was really destroyed and not just dropped from
    // the cache. The load below must fetch it again.
    EXPECT_FALSE(first);
    Play("terrain:LoadTerrainTile(0, 0)");
    EXPECT_TRUE(GameObject::Find("road/res/0_0")->GetComponent<Renderer>()->GetSharedMaterial()->GetMainTexture());
}

TEST_F(MapScripts, TheOlderChangeReportsItsStagesUntilItIsEnded) {
    // With four arguments the last is the function that reports the end. In the longer form the
    // fourth runs every frame, and the end, the stages and the tips have functions of their own.
    // The first change is overtaken by the second and learns this by the value true.
    EXPECT_EQ(Play(R"(frames = 0
                      terrain:SetIs2DMap(true)
                      terrain:ChangeScene("cave", "ignored", false, note("cave"))
                      terrain:ChangeScene("town", "town", false, function() frames = frames + 1 end, note("town"), note("stage"), note("tip")))"),
              "cave:true stage:ChangerScene stage:OnLoadSceneFerroComplete tip:terrain_init_config "
              "stage:CoroutineLoadSceneConfig stage:OnLoadSceneConfigComplete town");
    EXPECT_FALSE(GameObject::Find("cave"));
    EXPECT_EQ(Run("return frames, MapInstance.GetInstance():IsBlock(2, 0, false)"), "20 true");

    EXPECT_EQ(
        Play("terrain:SendMessage('DownloadSceneRes', note('checked')) terrain:SendMessage('loadingEnd')"),
        "tip:terrain_check_res stage:DownloadSceneRes tip:scene_loading_finish stage:DownloadSceneResComplete checked");
    // The count has not moved since `loadingEnd`, so the function that ran every frame has been
    // let go.
    EXPECT_EQ(Run("return frames"), "20");
    EXPECT_FALSE(TerrainHelper::GetInstance().IsLoadingScene());
}

TEST_F(MapScripts, AnOlderChangeOverABrokenMapStillEnds) {
    // Overwrites the bundle file with text that is no bundle. It has to follow `AddMap`, which
    // writes the intact one.
    const auto damage = [&](std::string_view resName) { package.AddFile(package.AddBundle(resName, {}), "damaged"); };
    AddMap("torn", 1, kRed, ".");
    damage("2dmap/torn.ferro3d");
    AddMap("lost", 1, kRed, ".");
    damage("2dmap/lostData.ferro3d");
    AddMap("bare", 1, kRed, ".");
    package.AddBundle("2dmap/bareData.ferro3d", {{"other.txt", ""}});
    // Each entry holds a script, the callback expected and a part of the message. Whatever part of
    // the map fails, the function that reports the end must come, since a script waits for it.
    const std::array<const char*, 3> cases[] = {
        {"terrain:ChangeScene('torn', 'torn', false, note('torn'))", "torn", "The map torn has no root"},
        {"terrain:ChangeScene('lost', 'lost', false, note('lost'))", "lost", "failed to get scene data [lost]"},
        {"terrain:ChangeScene('bare', 'bare', false, note('bare'))", "bare", "failed to get scene data [bare]"},
        {"terrain:ChangeScene('nowhere', 'nowhere', false, note('gone'))", "gone", "The map nowhere has no root"},
        {"terrain:ChangeScene('town', '', false, nil, note('nameless'), nil, nil)", "nameless",
         "failed to get scene data []"},
        {"terrain:ChangeScene('', '', false, note('unnamed'))", "unnamed", "new scene name is empty"},
        {"terrain:ChangeScene('nowhere', 'nowhere', true, note('whole'))", "whole",
         "failed to get scene data [nowhere]"},
    };
    Run("terrain:SetIs2DMap(true)");
    for (const auto& [script, calls, message] : cases) {
        log.Clear();
        EXPECT_EQ(Play(script), calls) << script;
        EXPECT_TRUE(log.Has(message)) << script;
        // The older change counts as loading until it gets this message, so it is sent before the
        // next case begins.
        Run("terrain:SendMessage('loadingEnd')");
        EXPECT_FALSE(TerrainHelper::GetInstance().IsLoadingScene()) << script;
    }
}

TEST_F(MapScripts, AMapWhoseNavigationFileIsDamagedIsBlockedEverywhere) {
    AddMap("bog", 2, kBlue, "...");
    Bytes file = PackNavigationFile(MakeNavigationBody({"..."}));
    // The first 12 bytes stay as they were, so the reader gets as far as the body before it fails.
    std::fill(file.begin() + 12, file.end(), 0);
    package.AddBundle("2dmap/bogData.ferro3d", {{"bog.bytes", std::string(AsText(file))}});
    const auto blocked = [&] {
        return Run("local map = MapInstance.GetInstance() return map:IsBlock(0, 0, false), map:IsBlock(1, 0, false)");
    };
    Play("go('town')");
    // Both cells are free in town, so blocked cells afterwards cannot be left over from there.
    ASSERT_EQ(blocked(), "false false");
    log.Clear();
    EXPECT_EQ(Play("go('bog')"), "bog");
    // All three cells of bog are free in the intact file. Blocking them is what the failed read
    // does: nobody walks on ground that is not known.
    EXPECT_EQ(blocked(), "true true");
    EXPECT_EQ(Run("return MapInstance.GetInstance():GetAreaNoOfPosition(1, 0)"), "0");
    // Step 4 ends well because the bundle did arrive; it is step 5 that fails on its contents.
    EXPECT_EQ(Run("return states(4, 5)"), "100 200");
    EXPECT_TRUE(log.Has("the body is damaged") && log.Has("bog"));
    Play("go('cave')");
    // The next intact map replaces the blocked grid, and cave has its own first cell blocked.
    EXPECT_EQ(blocked(), "true false");

    // The older change, and the reading again after its download.
    Play("go('town')");
    EXPECT_EQ(Play("terrain:SetIs2DMap(true) terrain:ChangeScene('bog', 'bog', false, note('older'))"), "older");
    EXPECT_EQ(blocked(), "true true");
    EXPECT_EQ(Play("terrain:SendMessage('DownloadSceneRes', note('checked'))"), "checked");
    EXPECT_EQ(blocked(), "true true");
}

TEST_F(MapScripts, AMapWhoseNavigationDataDoesNotComeIsBlockedEverywhere) {
    AddMap("bare", 2, kRed, "...");
    package.AddBundle("2dmap/bareData.ferro3d", {{"other.txt", ""}});
    AddMap("lost", 2, kRed, "...");
    package.AddFile(package.AddBundle("2dmap/lostData.ferro3d", {}), "damaged");
    // The cells, and the area of the second one.
    const std::pair<const char*, const char*> cases[] = {
        {"go('bare')", "true true 0"},
        {"go('lost')", "true true 0"},
        {"switch.CurrentSceneData = nil switch:SwitchScene('bare', {1, 2, 4, 6, 8, 9}, nil)", "true true 0"},
        {"terrain:ChangeScene('bare', 'bare', false, nil)", "true true 0"},
        {"terrain:ChangeScene('lost', 'lost', false, nil)", "true true 0"},
        {"terrain:ChangeScene('bare', '', false, nil, nil, nil, nil)", "true true 0"},
        {"terrain:ChangeScene('nowhere', 'nowhere', true, nil)", "true true 0"},
        // A switch that does not ask for navigation data leaves the grids alone.
        {"go('bare', {1, 2, 6, 9})", "false false 2"},
    };
    Run("terrain:SetIs2DMap(true)");
    for (const auto& [script, ground] : cases) {
        // Town has free cells and area 2 in its second cell. If a failed load kept the old grids,
        // the answer would be "false false 2", which is right only for the last case.
        Play("go('town')");
        ASSERT_EQ(Run("return MapInstance.GetInstance():IsBlock(1, 0, false)"), "false");
        Play(script);
        EXPECT_EQ(Run("local map = MapInstance.GetInstance() "
                      "return map:IsBlock(0, 0, false), map:IsBlock(1, 0, false), map:GetAreaNoOfPosition(1, 0)"),
                  ground)
            << script;
        Run("terrain:SendMessage('loadingEnd')");
    }
}

TEST_F(MapScripts, AChangeBegunByTheFunctionOfTheOneBeforeStands) {
    // The second change to cave ends the first, whose function then begins the change to town.
    // That newest change must win, so the one to cave that was being set up is told true and gives
    // way.
    EXPECT_EQ(Play(R"(terrain:SetIs2DMap(true)
                      terrain:ChangeScene("cave", "cave", false, function() terrain:ChangeScene("town", "town", false, note("town")) end)
                      terrain:ChangeScene("cave", "cave", false, note("cave")))"),
              "cave:true town");
    EXPECT_EQ(TerrainHelper::GetInstance().GetNowSceneID(), "town");
    EXPECT_TRUE(GameObject::Find("town"));
}

TEST_F(MapScripts, ThePurgeRequestStaysAndTheEmptySceneClearsTheWorld) {
    const Handle<GameObject> leftBehind = GameObject::Create();
    const Handle<TerrainHelper> facade(&TerrainHelper::GetInstance());
    // The function is registered once and called for both requests, so a call does not use it up.
    EXPECT_EQ(Play(R"(terrain:RegisterUnLoadResCompleteCallBack(note("purge"))
                      terrain:UnLoadResourceInPool() terrain:UnLoadResourceInPool()
                      terrain:LoadLoadingScene())"),
              "purge purge");
    EXPECT_TRUE(TerrainHelper::GetInstance().IsLoadingScene());
    EXPECT_FALSE(leftBehind);
    // The object behind `TerrainHelper` must outlive the clearing, since scripts go on using it.
    EXPECT_TRUE(facade);
}

TEST_F(MapScripts, TheCheckTypeChoosesTheFilesOfAScene) {
    ResService::GetInstance().remainFileList = {"a/gui/x.ferro3d", "a/model/y.ferro3d", "b/gui/z.ferro3d"};
    Run("terrain:AddSceneResInfo('far.ferro3d') terrain:AddSceneResInfo('far.ferro3d')");
    const std::string far = Paths::NormalizePath(Paths::GetAssetPath("far.ferro3d"));
    // Type 2 adds the remaining files that lie in a gui folder, ahead of the scene's own. The
    // scene's file is listed once although it was registered twice.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {1, {far}}, {2, {"a/gui/x.ferro3d", "b/gui/z.ferro3d", far}}, {3, {far}}, {7, {far}}};
    for (const auto& [type, files] : cases) {
        Run(fmt::format("terrain.checkType = {}", type));
        EXPECT_EQ(TerrainHelper::GetInstance().ListSceneFiles(), files) << type;
    }
    EXPECT_EQ(Run("return terrain.checkType"), "7");
}

TEST_F(MapScripts, FilesThatASceneLacksAreDownloadedFirst) {
    HttpServer server;
    ClientInfo::resRoot = server.Url();
    const std::string path = Paths::GetAssetPath("far.ferro3d");
    const Json entry = Json::Members{{"version", 2}, {"size", 3}};
    const std::string near = Paths::GetAssetPath("near.ferro3d");
    package.writable.Write(ResService::GetRemoteListPath(), Json(Json::Members{{path, entry}, {near, entry}}).ToText());
    ResService& resources = ResService::GetInstance();
    resources.ReloadRemoteVersionJson();
    resources.Start();
    const auto awaitSwitch = [&] {
        Run("terrain:AddSceneResInfo('far.ferro3d') go('town', {8})");
        // `Update` has to be called by hand here to move the downloads on. The comma returns the
        // second expression, the comparison.
        EXPECT_TRUE(RunUntil([&] { return resources.Update(1), Calls() == "town"; }));
        return Run("return states(8)");
    };
    // The server does not offer the file yet, so step 8 reads 200, but the switch still ends. With
    // the file served, the same step reads 100.
    EXPECT_EQ(awaitSwitch(), "200");
    server.Serve("/" + path, {"new"});
    EXPECT_EQ(awaitSwitch(), "100");
    EXPECT_EQ(resources.ReadFileWithVersion(path), ToBytes("new"));

    // The older check fetches them as well, and tells of its progress while they come.
    Run("terrain:ChangeScene('', '', true, nil, nil, note('stage'), note('tip')) terrain.checkType = 3");
    resources.remainFileList = {Paths::NormalizePath(near)};
    const auto awaitCheck = [&] {
        Run("terrain:SendMessage('DownloadSceneRes', note('checked'))");
        // Looks at the last entry without emptying the table, because the whole sequence of stages
        // and tips is wanted in the end. `Calls` would lose the earlier ones.
        EXPECT_TRUE(RunUntil([&] { return resources.Update(1), Run("return calls[#calls]") == "checked"; }));
        return Calls();
    };
    const std::string failed = awaitCheck();
    EXPECT_THAT(failed, StartsWith("stage:ChangerScene tip:terrain_check_res stage:DownloadSceneRes "
                                   "tip:terrain_download_res stage:isDownLoadingRes"));
    EXPECT_THAT(failed, EndsWith("tip:terrain_download_failed checked"));
    server.Serve("/" + near, {"new"});
    EXPECT_THAT(awaitCheck(), EndsWith("tip:scene_loading_finish stage:DownloadSceneResComplete checked"));
    EXPECT_EQ(resources.ReadFileWithVersion(near), ToBytes("new"));
}

TEST_F(MapScripts, AWholeSceneLoadsEitherWay) {
    CommonConst::TerrainLayer = 5;
    package.AddBundle(
        "map/scene/keep.ferro3d",
        {{"keep.scene.json",
          R"({"children": [{"name": "Floor", "layer": 5, "position": [3, 1, -7], "components": [{"type": "BoxCollider"}]}]})"}});
    package.AddBundle("map/scene/keep_prefab.ferro3d", {{"keep_prefab.template.json", "{}"}});
    EXPECT_EQ(Play("go('keep', {10})"), "keep");
    // The floor's box is centred at height 1 and reaches half a unit up, so its top is 1.5. It
    // stands at z = -7 and is found with 7, so the second argument is turned round; with -7 there
    // is no ground, and the answer is -1.
    EXPECT_EQ(Run("return terrain:GetNowPosHeight(3, 7), terrain:GetNowPosHeight(3, -7), states(11)"), "1.5 -1 100");
    const Handle<GameObject> first = GameObject::Find("keep_prefab(Clone)");
    EXPECT_TRUE(first);

    EXPECT_EQ(Play("terrain:ChangeScene('keep', '', true, note('loaded'))"), "loaded");
    // Loading the same scene again must replace the prefab's copy and not keep the old one.
    EXPECT_FALSE(first);
    EXPECT_TRUE(GameObject::Find("keep_prefab(Clone)"));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(MapScripts, AWholeSceneThatWasGivenUpIsNotEntered) {
    package.AddBundle("map/scene/keep.ferro3d", {{"keep.scene.json", R"({"children": [{"name": "Floor"}]})"}});
    // Each entry starts a whole scene, names the log line that shows its load under way, and gives
    // the change that interrupts it.
    const std::array<const char*, 3> cases[] = {
        {"go('keep', {10})", "Load Bundle Begin.Bundle: special scene prefab[keep]", "go('town')"},
        {"terrain:ChangeScene('keep', '', true, nil)", "Load scene ferro file end",
         "terrain:SetIs2DMap(true) terrain:ChangeScene('cave', '', false, nil)"},
    };
    for (const auto& [begin, underWay, interrupt] : cases) {
        Run(begin);
        // Waiting for the line makes sure that the interruption meets a load in progress. Without
        // it the test could pass with nothing to interrupt.
        ASSERT_TRUE(RunUntil([this, message = underWay] { return log.Has(message); }));
        Run(interrupt);
        RunFrames(50);
        EXPECT_FALSE(GameObject::Find("Floor")) << begin;
    }
}

TEST_F(MapScripts, TheNavigationCacheForgetsOnlyAmongManyMaps) {
    for (int i = 0; i < 8; ++i) {
        package.AddBundle(
            fmt::format("2dmap/m{}Data.ferro3d", i),
            {{fmt::format("m{}.bytes", i), std::string(AsText(PackNavigationFile(MakeNavigationBody({"."}))))}});
    }
    const auto visit = [&](int i, std::string_view mask) {
        Play(fmt::format("switch.CurrentSceneData = 'm{0}' switch:SwitchScene('m{0}', {1}, nil)", i, mask));
    };
    const auto isCached = [](int i) {
        return Scene2DLoadManager::GetInstance().GetSceneObstacleConfigFromCache(fmt::format("m{}", i)) != nullptr;
    };
    // Step 4 loads the navigation data, so this puts seven maps in the cache.
    for (int i = 0; i < 7; ++i) visit(i, "{4}");
    RunFrameOf(1300);
    // Visits map 0 again without loading its data, after the long frame has made the other entries
    // old.
    visit(0, "{9}");
    EXPECT_TRUE(isCached(0)) << "seven maps are kept however old";
    visit(7, "{4, 9}");
    std::vector<bool> cached;
    for (int i = 0; i < 8; ++i) cached.push_back(isCached(i));
    // The eighth map brings the clearing about. Maps 1 to 6 have not been visited since the long
    // frame and go, while 0 and 7 are recent and stay.
    EXPECT_EQ(cached, std::vector<bool>({true, false, false, false, false, false, false, true}));
}

TEST_F(MapScripts, ATileThatIsAskedForBeforeItsRootShowsItsOwnPicture) {
    AddCamera();
    Play("go('town')");
    Play("terrain:LoadTerrainTile(1, 0)");
    // Step 4 alone brings cave's navigation data but not its root, so the tile is requested before
    // there is an object to show it on.
    Play("go('cave', {4}) terrain:LoadTerrainTile(1, 0)");
    Play("go('cave')");
    Play("terrain:LoadTerrainTile(1, 0)");
    // x = 20 lies in tile 1. Green would mean that town's picture, loaded earlier for the same
    // tile numbers, had been taken for cave's.
    EXPECT_THAT(ColorAt(20), IsColor(kRed));
}

TEST_F(MapScripts, MessagesSteerAScrollingBackground) {
    AddCamera();
    package.AddBundle("2dmap/Background/sea_bg.ferro3d", {{"sea.png", Png({kBlue})}});
    // A message carries one value, so several arguments travel in a table: the object or its name
    // first, then the settings.
    Play(R"(terrain:SendMessage("CreateDynamicBackgroundObj", "sea")
            terrain:SendMessage("SetDynamicBackgroundImage", {FerroEngine.GameObject.Find("sea"), "sea"})
            terrain:SendMessage("SetDynamicBackgroundSpeed", {"sea", 1, 2})
            terrain:SendMessage("SetDynamicBackgroundAlpha", {"sea", 0.5}))");
    // Half the blue is left over black. The value of 2 below is the last entry of the speed
    // message.
    EXPECT_THAT(ColorAt(0), IsColor({0, 0, 0.5f}));
    EXPECT_EQ(GameObject::Find("sea")->GetComponent<Renderer>()->GetSharedMaterial()->GetFloat("_ySpeed"), 2);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(MapScripts, AMinimapAppearsAndATimedObjectFades) {
    AddCamera();
    package.AddBundle("mini.ferro3d", {{"plan.png", Png({kBlue})}});
    EXPECT_EQ(Play("ground = terrain:CreateMinimapGround(10, 10, 'mini.ferro3d', 'plan', note('minimap'))"), "minimap");
    EXPECT_THAT(ColorAt(0), IsColor(kBlue));

    const Handle<GameObject> ground = GameObject::Find("minimapground");
    // The fade is read back as `_Alpha` at the end, so the ground gets the shader whose
    // transparency the test watches.
    ground->GetComponent<Renderer>()->GetSharedMaterial()->SetShader(Shader::Find("B/Scene/TileMask"));
    Run("terrain:ObjShowForSeconds(ground, 0.5)");
    RunFrames(39);
    EXPECT_THAT(ColorAt(0), IsColor({0, 0, 0.5f}));
    RunFrames(11);
    EXPECT_FALSE(ground->IsActiveSelf());
    // The alpha is put back to 1 once the object is hidden, so it would be whole if it were shown
    // again.
    EXPECT_EQ(ground->GetComponent<Renderer>()->GetSharedMaterial()->GetFloat("_Alpha"), 1);
}

}  // namespace
}  // namespace ferro
