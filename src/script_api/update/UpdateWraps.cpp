/*
 * Registers the update screen's helpers and its load panel with Lua. The script class "UpdateRes"
 * is put together from two C++ classes, UpdateRes and UpdateScreenWidgets, so a script sees one
 * table of functions.
 */
#include "script_api/update/UpdateWraps.h"

#include "platform/binding/Class.h"
#include "platform/engine/render/Texture2D.h"
#include "ui/screens/UpdateScreenWidgets.h"
#include "ui/toolkit/UITexture.h"
#include "update/screen/UILoadPanel.h"
#include "update/screen/UpdateRes.h"

namespace ferro {

// SetColor, SetTextureBorder and "root" come from UpdateScreenWidgets. Scripts find them under
// "UpdateRes", so moving one between the C++ classes must not change the name it is registered
// under.
void UpdateResWrap::Register(LuaState& lua) {
    Class<UpdateRes>(lua, "UpdateRes")
        .Function<&UpdateScreenWidgets::SetColor>("SetColor")
        .Function<&UpdateRes::PlayBGMusic>("PlayBGMusic")
        .FunctionByReference<&UpdateRes::ScreenSize>("ScreenSize")
        .Function<&UpdateRes::SetTransformLocalScale>("SetTransformLocalScale")
        .Function<&UpdateRes::SetTransformLocalPos>("SetTransformLocalPos")
        .Function<&UpdateRes::LoadTextureFromPng>("LoadTextureFromPng")
        .Function<&UpdateScreenWidgets::SetTextureBorder>("SetTextureBorder")
        .Function<&UpdateRes::Confirm>("Confirm")
        .New()
        .ReadOnly<&UpdateScreenWidgets::GetRoot>("root");
}

void UILoadPanelWrap::Register(LuaState& lua) {
    Class<UILoadPanel, FerroBehaviour>(lua, "UILoadPanel")
        .Function<&UILoadPanel::Destroy>("Destroy")
        .ReadOnly<&UILoadPanel::Instance>("Instance");
}

}  // namespace ferro
