#include <gmock/gmock.h>

#include "core/ClientRoot.h"
#include "core/LuaScriptMgr.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

TEST(ClientRoot, PurgesWhenTheWeightReachesTheThreshold) {
    const LogCapture log;
    const auto purges = [&] { return log.Count("Do UnloadUnusedAssets!"); };
    ClientRoot::UnloadUnusedAssets(599);
    EXPECT_EQ(purges(), 0);
    ClientRoot::UnloadUnusedAssets(1);
    EXPECT_EQ(purges(), 1);

    // The purge forgets this weight when it ends.
    ClientRoot::UnloadUnusedAssets(599);
    RunFrameOf(2);
    EXPECT_EQ(ClientRoot::GlobalNowTime, 2);
    ClientRoot::UnloadUnusedAssets(599);
    ClientRoot::DoUnloadUnusedAssets(true);
    EXPECT_EQ(purges(), 1);
    EXPECT_TRUE(log.Has("do gc.collect !"));
}

// Runs after the test above in a program run whole: the weight that it left is not this test's.
TEST(ClientRoot, EachTestStartsWithoutWeight) {
    const LogCapture log;
    ClientRoot::UnloadUnusedAssets(599);
    EXPECT_FALSE(log.Has("Do UnloadUnusedAssets!"));
}

TEST(ClientRoot, ACollectionFreesTheScriptValuesThatTheRuntimeHasDropped) {
    auto held = LuaScriptMgr::DoString("watched = setmetatable({{}}, {__mode = 'v'}) return watched[1]");
    const auto isAlive = [] { return LuaScriptMgr::DoString("return watched[1] ~= nil")->front().ToBoolean(); };
    ClientRoot::DoGCCollect();
    EXPECT_TRUE(isAlive());
    held.reset();
    ClientRoot::DoGCCollect();
    EXPECT_FALSE(isAlive());
}

}  // namespace
}  // namespace ferro
