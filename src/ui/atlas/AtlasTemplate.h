#pragma once

#include <unordered_map>

#include "platform/engine/base/Text.h"
#include "platform/engine/render/Texture2D.h"

namespace ferro {

class UITexture;

/// The key of the icon that each widget shows.
using IconUsers = std::unordered_map<Handle<UITexture>, std::string>;

/// Takes `texture` from the widgets that are listed with `key`, and strikes them out.
void DismissIconUsers(IconUsers& users, std::string_view key, const Ref<Texture>& texture);

/// One packed texture of the dynamic atlas.
class AtlasTemplate {
public:
    AtlasTemplate(Ref<Texture2D> texture, TextMap<Rect> regions)
        : atlasTexture(std::move(texture)), textureAssetMap(std::move(regions)) {}

    /// In texture coordinates; null for an icon that it does not hold, or no longer.
    const Rect* FindRegion(std::string_view key) const;
    int GetReferenceCount() const { return static_cast<int>(uiTextureMap.size()); }

    /// Gives the widget the texture, and counts it until that key is released.
    void SetTextureByName(UITexture& uiTexture, std::string key);
    void ReduceUITextureRef(Handle<UITexture> uiTexture) { uiTextureMap.erase(uiTexture); }
    /// Destroys the texture when this leaves it without widgets, whatever other icons it holds.
    void ReleaseTexture(const std::string& key);
    void Destory();

private:
    Ref<Texture2D> atlasTexture;
    TextMap<Rect> textureAssetMap;
    IconUsers uiTextureMap;
};

}  // namespace ferro
