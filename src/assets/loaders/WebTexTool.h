#pragma once

#include <functional>

#include "platform/engine/content/Bundle.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Texture2D.h"

namespace ferro {

/// What a texture is for, which decides where it is cached and how it is set.
enum class TextureCategory { SceneTexture, ModelTexture, FxMainTexture, FXMaskTexture, UITexture, OtherTexture };

/// One texture that a material waits for.
struct TextureDecoderResponseInfo {
    using Completion = std::function<void(const std::string& keyName, const TextureDecoderResponseInfo& info)>;

    std::string Tex_name;
    std::string mainTxtPropertyName;  ///< The material's property, for a model's texture.
    Ref<Material> Mat;
    TextureCategory category = TextureCategory::OtherTexture;
    Completion Callback;
};

/// The request that a texture belongs to.
struct TexDecoderResult {
    std::string KeyName;
    bool AllDecodeComplete = true;
};

/// Gives a material a texture from an open bundle, inside the call. There is no callback without a material, for
/// OtherTexture, or when the bundle lacks the texture, which is a warning.
class WebTexTool {
public:
    /// The caches and managers of the models and the effects. One that is not filled is left out.
    struct Hooks {
        std::function<Ref<Texture2D>(const std::string& name)> findModelTexture;
        std::function<void(const std::string& name, const Ref<Texture2D>&)> cacheModelTexture;
        /// Sets it on the material, and tells the models that wait for it.
        std::function<void(const TextureDecoderResponseInfo&, const Ref<Texture2D>&)> deliverModelTexture;

        std::function<Ref<Texture2D>(const std::string& name)> findEffectTexture;
        std::function<void(const std::string& name, const Ref<Texture2D>&)> cacheEffectTexture;
        std::function<void(const TexDecoderResult&)> effectDecoded;
    };

    static Hooks& GetHooks();

    /// A scene's texture is the asset `keyName`, any other the asset `mainTexName`.
    static void DirectLoadAndCallBack(const Ref<Bundle>& assetBundle, std::string keyName, std::string mainTexName,
                                      Ref<Material> mat, std::string mainTxtPropertyName, TextureCategory category,
                                      TextureDecoderResponseInfo::Completion callback);
    static void DoCallBack(const TexDecoderResult& result, const TextureDecoderResponseInfo& info,
                           const Ref<Bundle>& assetBundle);
};

}  // namespace ferro
