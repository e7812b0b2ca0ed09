#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

#include "platform/engine/base/Text.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

template <class T, class Owner>
class FieldList;

/// Where one sprite lies in its atlas, in authored pixels from the top left.
struct UISpriteData {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    /// The edges that do not stretch.
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    /// The clear margins that were trimmed off for packing.
    int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;

    void SetRect(int left, int top, int newWidth, int newHeight);

    /// Both are left, bottom, right, top.
    Vector4 GetBorder() const { return {borderLeft, borderBottom, borderRight, borderTop}; }
    Vector4 GetPadding() const { return {paddingLeft, paddingBottom, paddingRight, paddingTop}; }
    /// With the padding.
    Vector2 GetFullSize() const;

    static void Describe(FieldList<UISpriteData, UISpriteData>& fields);
};

/// Named sprites in the main texture of one material. A sprite widget that is showing while its atlas is edited must be
/// rebound.
class UIAtlas final : public FerroBehaviour {
    FERRO_OBJECT(UIAtlas, FerroBehaviour);

public:
    /// The resource that each widget's object holds.
    using SpriteAtlasMap = std::unordered_map<Handle<GameObject>, std::string>;

    static inline std::function<const SpriteAtlasMap&()> DelGetSpriteAtlasMap;

    std::vector<UISpriteData> spriteList;
    /// Units of a widget for each pixel of a sprite.
    float pixelSize = 1;

    const Ref<Material>& GetSpriteMaterial() const { return mMaterial; }
    /// Drops the gray and the blink material, which follow from it.
    void SetSpriteMaterial(Ref<Material> material);
    Ref<Texture> GetTexture() const;

    /// Made on first use and shared by all sprites; none while the atlas has no texture.
    Ref<Material> GetGrayMaterial() { return GetVariant(gMaterial, "_Gray"); }
    Ref<Material> GetBlinkMaterial() { return GetVariant(blinkMaterail, "_Blink"); }

    /// From now on every name that is not empty stands for this sprite.
    void UseAsDefaultAtlas(std::string spriteName);
    bool IsDefaultAtlas() const { return !defaultSpriteName.empty(); }

    /// The record that `name` is drawn with, or null. It lasts until the list changes.
    const UISpriteData* FindSprite(std::string_view name) const;
    /// A copy of it that carries `name`.
    std::optional<UISpriteData> GetSprite(std::string_view name) const;
    std::vector<std::string> GetSpriteNames() const;

private:
    Ref<Material> GetVariant(Ref<Material>& variant, std::string_view suffix);

    Ref<Material> mMaterial;
    Ref<Material> gMaterial;
    Ref<Material> blinkMaterail;
    std::string defaultSpriteName;
    /// Where each name was last found. Anyone may edit the list, so an entry is checked before it is believed.
    mutable TextMap<size_t> mPlaces;
};

}  // namespace ferro
