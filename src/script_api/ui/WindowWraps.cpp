/*
 * Registers the screen blur helper and the window manager with Lua. Scripts can construct a
 * BlurScreen themselves, while the window manager has no constructor entry and is reached through
 * its read-only "instance".
 */
#include "script_api/ui/WindowWraps.h"

#include "platform/binding/Class.h"
#include "platform/engine/render/Camera.h"
#include "ui/toolkit/UITexture.h"
#include "ui/windows/BlurScreen.h"
#include "ui/windows/GameUIManager.h"

namespace ferro {

void BlurScreenWrap::Register(LuaState& lua) {
    Class<BlurScreen>(lua, "BlurScreen")
        .Function<&BlurScreen::GrepScene>("GrepScene")
        .Function<&BlurScreen::GrepSceneAndUIWithoutBlur>("GrepSceneAndUIWithoutBlur")
        .Function<&BlurScreen::GrepSceneAndUI>("GrepSceneAndUI")
        .New();
}

// Scripts may assign "uiRoot" and "camera", but "instance" can only be read, so a script cannot
// put another manager in its place.
void GameUIManagerWrap::Register(LuaState& lua) {
    Class<GameUIManager, FerroBehaviour>(lua, "GameUIManager")
        .Function<&GameUIManager::IsBigSizePanel>("IsBigSizePanel")
        .Function<&GameUIManager::OpenWindow>("OpenWindow")
        .Function<&GameUIManager::CloseWindow>("CloseWindow")
        .Variable<&GameUIManager::uiRoot>("uiRoot")
        .Variable<&GameUIManager::camera>("camera")
        .ReadOnly<&GameUIManager::instance>("instance");
}

}  // namespace ferro
