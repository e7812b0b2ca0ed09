#include "script_api/LuaBinder.h"
#include "support/LogCapture.h"
#include "support/ModelScene.h"
#include "support/Pixels.h"
#include "support/UiInput.h"
#include "support/UiScene.h"
#include "ui/toolkit/UISprite.h"

namespace ferro {
namespace {

TEST(PreviewScripts, AScriptShowsAModelAndClosesThePreviewFromItsPress) {
    ModelScene scene;
    UiScene ui;
    LogCapture log;
    LuaBinder::Bind(LuaScriptMgr::GetInstance().lua);
    LuaScriptMgr::DoString(R"(
        function Open(model, sprite)
            model:SetRotateByEuler({x = 0, y = 0, z = 0})
            local avatar = AvatarManager.GetInstance():CreateAvatar(model, 64, 64, 16 / 3, false)
            assert(avatar:SetUiSprite(sprite, true) and avatar:GetEventListener())
            avatar:CreateAvatarPreview(sprite)
            avatar:SetCameraArg({x = 0, y = 14, z = 16}, {x = 30, y = 180, z = 0}, 100)
            avatar:SetOpenMirror(true, 0, true, false, false, 1, 1)
            avatar:SetOpenShadow(true, {r = 0, g = 0, b = 1, a = 1}, {x = -1, y = 1, z = -2, w = 0}, 0)
            avatar.ShowSingleColor = false

            function OverallOnClickCall(object)
                assert(object == model:GetInstanceObj())
                AvatarManager.GetInstance():DestroyAvatar(avatar)
                assert(avatar:GetAvatarCamera() == nil)
                avatar = nil
                collectgarbage()
            end
        end
    )");
    LuaScriptMgr::CallLuaFunction("Open", scene.Show(ModelScene::SingleSkin()), UISprite::Create(ui.rootObject));
    RunFrames(2);
    EXPECT_THAT(ui.PixelAt(0, 14), IsColor(kGreen));
    EXPECT_THAT(ui.PixelAt(0, -14), IsColor(kGreen));
    EXPECT_THAT(ui.PixelAt(-16, -16), IsColor(kBlue));

    TapAt({});
    EXPECT_THAT(ui.PixelAt(0, 14), IsColor(Color::Black()));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro
