#pragma once

#include <string_view>

#include "platform/engine/scene/Asset.h"

namespace ferro {

/// The assets that are built into the program from resources/, and the unloading of assets in general.
class Resources {
public:
    /// By the path below resources/ without its ending, in any case: "Texture/first_screen". "Shader/" and a file's
    /// name finds that file anywhere below resources/shaders. None when there is no such asset.
    static Ref<Asset> Load(std::string_view path, const TypeInfo& type = Asset::StaticType());
    template <class T>
    static Ref<T> Load(std::string_view path) {
        return Cast<T>(Load(path, T::StaticType()));
    }

    /// Destroys the asset, whoever holds it. A later load reads its file again.
    static void UnloadAsset(const Ref<Asset>& asset) { DestroyImmediate(asset); }

    /// At the end of the frame, every asset goes that only an open bundle, the built-in store or another such asset
    /// holds.
    static void UnloadUnusedAssets();
};

}  // namespace ferro
