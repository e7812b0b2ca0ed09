#pragma once

#include "platform/engine/content/Bundle.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/scene/Behaviour.h"
#include "ui/atlas/AtlasTemplate.h"

namespace ferro {

/// Serves the icons of the dynamic bundles. An icon is loose, a texture of its own, until enough of them have gathered
/// to be packed into one; its widgets then share a draw call. An icon's key is "<bundle>/<icon>".
/// Its object is destroyed with it.
class UIDynamicAtlas final : public FerroBehaviour {
    FERRO_OBJECT(UIDynamicAtlas, FerroBehaviour);

public:
    /// Seconds for which an icon outlasts its last widget.
    float CacheTime = 0;
    /// So many loose icons start a pack.
    int PackGradient = 9;
    /// The longest side of a packed texture. Icons too large for it stay loose.
    int MaxAtlasSize = 512;

    /// What widgets are given from now on. They start as the toolkit's default shaders.
    void SetMainMaterial(Ref<Material> material) { _mainMaterial = std::move(material); }
    void SetMainShader(Ref<Shader> shader) { _mainShader = std::move(shader); }
    void SetGrayMaterial(Ref<Material> material) { _grayMaterial = std::move(material); }
    void SetGrayShader(Ref<Shader> shader) { _grayShader = std::move(shader); }

    /// The bundles stay the caller's, who keeps them open.
    bool AddAssetBundle(const std::string& name, Ref<Bundle> bundle);
    bool ContainAssetBundle(std::string_view name) const { return assetBundleMap.contains(name); }
    Ref<Bundle> GetAssetBundle(std::string_view name) const;
    void UnloadAssetBundle(const std::string& name) { assetBundleMap.erase(name); }

    /// Takes over a texture that is named with its key.
    void AddTexture(Ref<Texture2D> tex);
    /// Has the widget show the icon, which is loaded if need be. A failure is logged.
    bool GetTexture(std::string_view bundleName, std::string_view iconName, Handle<UITexture> uiTexture);
    /// The region of a widget whose icon is packed. Otherwise false, and both stay as they are.
    bool GetouterAndInner(const UITexture& uiTexture, Rect& outer, Rect& inner) const;
    void ReduceUITextureRef(Handle<UITexture> uiTexture);
    /// How many widgets show one of its icons.
    int GetReferenceCount() const { return static_cast<int>(uiTextureIconMap.size() + uiTextureAtlasMap.size()); }

    /// Frees one icon now, and takes it from its widgets.
    void ReleaseTexture(const std::string& key);
    /// Frees everything and forgets the bundles.
    void Release(bool destoryUITexture);

private:
    struct LooseIcon {
        std::string key;
        Ref<Texture2D> texture;
    };

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    std::vector<LooseIcon>::iterator FindLoose(std::string_view key);
    bool LoadIcon(std::string_view bundleName, std::string_view iconName, const std::string& key);
    void ShowLooseIcon(Handle<UITexture> uiTexture, LooseIcon icon);
    bool SetUITextureFromAtlasTexture(Handle<UITexture> uiTexture, const std::string& key);
    void LeavePackedIcon(Handle<UITexture> uiTexture);
    void SetMaterialAndShader(Handle<UITexture> uiTexture);

    void UpdateDynamicTexture();
    /// Answers the keys that it has packed.
    std::vector<std::string> CreatePack(const std::vector<LooseIcon>& allTextures);
    void TryReleaseTextureFromIcon(const std::string& key);
    void TryReleaseTextureFromAtlas(const std::string& key);

    TextMap<Ref<Bundle>> assetBundleMap;
    std::vector<LooseIcon> iconTextureMap;  ///< In the order of their arrival.
    TextMap<std::shared_ptr<AtlasTemplate>> atlasTextureMap;
    /// When each icon without widgets is to go, loose or packed.
    TextMap<float> removeRefMap;
    IconUsers uiTextureIconMap;
    IconUsers uiTextureAtlasMap;

    Ref<Material> _mainMaterial;
    Ref<Material> _grayMaterial;
    Ref<Shader> _mainShader;
    Ref<Shader> _grayShader;
    int _currentAtlasId = 1;
    bool _rebuild = false;
};

}  // namespace ferro
