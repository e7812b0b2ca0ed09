/*
 * Imports atlas files and looks up sprite records by name. An imported atlas becomes a component
 * on the root of a template, with its fields loaded from the same JSON that was checked
 * beforehand. Lookups go through FindSprite, which applies the default sprite and remembers
 * positions in the list; GetSprite builds on it. The gray and blink materials are derived on
 * demand from the sprite material and dropped when that is replaced.
 */
#include "ui/toolkit/UIAtlas.h"

#include "assets/ResCommon.h"
#include "core/BLog.h"
#include "platform/engine/content/Importer.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Template.h"

namespace ferro {
namespace {

const Importer kAtlasImporter({".atlas.json"}, Template::StaticType, [](SourceFile& file) -> AssetMaker {
    Json data = file.ParseJson();
    // Read here as well, so that packing already finds a bad record.
    std::vector<UISpriteData> sprites;
    // The records are loaded into a list that is then thrown away; the atlas loads its own from
    // the same data later. This must come before the data moves into the maker.
    LoadContext noReferences;
    LoadField(sprites, data["sprites"], noReferences);

    return [name = file.name, data = std::move(data)](ImportContext& context) {
        const Ref<Template> holder = MakeAsset<Template>(name);
        const Handle<UIAtlas> atlas = holder->GetRoot().AddComponent<UIAtlas>();
        // Set before the fields are loaded, since afterwards it would replace a material that the
        // fields had brought.
        atlas->SetSpriteMaterial(MakeAsset<Material>());
        context.LoadFields(*atlas, data);
        context.Add(holder);
    };
});

}  // namespace

void UISpriteData::SetRect(int left, int top, int newWidth, int newHeight) {
    x = left;
    y = top;
    width = newWidth;
    height = newHeight;
}

Vector2 UISpriteData::GetFullSize() const {
    const Vector4 padding = GetPadding();
    // A width of 50 with 3 trimmed on the left and 7 on the right gives 60.
    return {width + padding.x + padding.z, height + padding.y + padding.w};
}

void UISpriteData::Describe(FieldList<UISpriteData>& fields) {
    fields.Field<&UISpriteData::name>("name")
        .Field<&UISpriteData::x>("x")
        .Field<&UISpriteData::y>("y")
        .Field<&UISpriteData::width>("width")
        .Field<&UISpriteData::height>("height")
        .Field<&UISpriteData::borderLeft>("borderLeft")
        .Field<&UISpriteData::borderRight>("borderRight")
        .Field<&UISpriteData::borderTop>("borderTop")
        .Field<&UISpriteData::borderBottom>("borderBottom")
        .Field<&UISpriteData::paddingLeft>("paddingLeft")
        .Field<&UISpriteData::paddingRight>("paddingRight")
        .Field<&UISpriteData::paddingTop>("paddingTop")
        .Field<&UISpriteData::paddingBottom>("paddingBottom");
}

FERRO_DESCRIBE(UIAtlas) {
    type.Field<&UIAtlas::mMaterial>("material")
        .Field<&UIAtlas::spriteList>("sprites")
        .Field<&UIAtlas::pixelSize>("pixelSize");
}

void UIAtlas::SetSpriteMaterial(Ref<Material> material) {
    mMaterial = std::move(material);
    // GetVariant looks up a shader only when it makes a variant, so a kept one would go on using
    // the shader of the old material.
    gMaterial = nullptr;
    blinkMaterail = nullptr;
}

Ref<Texture> UIAtlas::GetTexture() const {
    return mMaterial ? mMaterial->GetMainTexture() : nullptr;
}

Ref<Material> UIAtlas::GetVariant(Ref<Material>& variant, std::string_view suffix) {
    const Ref<Texture> texture = GetTexture();
    if (!texture || !mMaterial->GetShader()) return {};
    if (!variant) {
        // The variant's shader is found by name: "Unlit/Transparent Colored" with "_Gray" gives
        // "Unlit/Transparent Colored_Gray".
        const std::string shaderName = mMaterial->GetShader()->GetName() + std::string(suffix);
        variant = MakeAsset<Material>(ResCommon::instance().findShader(shaderName));
    }
    // The sprite material may have been given another texture since the variant was made.
    if (variant->GetMainTexture() != texture) variant->SetMainTexture(texture);
    return variant;
}

void UIAtlas::UseAsDefaultAtlas(std::string spriteName) {
    BLog::Log("UIAtlas.UseAsDefaultAtlas atlas[{0}] will force use this spriteName[{1}].", GetName(), spriteName);
    defaultSpriteName = std::move(spriteName);
}

const UISpriteData* UIAtlas::FindSprite(std::string_view name) const {
    if (name.empty()) return nullptr;
    if (IsDefaultAtlas()) name = defaultSpriteName;

    const auto known = mPlaces.find(name);
    // The list may have shrunk or been reordered, so both the index and the name must still fit.
    // Otherwise the search below finds the place anew.
    if (known != mPlaces.end() && known->second < spriteList.size() && spriteList[known->second].name == name) {
        return &spriteList[known->second];
    }
    const auto found = std::ranges::find(spriteList, name, &UISpriteData::name);
    if (found == spriteList.end()) return nullptr;
    // Only hits are remembered; an unknown name is searched for through the whole list each time.
    mPlaces[found->name] = found - spriteList.begin();
    return &*found;
}

std::optional<UISpriteData> UIAtlas::GetSprite(std::string_view name) const {
    const UISpriteData* found = FindSprite(name);
    if (!found) return std::nullopt;
    UISpriteData sprite = *found;
    // In a default atlas the record found has another name than the one asked for. The copy takes
    // the requested one and leaves the list as it is.
    sprite.name = name;
    return sprite;
}

std::vector<std::string> UIAtlas::GetSpriteNames() const {
    std::vector<std::string> names;
    for (const UISpriteData& sprite : spriteList) names.push_back(sprite.name);
    return names;
}

}  // namespace ferro
