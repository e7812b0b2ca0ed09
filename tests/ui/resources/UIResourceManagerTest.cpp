/*
 * Follows atlases and icon bundles from the moment a widget asks for them until the manager lets
 * them go. Widgets take hold by name, loads finish while the fixture settles, and long frames then
 * run out the cache times. A counter hooked into ResCommon records how often widgets of one window
 * group report that they are done waiting, which must happen exactly once even when a load fails.
 * Other tests cover stand-by pictures, preloading, reloading and the calls to and from scripts.
 */
#include <gmock/gmock.h>

#include "assets/batch/BatchManager.h"
#include "core/ClientInfo.h"
#include "core/LuaScriptMgr.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/UiContent.h"
#include "ui/resources/UIResourceManager.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UITexture.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/widgets/UIExFrameASprite.h"
#include "update/ResService.h"

namespace ferro {
namespace {

constexpr int kGroup = 7;

class UIResourceManagerTest : public testing::Test, public UiContent {
protected:
    UIResourceManagerTest() {
        root->AddComponent<UIPanel>();
        AddAtlas("common", {{"red", kRed, 20, 10}, {"green", kGreen}});
        AddIcons("Icon/items", {{"sword", kRed}, {"shield", kBlue}});
        // Only calls for kGroup count, so widgets that were never given that group leave the
        // counter alone.
        ResCommon::instance().checkWindowOpen = [this](int group) { reports += group == kGroup; };
    }
    // The hook captures this fixture and would otherwise be left pointing at a destroyed object.
    ~UIResourceManagerTest() override { ResCommon::instance().checkWindowOpen = nullptr; }

    Handle<UISprite> AddSprite(const char* atlas = "common") { return UISprite::Create("sprite", root, atlas, "red"); }
    Handle<UITexture> AddIcon(const char* name, const char* path = "items") {
        return UITexture::Create(name, root, path);
    }

    // As the window manager starts the widgets of a window.
    static void StartInWindow(UISprite& sprite) {
        sprite.dirty = false;
        // The group has to be in place before the atlas is asked for, because the report may come
        // during that very call.
        sprite.groupIndex = kGroup;
        sprite.InitAtlas();
    }
    static void StartInWindow(UITexture& texture) {
        texture.groupIndex = kGroup;
        texture.GetTexture();
    }

    static void Pass(double seconds) {
        RunFrameOf(seconds);
        Settle();
    }
    // The manager keeps a loaded atlas as a child of its own object, under the atlas's name, so
    // finding the child means the atlas is there.
    bool IsLoaded(const char* atlas) { return static_cast<bool>(manager.GetTransform().Find(atlas)); }
    static int OpenBundles() { return BatchManager::instance().GetLoaderCount(); }

    const Handle<GameObject> root = GameObject::Create("root");
    LogCapture log;
    int reports = 0;
};

TEST_F(UIResourceManagerTest, AnAtlasIsSharedAndGoesACacheTimeAfterItsLastSprite) {
    const Handle<UISprite> first = AddSprite(), second = AddSprite();
    Settle();
    ASSERT_TRUE(first->GetAtlas());
    EXPECT_EQ(first->GetAtlas(), second->GetAtlas());
    EXPECT_EQ(first->GetWidth(), 20);
    // The atlas outlives its bundle, which is already closed once loading has settled.
    EXPECT_EQ(OpenBundles(), 0);
    const Handle<Texture> texture = first->GetMainTexture().Get();

    // The clone must take a hold of its own, or the atlas would go when the first sprite is
    // destroyed and the second moves away.
    const Handle<GameObject> clone = Instantiate(first->GetGameObject(), root->GetTransform());
    DestroyImmediate(first->GetGameObject());
    second->SetAtlasName("");
    Settle();
    Pass(100);
    EXPECT_TRUE(IsLoaded("common")) << "the clone holds it";

    DestroyImmediate(clone);
    // The wait starts with the death of the last holder, not with the 100 seconds before it: at 58
    // seconds the atlas stays, at 60.5 it is gone together with its texture.
    Pass(58);
    EXPECT_TRUE(IsLoaded("common"));
    Pass(2.5);
    EXPECT_FALSE(IsLoaded("common"));
    EXPECT_FALSE(texture);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(UIResourceManagerTest, CacheTimesAreBoundedAndAKeyCanOnlyLengthenThem) {
    UIResourceManager::SetCommonCacheTime(500);
    EXPECT_TRUE(log.Has("Set Atlas Cache Time=180"));
    // The common time is kept between 60 and 180, so 10 becomes 60. A key's own time wins only
    // when it is longer: 10 loses to 60 for an atlas but counts for an icon bundle, whose usual
    // time is shorter. The 300 shows that the upper bound does not apply to keys.
    UIResourceManager::SetCommonCacheTime(10);
    manager.SetResCacheTime("short", 10);
    manager.SetResCacheTime("long", 300);
    EXPECT_EQ(manager.GetResCacheTime(ResourceType::Type_Atlas, "short"), 60);
    EXPECT_EQ(manager.GetResCacheTime(ResourceType::Type_IconBundle, "short"), 10);
    EXPECT_EQ(manager.GetResCacheTime(ResourceType::Type_Atlas, "long"), 300);
}

TEST_F(UIResourceManagerTest, AForcedPassFreesAllThatIsNeitherHeldNorPreloaded) {
    for (const char* name : {"idle", "pinned"}) AddAtlas(name, {{"red"}});
    AddAtlas("flame", {{"001"}}, true);
    AddSprite();
    manager.PreLoadAtlas("pinned");
    int completions = 0;
    // A repeated name and one that cannot be loaded still lead to a single completion for the
    // whole list.
    manager.GetAtlases(
        {"idle", "idle", "absent"}, [&] { ++completions; }, false);
    manager.GetAtlas({}, "flame", {}, true);
    Settle();
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(IsLoaded("idle") && IsLoaded("flame"));

    manager.TryUnloadUIResouce(true);
    // The sprite holds common and the preload protects pinned. The other two were loaded without a
    // holder, so the forced pass takes them without waiting for their cache time.
    EXPECT_TRUE(IsLoaded("common") && IsLoaded("pinned"));
    EXPECT_FALSE(IsLoaded("idle"));
    EXPECT_FALSE(IsLoaded("flame"));
}

TEST_F(UIResourceManagerTest, AfterAReloadOldSpritesDoNotFreeWhatNewOnesHold) {
    AddFile("/misc/android/panel_setting.lua", "panel_setting = 1");
    const Handle<UISprite> old = AddSprite();
    Settle();
    manager.Reload();
    EXPECT_FALSE(IsLoaded("common"));
    // The value can only come from the script file added above, so the reload has run it.
    EXPECT_EQ(LuaScriptMgr::DoString("return panel_setting")->front().ToInt(), 1);

    const Handle<UISprite> fresh = AddSprite();
    Settle();
    EXPECT_FALSE(old->HasVertices());
    // The old sprite took its hold before the reload. If its end were counted against the new
    // atlas, the forced pass would free what the fresh sprite is using.
    DestroyImmediate(old->GetGameObject());
    manager.TryUnloadUIResouce(true);
    EXPECT_TRUE(fresh->GetAtlas());
}

TEST_F(UIResourceManagerTest, EverySpriteReportsOnceWhateverBecomesOfItsAtlas) {
    AddBundle("gui/Atlas/bare.ferro3d", {{"bare.atlas.json", R"({"sprites": []})"}});
    AddBundle("gui/Atlas/empty.ferro3d", {{"empty.template.json", "{}"}});
    for (const bool waitsForDecode : {true, false}) {
        UIHelper::UIUseAsynDecode = waitsForDecode;
        // Besides the good atlas there is a name with no bundle, an atlas without sprites and a
        // bundle whose template carries no atlas. Both sprite types go through them, with and
        // without waiting for the decoding.
        for (const char* atlas : {"common", "absent", "bare", "empty", ""}) {
            for (const bool animated : {false, true}) {
                const Handle<UISprite> sprite =
                    animated ? UIExFrameASprite::Create("frames", root, atlas, "") : AddSprite(atlas);
                // A disabled widget must report too, or its window would wait for it.
                sprite->SetEnabled(false);
                reports = 0;
                StartInWindow(*sprite);
                Settle();
                EXPECT_EQ(reports, 1) << atlas << " " << waitsForDecode;
                EXPECT_EQ(static_cast<bool>(sprite->GetAtlas()), atlas == std::string("common"));
                DestroyImmediate(sprite->GetGameObject());
                // Frees the atlas, so that the next round has to load it again and does not find
                // it ready.
                manager.TryUnloadUIResouce(true);
            }
        }
    }
    EXPECT_TRUE(log.Has("Can't find Atlas absent"));
    EXPECT_EQ(manager.GetTransform().GetChildCount(), 0);

    // Nor does one that has its atlas already, or that nobody would ever serve.
    UIHelper::UIUseAsynDecode = true;
    for (const bool animated : {false, true}) {
        const Handle<UISprite> sprite =
            animated ? UIExFrameASprite::Create("frames", root, "common", "") : AddSprite("common");
        Settle();
        ASSERT_TRUE(sprite->GetAtlas());
        reports = 0;
        StartInWindow(*sprite);
        // Nothing settles in between: with the atlas at hand the report comes from within the
        // start.
        EXPECT_EQ(reports, 1) << animated;

        // With this hook gone and decoding switched on, a sprite that queued up would wait for
        // good, so it has to report straight away. The hook is put back for the next round and for
        // later tests.
        const auto decoding = std::exchange(ResCommon::instance().checkDecodingAtlas, nullptr);
        const Handle<UISprite> unserved =
            animated ? UIExFrameASprite::Create("frames", root, "common", "") : AddSprite("common");
        unserved->SetEnabled(false);
        reports = 0;
        StartInWindow(*unserved);
        EXPECT_EQ(reports, 1) << animated;
        ResCommon::instance().checkDecodingAtlas = decoding;
    }
}

TEST_F(UIResourceManagerTest, AWidgetThatIsRenamedOrDestroyedWhileItWaitsReportsAndGetsNothingStale) {
    AddAtlas("other", {{"red"}});
    const Handle<UISprite> renamed = AddSprite(), destroyed = AddSprite();
    const Handle<UITexture> icon = AddIcon("sword");
    StartInWindow(*renamed);
    StartInWindow(*destroyed);
    StartInWindow(*icon);
    renamed->SetAtlasName("other");
    // Only the sprite component goes here; its object stays.
    DestroyImmediate(destroyed);
    icon->SetTextureName("");
    // Each widget reports at the moment it gives up its wait, before the loads it started have
    // finished.
    EXPECT_EQ(reports, 3);

    Settle();
    EXPECT_EQ(renamed->GetAtlas()->GetName(), "other");
    EXPECT_FALSE(icon->GetMainTexture());
    // Only the renamed sprite's hold on its new atlas is left. The late arrival of common must not
    // bring back a hold for the widgets that turned away.
    EXPECT_EQ(manager.GetResObjRefMap().size(), 1);
}

TEST_F(UIResourceManagerTest, TheStandByAtlasServesAFailedNameUntilThatLoads) {
    manager.PreLoadDefaultAtlas("common", "green");
    Settle();
    // A second preload is refused with a log line, so the stand-by sprite remains green, as the
    // checks below show.
    manager.PreLoadDefaultAtlas("common", "red");
    EXPECT_TRUE(log.Has("the default atlas already preload.  atlasname[common]"));

    const Handle<UISprite> early = AddSprite("late");
    early->SetSpriteType(UISprite::Type::Tiled);
    Settle();
    EXPECT_EQ(early->GetMainTexture(), UIResourceManager::GetDefaultAtlasTexture());
    EXPECT_EQ(early->GetAtlasSprite()->name, "green");
    // The stand-by atlas answers to whatever sprite name it is asked for, so a widget finds its
    // own name in it.
    EXPECT_EQ(early->GetAtlas()->GetSprite("any")->name, "any");
    EXPECT_FALSE(early->GetAtlas()->GetSprite(""));
    // One quad, although the sprite is set to be tiled.
    EXPECT_EQ(early->GetGeometry().verts.size(), 4);

    AddAtlas("late", {{"red"}});
    // The earlier failure is not final: a new request loads the atlas now that its bundle exists,
    // and the real one replaces the stand-by under that name.
    manager.GetAtlases({"late"}, {}, false);
    Settle();
    EXPECT_EQ(manager.GetAtlas({}, "late", {}, false)->GetName(), "late");

    // Destroys the atlas behind the manager's back. The next request must notice the dead object
    // and load again.
    DestroyImmediate(manager.GetTransform().Find("late")->GetGameObject());
    const Handle<UISprite> later = AddSprite("late");
    Settle();
    EXPECT_EQ(later->GetAtlas()->GetName(), "late");
}

TEST_F(UIResourceManagerTest, TheStandBysShowWhatASmallPackageHasYetToDownload) {
    manager.PreLoadDefaultAtlas("common", "green");
    manager.PreloadDefaultIcon("items", "shield");
    Settle();
    // Listed remotely with a version but not present locally, which is what marks these two
    // bundles as still to be downloaded.
    AddFile(ResService::GetRemoteListPath(), R"({
        "/assetbundle/android/gui/Atlas/far.ferro3d": {"size": 1, "version": 2, "md5": ""},
        "/assetbundle/android/gui/Icon/far.ferro3d": {"size": 1, "version": 2, "md5": ""}})");
    ASSERT_TRUE(ResService::GetInstance().ReloadRemoteVersionJson());

    for (const bool fullPackage : {false, true}) {
        ClientInfo::SetIsFullPackage(fullPackage);
        const Handle<UISprite> sprite = AddSprite("far");
        const Handle<UITexture> icon = AddIcon("axe", "far");
        reports = 0;
        StartInWindow(*sprite);
        StartInWindow(*icon);
        // In a small package the stand-bys are shown and both widgets report within the start
        // itself. A full package treats the bundles as ordinary loads, so before anything settles
        // there is neither a picture nor a report.
        EXPECT_EQ(reports, fullPackage ? 0 : 2);
        EXPECT_EQ(!sprite->GetMainTexture(), fullPackage);
        EXPECT_EQ(!icon->GetMainTexture(), fullPackage);
    }
}

TEST_F(UIResourceManagerTest, AScriptAskingForSpriteNamesHearsOnceAndIsLetGoWhateverBecomesOfTheAtlas) {
    AddBundle("gui/Atlas/bare.ferro3d", {{"bare.atlas.json", R"({"sprites": []})"}});
    AddBundle("gui/Atlas/empty.ferro3d", {{"empty.template.json", "{}"}});
    // The table made has weak keys, so it records the callbacks without keeping them alive. What
    // is left in it after a collection is still referenced from elsewhere.
    UIHelper::doLuaString(R"(
        heard, made = {}, setmetatable({}, {__mode = "k"})
        function listener(atlas)
            local callback = function(names) heard[#heard + 1] = atlas .. (names and ":names" or ":nil") end
            made[callback] = true
            return callback
        end)");
    const auto ask = [this](const std::string& atlas) {
        const LuaValue callback = UIHelper::doLuaString(fmt::format("return listener('{}')", atlas)).at(0);
        manager.GetSpritesInAtlas(atlas, LuaFunction(callback));
    };
    // Twice in one frame, while the atlas loads, and again once it is there or has failed.
    for (const char* atlas : {"common", "absent", "bare", "empty", ""}) {
        // The first two requests share one load and the third meets its outcome, so each of the
        // five names is heard three times.
        ask(atlas);
        ask(atlas);
        Settle();
        ask(atlas);
        Settle();
    }
    const auto result = [](const char* chunk) { return UIHelper::doLuaString(chunk).at(0).ToString(); };
    EXPECT_EQ(result("return table.concat(heard, ' ')"),
              "common:names common:names common:names absent:nil absent:nil absent:nil bare:nil bare:nil bare:nil "
              "empty:nil empty:nil empty:nil :nil :nil :nil");
    // A zero means that no callback is still held, including those whose atlas failed.
    EXPECT_EQ(result("collectgarbage() local n = 0 for _ in pairs(made) do n = n + 1 end return n"), "0");
}

TEST_F(UIResourceManagerTest, TheToolkitCallsScriptsThroughItsHooks) {
    const std::vector<LuaValue> values = UIHelper::doLuaString("return function(a, b) return a + b, 0 end, 2, 3");
    const LuaFunction add(values[0]);
    EXPECT_EQ(UIHelper::callLuaFunction(add, {values[1], values[2]}).at(0).ToInt(), 5);
    // Without arguments the function adds two nil values. The script error is logged and the
    // caller gets an empty list instead of an exception.
    EXPECT_TRUE(UIHelper::callLuaFunction(add, {}).empty());
    EXPECT_TRUE(log.Has("arithmetic"));
}

TEST_F(UIResourceManagerTest, AnIconBundleGoesAfterFiveSecondsAndItsBoundIconsStay) {
    const Handle<UITexture> sword = AddIcon("sword");
    Settle();
    const Handle<Texture> texture = sword->GetMainTexture().Get();
    EXPECT_EQ(texture->GetWrap(), TextureWrap::Clamp);
    Pass(3);
    EXPECT_EQ(OpenBundles(), 1);
    // 5.5 seconds in all. The bundle closes while the icon taken from it stays bound to the
    // widget.
    Pass(2.5);
    EXPECT_EQ(OpenBundles(), 0);

    const Handle<UITexture> again = AddIcon("sword");
    // The texture is still in use by the first widget, so the second gets it at once and the
    // bundle need not be opened again.
    again->GetTexture();
    EXPECT_EQ(again->GetMainTexture().Get(), texture.Get());
    EXPECT_EQ(OpenBundles(), 0);

    sword->SetTextureName("shield");
    DestroyImmediate(again->GetGameObject());
    Settle();
    EXPECT_EQ(sword->GetMainTexture()->GetName(), "shield");
    // Without a widget the texture waits out the longer time of about 60 seconds, not the 5 of its
    // bundle.
    Pass(58);
    EXPECT_TRUE(texture);
    Pass(2.5);
    EXPECT_FALSE(texture);
    EXPECT_TRUE(sword->GetMainTexture());
}

TEST_F(UIResourceManagerTest, AnIconThatFailsReportsOnce) {
    CommonConst::OpenDynamicIcon = UIHelper::OpenDynamicIcon = true;
    AddIcons("Dynamic/bag/bag", {{"gem"}});
    AddBundle("gui/Icon/notes.ferro3d", {{"axe.txt", "no picture"}});
    // Twice each: the second time the bundle is there.
    for (const char* path :
         {"items", "items", "notes", "notes", "absent", "Dynamic/bag", "Dynamic/bag", "Dynamic/no"}) {
        // No path offers a picture called axe: some bundles lack the name, one has a text under
        // it, and some do not exist. The repeats take the path where a bundle is already open,
        // which must not report twice or stay silent.
        const Handle<UITexture> icon = AddIcon("axe", path);
        reports = 0;
        icon->SetEnabled(false);
        StartInWindow(*icon);
        Settle();
        DestroyImmediate(icon->GetGameObject());
        EXPECT_EQ(reports, 1) << path;
    }
    EXPECT_TRUE(log.Has("Try Load 'axe' Icon from 'items' bundle."));
    Pass(6);
    EXPECT_EQ(OpenBundles(), 0);
}

TEST_F(UIResourceManagerTest, IconPathsDependOnTheDynamicSwitch) {
    // With the switch off, a path that starts with Dynamic goes directly under gui; with it on, it
    // goes below Icon like the others. The way back from the address depends on the same switch,
    // so both directions are checked under one setting.
    for (const auto& [dynamic, path, url] : {std::tuple{false, "role/head", "/gui/Icon/role/head.ferro3d"},
                                             {false, "Dynamic/bag/bag", "/gui/Dynamic/bag/bag.ferro3d"},
                                             {true, "Dynamic/bag", "/gui/Icon/Dynamic/bag.ferro3d"}}) {
        CommonConst::OpenDynamicIcon = dynamic;
        EXPECT_EQ(UIResourceManager::GetUrlFromIconPath(path), url);
        EXPECT_EQ(UIResourceManager::GetIconPathFromUrl(std::string("/assetbundle/android") + url), path);
    }
}

TEST_F(UIResourceManagerTest, PreloadedBundlesOutlastPassesReloadsAndThePacker) {
    CommonConst::OpenDynamicIcon = UIHelper::OpenDynamicIcon = true;
    AddIcons("Dynamic/bag/bag", {{"gem"}});
    AddIcons("Dynamic/shop/shop", {{"coin"}});
    manager.PreLoadRes("items", "Icon");
    manager.PreLoadRes("bag/bag", "Dynamic");
    const Handle<UITexture> coin = AddIcon("coin", "Dynamic/shop");
    Settle();
    DestroyImmediate(coin->GetGameObject());
    // Closes the shop bundle and ends the packer, while the two preloaded bundles must still be
    // open, hence the count of 2.
    manager.Reload();
    Settle();
    EXPECT_FALSE(GameObject::Find("DynamicAtlas Controller"));
    EXPECT_EQ(OpenBundles(), 2);

    for (const Handle<UITexture> icon : {AddIcon("gem", "Dynamic/bag"), AddIcon("sword")}) {
        // No settling here: the icon must be there within the call because its bundle was kept
        // open.
        icon->GetTexture();
        EXPECT_TRUE(icon->GetMainTexture()) << icon->GetName();
    }
}

TEST_F(UIResourceManagerTest, TheStandByIconShowsUntilTheRealOneIsThere) {
    CommonConst::OpenDynamicIcon = UIHelper::OpenDynamicIcon = true;
    AddIcons("Dynamic/bag/bag", {{"gem"}});
    manager.PreloadDefaultIcon("items", "shield");
    Settle();
    manager.PreloadDefaultIcon("items", "shield");
    EXPECT_TRUE(log.Has("the default icon already preload.  iconPath[/gui/Icon/items.ferro3d]"));

    const Handle<UITexture> gem = AddIcon("gem", "Dynamic/bag"), lost = AddIcon("sword", "absent");
    // The request returns before the load is done, so the stand-by fills the gap until the picture
    // arrives. The icon from the absent bundle keeps it.
    gem->GetTexture();
    EXPECT_EQ(gem->GetMainTexture()->GetName(), "shield");
    Settle();
    EXPECT_EQ(gem->GetMainTexture()->GetName(), "bag/gem");
    EXPECT_EQ(lost->GetMainTexture()->GetName(), "shield");

    manager.Reload();
    Settle();
    // Unlike bundles preloaded by PreLoadRes, the stand-by icon does not survive a reload, and its
    // bundle goes with it.
    EXPECT_FALSE(UIResourceManager::GetDefaultIconTexture());
    EXPECT_EQ(OpenBundles(), 0);
}

}  // namespace
}  // namespace ferro
