/*
 * Checks sprites, icons, cache times and videos as scripts see them, against atlases and files
 * made up for the test. Loading is not immediate: scripts create things and set callbacks, frames
 * are run until the loads are done, and only then are values, pixels and the log compared.
 */
#include "core/FileHelperEx.h"
#include "platform/engine/base/Files.h"
#include "script_api/ScriptApiTest.h"
#include "support/Frames.h"
#include "support/Pixels.h"
#include "support/TestData.h"
#include "support/UiContent.h"
#include "support/UiScene.h"

namespace ferro {
namespace {

// One atlas with a red sprite of 20 by 10 and a green one, and an icon bundle with a blue "sword".
class SpriteWrapsTest : public ScriptApiTest, public UiContent, public UiScene {
protected:
    SpriteWrapsTest() {
        AddAtlas("common", {{"red", kRed, 20, 10}, {"green", kGreen}});
        AddIcons("Icon/items", {{"sword", kBlue}});
        Run("root = UpdateRes.root");
    }
};

TEST_F(SpriteWrapsTest, ScriptsMakeSpritesAndIcons) {
    // The load callback is set after Create and still runs, since the atlas arrives in later
    // frames. It records the width in a global for the check below.
    Run(R"(
        sprite = UISprite.Create("hero", root, "common", "red")
        sprite.resLoadCallback = function() loadedWidth = sprite.width end
        icon = UITexture.Create("sword", root, "items", 5, 5)
        icon:SetSize(8, 8)
        icon.depth = 9
        UIResourceManager.instance:GetSpritesInAtlas("common", function(all) names = all end))");
    Settle();
    // The array counts from 0, so names[1] is the second sprite.
    EXPECT_EQ(Run("return loadedWidth, names.Length, names[1], Util.GetChildUISprite(root, 'hero') == sprite"),
              "20 2 green true");
    // The icon is 8 wide and lies in front, so it covers the middle up to 4 on each side. At 8 the
    // red sprite shows, which reaches to 10.
    EXPECT_THAT(PixelAt(0, 0), IsColor(kBlue));
    EXPECT_THAT(PixelAt(8, 0), IsColor(kRed));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    // A change of atlas drops the load callback, and Create without a parent gives nil.
    EXPECT_EQ(Run("sprite.AtlasName = 'other' return sprite.resLoadCallback, UISprite.Create('a', nil, 'b', 'c')"),
              "nil nil");
    Run("UITexture.Create('sword', root)");
    EXPECT_TRUE(log.Has("invalid arguments to method: UITexture.Create"));
}

TEST_F(SpriteWrapsTest, ALoadCallbackMayDestroyOrRenameAnySprite) {
    // Three sprites wait for one atlas. While the callbacks are being run, the first sprite
    // changes its atlas and destroys the second, and the third destroys itself.
    Run(R"(
        local sprites = {}
        for i = 1, 3 do sprites[i] = UISprite.Create("sprite", root, "common", "red") end
        sprites[1].resLoadCallback = function()
            sprites[1].AtlasName = ""
            sprites[2].gameObject:SetActive(false)
            FerroEngine.GameObject.Destroy(sprites[2].gameObject)
        end
        sprites[3].resLoadCallback = function() FerroEngine.GameObject.Destroy(sprites[3].gameObject) end)");
    Settle();
    // However a sprite let go of the atlas, no reference may be left behind.
    EXPECT_TRUE(manager.GetResObjRefMap().empty());
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(SpriteWrapsTest, ScriptsSetTheCacheTimesWithinTheirBounds) {
    // The common time is limited to 180 at the top.
    EXPECT_EQ(Run("UIResourceManager.ResCacheTime = 500 return UIResourceManager.ResCacheTime"), "180");
    Run(R"(
        UIResourceManager.MinResCacheTime = 90
        UIResourceManager.ResCacheTime = 10
        UIResourceManager.IconCacheTime = 8
        UIResourceManager.instance:SetResCacheTime("common", 300))");
    // The 10 was raised to the new minimum of 90. Neither bound touches the others: icons keep 8,
    // below the minimum, and one atlas keeps 300, above the maximum.
    EXPECT_EQ(UIResourceManager::GetCommonCacheTime(), 90);
    EXPECT_EQ(manager.GetResCacheTime(ResourceType::Type_IconBundle, "items"), 8);
    EXPECT_EQ(manager.GetResCacheTime(ResourceType::Type_Atlas, "common"), 300);

    // The assignment is refused with a log entry, but the chunk goes on and reads the same object
    // twice.
    EXPECT_EQ(Run("UIResourceManager.instance = nil return UIResourceManager.instance == UIResourceManager.instance"),
              "true");
    EXPECT_TRUE(log.Has("cannot set instance: it is read-only"));
}

TEST_F(SpriteWrapsTest, AVideoIsUnpackedAndShownInAWidget) {
    AddFile("/assetbundle/android/videos/intro.ferro3d", AsText(*ReadFile(TestDataPath("colours.mp4"))));
    // The second time it is there already.
    for (int i = 0; i < 2; ++i) {
        Run("shown = nil Util.LoadVideo('intro', root, function(widget, player) shown = widget player:Play() end)");
        // The callback comes before the first picture, so the two are awaited separately. The
        // colours get a tolerance because video compression changes them slightly.
        ASSERT_TRUE(RunUntil([&] { return Run("return shown ~= nil") == "true"; }));
        ASSERT_TRUE(RunUntil([&] { return IsColor(kRed, 0.1f).Matches(PixelAt(0, 10)); }));
        EXPECT_THAT(PixelAt(0, -10), IsColor(kBlue, 0.1f));
        // Removes the widget, so that the next round cannot pass on the picture of this one.
        Run("FerroEngine.GameObject.Destroy(shown.gameObject)");
        RunFrames(2);
    }
    // The message about a first load appears once for two rounds, so the second used the file
    // already unpacked.
    EXPECT_EQ(log.Count("第一次加载视频"), 1);

    // What an update left unfinished does not count.
    for (const char* name : {"absent.ferro3d", "absent.ferro3d.version"}) {
        FileHelperEx::WriteAllText(fmt::format("/assetbundle/android/videos/{}", name), "7");
    }
    // Both callbacks are nil, which must not stop the attempt. The missing package file is logged
    // at once, the playing error some frames later.
    Run("Util.LoadVideo('absent', root, nil, nil)");
    EXPECT_TRUE(log.Has("包内不存在视频"));
    EXPECT_TRUE(RunUntil([&] { return log.Has("播放视频[absent]出错:"); }));
}

}  // namespace
}  // namespace ferro
