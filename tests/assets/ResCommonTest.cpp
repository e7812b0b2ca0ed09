/*
 * Checks what ResCommon does by default when it opens shipped bundles, unloads them and resolves
 * sprite symbols.
 */
#include <gmock/gmock.h>

#include "assets/ResCommon.h"
#include "support/BundlePackage.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

TEST(ResCommon, DefaultsServeWidgetsBeforeTheManagersExist) {
    BundlePackage client;
    const LogCapture log;
    const ResCommon& locator = ResCommon::instance();

    client.package.Write("fonts/a.ferro3d", MakeBundle({}));
    const Ref<Bundle> bundle = locator.getbundleInShippedAsset("fonts/a.ferro3d");
    ASSERT_TRUE(bundle);
    locator.delayToUnload(bundle);
    // No frame has run since the call, so by default the delayed unload happens at once and
    // empties the caller's Ref.
    EXPECT_FALSE(bundle);
    EXPECT_FALSE(locator.getbundleInShippedAsset("fonts/b.ferro3d"));
    EXPECT_TRUE(log.Has("file not exist, path = " + client.package / "fonts/b.ferro3d"));

    int calls = 0;
    Handle<UIAtlas> atlas;
    std::vector<std::string> sprites;
    // Entries are split at "|" and then at their first colon, so "faces:a:b" gives the sprite
    // "a:b", while "plain" names no atlas and adds nothing.
    for (const char* symbol : {"faces:smile|plain|faces:a:b", "plain", ""}) {
        locator.getsprite(symbol, atlas, sprites, {}, [&] { ++calls; });
    }
    EXPECT_THAT(sprites, testing::ElementsAre("smile", "a:b"));
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace ferro
