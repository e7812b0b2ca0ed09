#pragma once

#include "platform/engine/content/Bundle.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Template.h"

namespace ferro {

/// Loads inside the call, past the scheduler, and never downloads. Each gives none for what it cannot load.
/// Where bundles come over the web, the loads that need one are refused with an error of the scripts.
class SyncResLoader {
public:
    /// By resource path. The caller unloads it. `resNeedDownLoad` tells of a refusal.
    static Ref<Bundle> LoadBundle(std::string_view resPath, bool& resNeedDownLoad);
    /// The main asset of the bundle of that name, which is closed a few frames later.
    static Ref<Template> LoadGameObjectFromBundle(std::string_view resName);

    /// From the built-in resources.
    static Ref<Texture2D> LoadTextureFromRes(std::string_view path);
    /// From an image file of the read-only package.
    static Ref<Texture2D> LoadTextureFromPng(std::string_view resName);

    /// Textures come out of bundles only through AsyncResLoader: these three always give none.
    static Ref<Texture2D> LoadTextureFromBundle(std::string_view resName);
    static Ref<Texture2D> LoadTexture(std::string_view resName);
    static Ref<Texture2D> LoadTextureFromBytes(std::string_view resName, int width, int height, TextureFormat format);
};

/// A texture, no longer readable, of the image file at that path of the read-only package. None when there is no such
/// file, or it is no image.
Ref<Texture2D> DecodePackagedImage(std::string_view path);

}  // namespace ferro
