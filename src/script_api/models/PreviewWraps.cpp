/*
 * Binds the avatar preview classes to Lua. AvatarManager is registered with its accessor, its
 * create and destroy calls and a factory; MyAvatar exposes the operations on a single preview. One
 * MyAvatar entry goes through a local adapter that narrows what scripts can pass.
 */
#include "script_api/models/PreviewWraps.h"

#include "fx/post/LutMapping.h"
#include "models/preview/AvatarManager.h"
#include "platform/binding/Class.h"
#include "ui/toolkit/UIEventListener.h"
#include "ui/toolkit/UISprite.h"

namespace ferro {
namespace {

/// Scripts cannot force an update.
void SetOpenMirror(MyAvatar& avatar, bool open, float planeOffset, bool openClip, bool fadeout, bool useWorldPosForFade,
                   float fadeLength, float alpha) {
    // The order must match the member's parameters. Neighbouring bools and floats convert to one
    // another silently, so swapping, say, fadeLength and alpha would still compile.
    avatar.SetOpenMirror(open, planeOffset, openClip, fadeout, useWorldPosForFade, fadeLength, alpha);
}

}  // namespace

void AvatarManagerWrap::Register(LuaState& lua) {
    Class<AvatarManager>(lua, "AvatarManager")
        .Function<&AvatarManager::GetInstance>("GetInstance")
        .Function<&AvatarManager::CreateAvatar>("CreateAvatar")
        .Function<&AvatarManager::DestroyAvatar>("DestroyAvatar")
        .NewBy<&AvatarManager::Create>();
}

// SetOpenMirror binds the free function above; its leading MyAvatar reference takes the object, so
// it sits among the member functions under the usual name. No constructor entry is registered for
// this type, and ShowSingleColor can be assigned but not read.
void MyAvatarWrap::Register(LuaState& lua) {
    Class<MyAvatar>(lua, "MyAvatar")
        .Function<&MyAvatar::Destroy>("Destroy")
        .Function<&MyAvatar::CreateAvatarPreview>("CreateAvatarPreview")
        .Function<&MyAvatar::SetUiSprite>("SetUiSprite")
        .Function<&MyAvatar::SetBoxColliderInfo>("SetBoxColliderInfo")
        .Function<&MyAvatar::GetEventListener>("GetEventListener")
        .Function<&MyAvatar::RefreshAvatar>("RefreshAvatar")
        .Function<&MyAvatar::SetCameraPosition>("SetCameraPosition")
        .Function<&MyAvatar::SetCameraArg>("SetCameraArg")
        .Function<&SetOpenMirror>("SetOpenMirror")
        .Function<&MyAvatar::SetOpenShadow>("SetOpenShadow")
        .Function<&MyAvatar::OpenBorderTransparent>("OpenBorderTransparent")
        .Function<&MyAvatar::OpenTextureMask>("OpenTextureMask")
        .Function<&MyAvatar::SetActive>("SetActive")
        .Function<&MyAvatar::ChangeModel>("ChangeModel")
        .Function<&MyAvatar::GetAvatarCamera>("GetAvatarCamera")
        .Function<&MyAvatar::ReCreateHDRFullTexture>("ReCreateHDRFullTexture")
        .Function<&MyAvatar::GetImageEffect>("GetImageEffect")
        .WriteOnly<&MyAvatar::ShowSingleColor>("ShowSingleColor");
}

}  // namespace ferro
