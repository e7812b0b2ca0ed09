#pragma once

#include <functional>

#include "assets/batch/AssetPRI.h"
#include "platform/binding/LuaValue.h"
#include "platform/engine/content/Bundle.h"
#include "platform/engine/render/TextureFormat.h"
#include "platform/engine/scene/Template.h"

namespace ferro {

class AnimationClip;
class Animator;
class Material;

/// Turns the name of a bundle into one asset of it, through the scheduler. A callback runs at most once, and inside
/// the call when the bundle is already open. It gets none for an asset of another kind. When the load fails, that is
/// logged and nothing is called back, unless a function says otherwise.
class AsyncResLoader {
public:
    using HandleLoadBundleComplete = std::function<void(const Ref<Bundle>& bundle)>;

    /// By resource path. The bundle is none if someone has closed it meanwhile, and is closed soon after the callback.
    static void LoadBundle(std::string_view mainAssetUrl, HandleLoadBundleComplete loadCallBack, AssetPRI priority);

    /// The main asset. These two always call back, after a failure with none.
    static void LoadGameObjectFromBundle(std::string_view resName, std::function<void(Ref<Template>)> action);
    static void LoadMatFromBundle(std::string_view resName, std::function<void(Ref<Material>)> action);

    /// Makes a texture of the main asset's raw pixels and sets it as the material's `texName`.
    static void LoadTextureFromBytes(std::string_view resName, int width, int height, TextureFormat format,
                                     std::string_view texName, Ref<Material> mat);
    static void LoadAnimationClipFromBundleAction(std::string_view clipName, std::string_view resFile,
                                                  std::function<void(Ref<AnimationClip>)> callBack);

    // For the scripts.

    /// Hands over the root of the template, to be copied.
    static void LoadGameObjectFromBundle(std::string_view resName, LuaFunction luaFunction);
    static void LoadTextureFromBundle(std::string_view resName, LuaFunction luaFunction);
    static void LoadTextureFromBytes(std::string_view resName, int width, int height, TextureFormat format,
                                     LuaFunction luaFunction);
    /// Gives the animator the last controller of the bundle.
    static void LoadAnimatorFromBundle(Handle<Animator> animator, std::string_view resFile);
    static void LoadAnimationClipFromBundle(std::string_view clipName, std::string_view resFile,
                                            LuaFunction luaFunction);
    /// From an image file of the read-only package, inside the call.
    static void LoadTextureFromPng(std::string_view resName, LuaFunction luaFunction);
};

}  // namespace ferro
