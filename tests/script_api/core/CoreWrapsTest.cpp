/*
 * Exercises logging, the CommonConst settings and the cookie manager from Lua, then checks the
 * effects on the C++ side. The scripts do most of their checking with assert, so a failed one
 * shows up as a false DoString result.
 */
#include <gmock/gmock.h>

#include "core/CommonConst.h"
#include "core/LuaScriptMgr.h"
#include "script_api/LuaBinder.h"
#include "support/ClientFolders.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

struct CoreWraps : testing::Test, ClientFolders {
    CoreWraps() { LuaBinder::Bind(LuaScriptMgr::GetInstance().lua); }

    LogCapture log;
};

TEST_F(CoreWraps, ScriptsLogAndTune) {
    // The scale can be written but reads back as nil, and its value arrives in UIWebpScale, a
    // field with another name.
    EXPECT_TRUE(LuaScriptMgr::DoString(R"(
        BLog.LuaLog(3.9, 'careful')
        CommonConst.initLayers()
        CommonConst.ModelResCacheTime = CommonConst.ModelResCacheTime / 8
        CommonConst.LuaUIWebpScale = 0.5
        assert(CommonConst.LuaUIWebpScale == nil and CommonConst.UILayer == nil))"));
    EXPECT_TRUE(log.Has("Lua (Warn): careful"));
    // The cache time starts at 60, and 60 / 8 = 7.5 is exact in a float, so plain equality works.
    EXPECT_EQ(CommonConst::ModelResCacheTime, 7.5f);
    EXPECT_EQ(CommonConst::UIWebpScale, 0.5f);
    EXPECT_GT(CommonConst::WaterLayer, 0);
}

TEST_F(CoreWraps, ScriptsSaveAndLoadTheirTables) {
    // Cookies.common is cleared before loading, so the 0.8 must come from what was saved. The
    // names 'Setting' and 'setting' differ only in case and reach the same data. Loading inside a
    // coroutine must still fill the table that the main script sees.
    EXPECT_TRUE(LuaScriptMgr::DoString(R"(
        local manager = CookieManagerSpace.CookieManager.sharedCookieManager()
        assert(manager == CookieManagerSpace.CookieManager.New())
        assert(manager:CreateCookie('common', '') and next(Cookies.common) == nil)
        Cookies.common.volume = 0.8
        manager:WriteSingleCookie('Setting', '', nil)
        Cookies.common = nil
        coroutine.wrap(function() manager:CreateCookie('setting', manager:GetCookiePath()) end)()
        assert(Cookies.common.volume == 0.8))"));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro
