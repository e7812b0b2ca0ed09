/*
 * Supplies the update screen with shaders, music and pictures, and carries the player's answer
 * back to the update. LoadRes fills the shared bundle, which PlayBGMusic needs, and UnloadRes
 * gives it up. The hooks are optional: without one, its part is skipped.
 */
#include "update/screen/UpdateRes.h"

#include "core/BLog.h"
#include "core/DataEncrypt.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/content/Bundle.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Transform.h"
#include "shell/util/BundleHelpers.h"

namespace ferro {
namespace {

constexpr const char* kShaderNames[] = {"Transparent Colored", "Text", "SdfText"};

// Immortal is told apart by type alone, so this wrapper keeps the bundle separate from any other
// Ref<Bundle> kept that way.
struct PlatformBundle {
    Ref<Bundle> bundle;
};

}  // namespace

UpdateRes::Hooks& UpdateRes::GetHooks() {
    return Immortal<Hooks>();
}

Ref<Bundle>& UpdateRes::updateBundle() {
    return Immortal<PlatformBundle>().bundle;
}

// A loaded bundle is reused, but the shaders are handed to the hook at each call. If loading
// fails, the slot stays empty and the next call tries again.
void UpdateRes::LoadRes() {
    const bool isBuiltIn = WebGL_Confing::IsWebglRuntime;
    Ref<Bundle>& bundle = updateBundle();
    if (!isBuiltIn && !bundle) {
        const std::string path = fmt::format("platform/{0}/PlatformBundle.ferro3d", Paths::GetResPlatform());
        bundle = DataEncrypt::LoadBundleFromEncryptFile(Paths::GetReadOnlyPathForLoadFromFile(path));
        if (!bundle) return;
    }
    for (const std::string name : kShaderNames) {
        // The built-in variant has no bundle here, so "Text" comes from the resource "Shader/Text"
        // instead.
        const Ref<Shader> shader = isBuiltIn ? Resources::Load<Shader>("Shader/" + name) : bundle->Load<Shader>(name);
        if (!shader) {
            BLog::LogWarning("The update screen has no shader {0}", name);
        } else if (GetHooks().addShader) {
            GetHooks().addShader(shader);
        }
    }
}

void UpdateRes::UnloadRes() {
    // The slot is emptied at once though the unloading comes later, so a second call does nothing
    // and PlayBGMusic stops using the bundle.
    if (const Ref<Bundle> bundle = std::exchange(updateBundle(), {})) BundleHelpers::DelayToUnload(bundle);
}

void UpdateRes::Confirm(bool agreed) {
    // Taken out before it is called, so each answer is given once, and a new question asked inside
    // the callback is not wiped afterwards.
    if (const auto answer = std::exchange(confirmCallback, nullptr)) answer(agreed);
}

void UpdateRes::PlayBGMusic(const std::string& name, bool loop, float volume) {
    if (!updateBundle()) return BLog::LogError("Bundle released !");
    const Ref<AudioClip> clip = updateBundle()->Load<AudioClip>(name);
    if (!clip) return BLog::LogError("Can't Find Sound<{0}> in PlatformBundle.ferro3d", name);
    if (GetHooks().playBGMusic) GetHooks().playBGMusic(clip, loop, volume);
}

// Gives an empty reference when the hook is not set, so callers have to check the result.
Ref<Texture2D> UpdateRes::LoadTextureFromPng(const std::string& name) {
    if (WebGL_Confing::IsWxRuntime) return Resources::Load<Texture2D>(name);
    return GetHooks().loadTextureFromPng ? GetHooks().loadTextureFromPng(name) : Ref<Texture2D>();
}

void UpdateRes::ScreenSize(int& x, int& y) {
    x = Screen::GetWidth();
    y = Screen::GetHeight();
}

void UpdateRes::SetTransformLocalScale(Transform& transform, float x, float y, float z) {
    transform.SetLocalScale({x, y, z});
}

void UpdateRes::SetTransformLocalPos(Transform& transform, float x, float y, float z) {
    transform.SetLocalPosition({x, y, z});
}

}  // namespace ferro
