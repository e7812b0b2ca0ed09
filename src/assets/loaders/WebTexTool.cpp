#include "assets/loaders/WebTexTool.h"

#include "assets/FerroInterfaceAdapter.h"
#include "assets/shaders/ShaderManager.h"
#include "core/BLog.h"
#include "core/CommonConst.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

struct Delivery {
    /// Named after the asset; none, with a warning, when the bundle lacks it.
    Ref<Texture2D> Load(const std::string& name) const {
        Ref<Texture2D> texture = FerroInterfaceAdapter::Load<Texture2D>(bundle, name);
        if (texture) {
            texture->SetName(name);
        } else {
            BLog::LogWarningOrError("[Key path: err happens!] When  {0} texture is null", info.Tex_name);
        }
        return texture;
    }

    void CallBack() const {
        if (info.Callback) info.Callback(result.KeyName, info);
    }

    void ToScene() const {
        if (info.Mat->GetMainTexture()) {
            BLog::LogWarningOrError(
                "HandleSceneTextureCallBack error, material alreay have texture, check it. matName = {0}, textureName "
                "= {1}",
                info.Mat->GetName(), result.KeyName);
        } else if (const Ref<Texture2D> texture = Load(result.KeyName)) {
            info.Mat->SetMainTexture(texture);
        } else {
            return;
        }
        CallBack();
    }

    void ToModel() const {
        const Ref<Texture2D> cached = hooks.findModelTexture ? hooks.findModelTexture(info.Tex_name) : nullptr;
        const bool isNew = !cached;
        const Ref<Texture2D> texture = isNew ? Load(info.Tex_name) : cached;
        if (!texture) return;
        CallBack();
        if (isNew && hooks.cacheModelTexture) hooks.cacheModelTexture(info.Tex_name, texture);
        if (hooks.deliverModelTexture) hooks.deliverModelTexture(info, texture);
    }

    void ToUI() const {
        if (!info.Mat->GetMainTexture()) {
            const Ref<Texture2D> texture = FerroInterfaceAdapter::Load<Texture2D>(bundle, info.Tex_name);
            if (!texture) {
                return BLog::LogWarningOrError("Load texture from bundle failed, textureName={0}, keyName = {1}",
                                               info.Tex_name, result.KeyName);
            }
            texture->SetFilter(FilterMode::Bilinear);
            info.Mat->SetMainTexture(texture);
        }
        CallBack();
    }

    void ToEffect(PropertyId property) const {
        const bool shared = CommonConst::ForceEffectTextureShare;
        Ref<Texture2D> texture = shared && hooks.findEffectTexture ? hooks.findEffectTexture(info.Tex_name) : nullptr;
        if (!texture) {
            texture = Load(info.Tex_name);
            if (!texture) return;
            if (shared && hooks.cacheEffectTexture) hooks.cacheEffectTexture(info.Tex_name, texture);
        }
        info.Mat->SetTexture(property, texture);
        CallBack();
        if (result.AllDecodeComplete && hooks.effectDecoded) hooks.effectDecoded(result);
    }

    const TexDecoderResult& result;
    const TextureDecoderResponseInfo& info;
    const Ref<Bundle>& bundle;
    const WebTexTool::Hooks& hooks = WebTexTool::GetHooks();
};

}  // namespace

WebTexTool::Hooks& WebTexTool::GetHooks() {
    return Immortal<Hooks>();
}

void WebTexTool::DirectLoadAndCallBack(const Ref<Bundle>& assetBundle, std::string keyName, std::string mainTexName,
                                       Ref<Material> mat, std::string mainTxtPropertyName, TextureCategory category,
                                       TextureDecoderResponseInfo::Completion callback) {
    DoCallBack({std::move(keyName)},
               {std::move(mainTexName), std::move(mainTxtPropertyName), std::move(mat), category, std::move(callback)},
               assetBundle);
}

void WebTexTool::DoCallBack(const TexDecoderResult& result, const TextureDecoderResponseInfo& info,
                            const Ref<Bundle>& assetBundle) {
    if (!info.Mat) return;
    const Delivery delivery{result, info, assetBundle};
    switch (info.category) {
        case TextureCategory::SceneTexture: return delivery.ToScene();
        case TextureCategory::ModelTexture: return delivery.ToModel();
        case TextureCategory::FxMainTexture: return delivery.ToEffect(ShaderManager::MainTexId);
        case TextureCategory::FXMaskTexture: return delivery.ToEffect(ShaderManager::MaskTexId);
        case TextureCategory::UITexture: return delivery.ToUI();
        case TextureCategory::OtherTexture: return;
    }
}

}  // namespace ferro
