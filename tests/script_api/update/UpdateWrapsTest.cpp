/*
 * Lets a small Lua script stand in for the update screen and checks both directions of its link
 * with the native panel. Opening the view loads the script from the package folder. The native
 * side then asks it for a confirmation, which it answers through `UpdateRes.Confirm`, and finally
 * calls `Play`, which closes the panel and reports what it saw.
 */
#include <gmock/gmock.h>

#include "core/LuaScriptMgr.h"
#include "script_api/LuaBinder.h"
#include "support/ClientFolders.h"
#include "support/LogCapture.h"
#include "update/screen/UILoadPanel.h"
#include "update/screen/UpdateRes.h"

namespace ferro {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(UpdateWrapsTest, TheUpdateScreensScriptAnswersAndClosesIt) {
    const ClientFolders folders;
    folders.package.Write("platform/PlatformLoadingView.lua", R"(
        platform_update_setting = { platform_time_step = 1, platform_slider_step = 1 }
        local panel, closed = UILoadPanel.Instance, 0
        function OpenPlatformLoadingView() end
        function ClosePlatformLoadingView() closed = closed + 1 end
        function ShowConfirmUpdateButton(show, size) UpdateRes.Confirm(show and size == 3e9) end
        function Play()
            panel:Destroy()
            panel:Destroy()
            UpdateRes.PlayBGMusic("theme", true, 1)
            return table.concat({ closed, application_platform, UpdateRes.ScreenSize(0, 0) }, " ")
        end
    )");
    LuaBinder::Bind(LuaScriptMgr::GetInstance().lua);
    UILoadPanel::Get().OpenView();

    // Created after the view has opened, so only errors from the confirmation and from `Play`
    // count.
    const LogCapture log;
    bool agreed = false;
    // The size is above 2,147,483,647, so it would not survive a signed 32-bit integer on its way
    // to Lua. The script answers within the call, which is why `agreed` can be read at once.
    UILoadPanel::Get().ShowConfirmUpdateButton(true, 3'000'000'000, [&](bool answer) { agreed = answer; });
    EXPECT_TRUE(agreed);
    // The leading 1 shows that destroying the panel twice closes the view once.
    EXPECT_EQ(LuaScriptMgr::InvokeLuaFunction<std::string>("Play"), "1 Android 1440 720");
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("Bundle released !")));
}

}  // namespace
}  // namespace ferro
