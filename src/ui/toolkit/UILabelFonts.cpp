// Fonts by name, and the materials that go with them.

#include <filesystem>

#include "assets/ResCommon.h"
#include "core/BLog.h"
#include "core/Paths.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/content/Bundle.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Template.h"
#include "platform/engine/text/Font.h"
#include "ui/toolkit/UIFont.h"
#include "ui/toolkit/UILabel.h"
#include "ui/toolkit/UILabelSDFExt.h"
#include "ui/toolkit/UIRoot.h"

namespace ferro {
namespace {

constexpr const char* defaultFontPrefix = "semibold";
// A purge drops at most one entry, so this gap also limits how fast the pool can shrink.
constexpr int kFramesBetweenPurges = 31;
constexpr float kPooledMaterialSeconds = 180;

// An entry whose font is empty records a load that failed, so GetDynamicFont answers from it
// without trying again.
struct FontInfo {
    Ref<Font> font;
    // Stays empty until GetOutlineMaterial makes it from the font's own material.
    Ref<Material> textOutlineOverrideMat;
};

// A material copied for one key and shared by the labels that ask with that key. The time is that
// of the copy and is not renewed by later use.
struct SDFMatPoolInfo {
    std::string key;
    Ref<Material> material;
    float time;
};

struct Fonts {
    std::string sForceDefaultFontName;  ///< Empty while none is forced.
    TextMap<FontInfo> fontPair;
    TextMap<std::optional<Handle<UIFont>>> sdfFontPair;  ///< None for a failure.
    Ref<Font> mDefaultFont;
    bool defaultsLoaded = false;
    std::vector<SDFMatPoolInfo> sdfMatPool;
    int checkFrameCount = 0;
};

}  // namespace

struct UILabel::Kept : Fonts {};

namespace {

Fonts& Loaded() {
    return Renewed<UILabel::Kept>();
}

// The platform folder comes from the hook in ResCommon if one is set, otherwise from Paths. For
// "semibold" the path ends in "/gui/Font/semibold.ferro3d".
std::string GetFontBundlePath(std::string_view name) {
    const auto& getResPlatform = ResCommon::instance().getResPlatform;
    return fmt::format("/assetbundle/{0}/gui/Font/{1}.ferro3d",
                       getResPlatform ? getResPlatform(true) : Paths::GetResPlatform(true), name);
}

/// The name must not lead out of the font folder: it may come from another player's markup.
bool IsPlainName(std::string_view name) {
    return name.find("..") == name.npos && name.find('\0') == name.npos;
}

// In a WebGL runtime the answer is yes without a look at the disk. Elsewhere the error code keeps
// exists() from throwing, and a path that cannot be examined counts as absent.
bool MayBeShipped(const std::string& path) {
    std::error_code unreadable;
    return UIHelper::IsWebglRuntime || std::filesystem::exists(Paths::GetReadOnlyPathForLoadFromFile(path), unreadable);
}

/// None when there is neither a bundle nor a built-in font; an empty font when the bundle holds none.
std::optional<Ref<Font>> LoadDynamicFont(std::string_view name) {
    if (!IsPlainName(name)) return std::nullopt;
    const std::string path = GetFontBundlePath(name);
    const Ref<Font> builtIn = Resources::Load<Font>(fmt::format("Font/{}", name));
    const ResCommon& locator = ResCommon::instance();
    // Without a built-in font the bundle is the last chance and is asked for in any case. With
    // one, it is asked for only if it may be there, and a bundle that is found takes precedence
    // over the built-in font.
    const Ref<Bundle> bundle = !builtIn || MayBeShipped(path) ? locator.getbundleInShippedAsset(path) : nullptr;
    if (!bundle) return builtIn ? std::optional(builtIn) : std::nullopt;
    const Ref<Font> font = bundle->Load<Font>(name);
    locator.delayToUnload(bundle);
    return font;
}

/// A stored material may be that of other fonts too, but then it is set up in the same way.
void SetUpArtFont(UIFont& font) {
    font.GetMaterial()->SetShader(ResCommon::instance().findShader("Unlit/Transparent Colored"));
    font.GetMaterial()->SetMainTexture(Resources::Load<Texture>("Font/rsl_num_m9"));
}

void SetUpSdfFont(UIFont& font, const std::string& name) {
    font.sdfFontAsset = Resources::Load<SdfFont>("Font/" + name + "_sdf_fa");
    const Ref<Texture> atlas = Resources::Load<Texture>("Font/" + name + "_sdf_t");
    // The throw is caught in LoadBitmapFont, which then destroys the half-built object.
    if (!font.sdfFontAsset || !atlas) throw DataError("its table or its atlas is missing");
    atlas->SetName(name + "_sdf_t");
    font.sdfFontAsset->SetAtlas(atlas);
    Material& material = *font.GetMaterial();
    // A shader that the material already has is kept; only a bare material gets the usual one.
    if (!material.GetShader()) material.SetShader(Shader::Find(UILabelSDFExt::kShaderName));
    material.SetMainTexture(atlas);
    UILabelSDFExt::InitSDFMat(material);
}

// Makes an instance of the font's template and sets it up as an art or a distance-field font. The
// result is empty when the template is missing, has no UIFont at its root or cannot be set up.
Handle<UIFont> LoadBitmapFont(const std::string& name, bool art) {
    const Ref<Template> source = Resources::Load<Template>("Font/" + name + (art ? "_bitmap" : "_sdf"));
    if (!source) {
        BLog::LogWarning("[keypath] GetSDFFont Font not exist {0}", name);
        return {};
    }
    if (!source->GetRoot().GetComponent<UIFont>()) {
        BLog::LogError("[keypath] Font {0} Load Failed", name);
        return {};
    }
    // Under a root the font lives as long as that root. Without one it must outlast scene changes
    // by itself, until ChangeFontParent finds it a root.
    const Handle<UIRoot> root = UIRoot::ActiveMainRoot();
    const Handle<GameObject> object = source->Instantiate(root ? &root->GetTransform() : nullptr);
    object->SetName(source->GetRoot().GetName());
    if (!root) object->KeepAcrossScenes();
    const Handle<UIFont> font = object->GetComponent<UIFont>();
    try {
        art ? SetUpArtFont(*font) : SetUpSdfFont(*font, name);
    } catch (const std::exception&) {
        BLog::LogError("[keypath] bitmapFont {0} load error", name);
        // The object must be gone at once: the handle returned below then tests as empty, and
        // GetSDFFont records a failure.
        DestroyImmediate(object);
    }
    return font;
}

// Removes the first entry older than the limit. New entries go to the end of the pool, so that is
// the oldest one, and further old entries wait for later purges.
void PurgeMaterialPool() {
    Fonts& fonts = Loaded();
    if (Time::GetFrameCount() - fonts.checkFrameCount < kFramesBetweenPurges) return;
    fonts.checkFrameCount = Time::GetFrameCount();
    const auto old = std::ranges::find_if(fonts.sdfMatPool, [](const SDFMatPoolInfo& entry) {
        return ResCommon::GlobalNowTime - entry.time > kPooledMaterialSeconds;
    });
    if (old != fonts.sdfMatPool.end()) fonts.sdfMatPool.erase(old);
}

}  // namespace

// The first call also loads both kinds of the default font. The flag is set before the loads, so
// they are tried once whatever comes of them; a name forced later is loaded when somebody asks for
// it.
std::string UILabel::DefaultFontName() {
    Fonts& fonts = Loaded();
    const std::string name = fonts.sForceDefaultFontName.empty() ? defaultFontPrefix : fonts.sForceDefaultFontName;
    if (!std::exchange(fonts.defaultsLoaded, true)) {
        GetSDFFont(name, false);
        GetDynamicFont(name);
    }
    return name;
}

// An empty name is ignored and so does not lift an earlier choice. The default font is dropped so
// that GetDefaultFont looks it up again under the new name.
void UILabel::ForceDefaultFontName(std::string name) {
    if (name.empty()) return;
    Loaded().sForceDefaultFontName = std::move(name);
    Loaded().mDefaultFont = nullptr;
}

// A font once found is kept; while there is none, each call tries again and logs the error.
Ref<Font> UILabel::GetDefaultFont() {
    Ref<Font>& font = Loaded().mDefaultFont;
    if (!font) font = GetDynamicFont(DefaultFontName());
    if (!font) BLog::LogError("DefaultFont load error!");
    return font;
}

// Looks in the cache first, then loads. Names containing "artfont" in any case, such as
// "ArtFont_Gold", are never dynamic fonts. A font found nowhere is not recorded and is looked for
// again next time, while a load that threw or a bundle without the font leaves an empty entry that
// stops further attempts.
Ref<Font> UILabel::GetDynamicFont(std::string_view name) {
    if (name.empty() || ToLower(name).find("artfont") != std::string::npos) return {};
    TextMap<FontInfo>& fontPair = Loaded().fontPair;
    if (const auto known = fontPair.find(name); known != fontPair.end()) return known->second.font;

    std::optional<Ref<Font>> font;
    try {
        font = LoadDynamicFont(name);
    } catch (const std::exception& failure) {
        BLog::LogWarning("[keypath] DynamicFont {0} load error, error = {1}", name, failure.what());
        // Indexing creates the entry, with an empty font, and that is what marks the failure.
        return fontPair[std::string(name)].font;
    }
    if (!font) {
        BLog::LogWarning("[keypath]GetDynamicFont Font not exist, fontName = {0}", name);
        return {};
    }
    if (*font) {
        (*font)->GetMaterial()->SetShader(WexoText::GetFontDefaultShader());
        (*font)->SetName(std::string(name));
        BLog::Log("[keypath] DynamicFont {0} Load Success", name);
    } else {
        BLog::LogWarning("[keypath] DynamicFont {0} Load failed", name);
    }
    return fontPair[std::string(name)].font = *font;
}

// The suffixes are cut off, so "semibold_sdf" and "semibold" share the entry "semibold". The kind
// is not part of the key: while a font is alive, it is returned whatever bUseBitmapFont-like
// choice the caller makes. A recorded failure stands until ClearFont.
Handle<UIFont> UILabel::GetSDFFont(std::string_view name, bool isUseArtFont) {
    if (UIHelper::OnlyUseDynamicFont) return {};
    Fonts& fonts = Loaded();
    std::string key = ReplaceAll(ReplaceAll(name, "_bitmap", ""), "_sdf", "");
    if (key.empty()) key = fonts.sForceDefaultFontName;
    if (key.empty()) return {};

    const auto known = fonts.sdfFontPair.find(key);
    if (known != fonts.sdfFontPair.end()) {
        if (!known->second) return {};
        // Otherwise it has gone with its root, and is loaded again.
        if (*known->second) return *known->second;
    }
    const Handle<UIFont> font = LoadBitmapFont(key, isUseArtFont);
    fonts.sdfFontPair[key] = font ? std::optional(font) : std::nullopt;
    return font;
}

void UILabel::ChangeFontParent() {
    const Handle<UIRoot> root = UIRoot::ActiveMainRoot();
    if (!root) return;
    for (const auto& [name, font] : Loaded().sdfFontPair) {
        if (font && *font) (*font)->GetTransform().SetParent(root->GetTransform(), false);
    }
}

// Forgets failures as well, so those fonts are tried again. The pooled materials and the default
// font stay.
void UILabel::ClearFont() {
    BLog::LogDebug("Clear Font Cache ------------->");
    Loaded().fontPair.clear();
    Loaded().sdfFontPair.clear();
}

// Pooled materials are copies and do not follow the font's own material, so both have to be
// changed.
void UILabel::UpdateSDFShader(Ref<Shader> shader) {
    if (!shader) return;
    for (const SDFMatPoolInfo& entry : Loaded().sdfMatPool) {
        if (entry.material) entry.material->SetShader(shader);
    }
    for (const auto& [name, font] : Loaded().sdfFontPair) {
        if (font && *font && (*font)->IsUsingSDF()) (*font)->GetMaterial()->SetShader(shader);
    }
}

void UILabel::UpdateDynamicShader(Ref<Shader> shader) {
    if (!shader) return;
    for (const auto& [name, info] : Loaded().fontPair) {
        if (info.font) info.font->GetMaterial()->SetShader(shader);
    }
}

// The purge comes first, even for a label without a distance-field font. The first label with a
// given key causes the copy, and later ones share it, so a change to the material shows in all of
// them.
Ref<Material> UILabel::GetPooledMaterial(std::string_view fontName) const {
    PurgeMaterialPool();
    if (!sdfFont || !sdfFont->IsUsingSDF()) return {};
    std::vector<SDFMatPoolInfo>& pool = Loaded().sdfMatPool;
    // With empty entries gone, a key found below has a material to return.
    std::erase_if(pool, [](const SDFMatPoolInfo& entry) { return !entry.material; });
    const std::string key = BLog::Format("{0}_{1}", fontName, bUseBitmapFont);
    const auto pooled = std::ranges::find(pool, key, &SDFMatPoolInfo::key);
    if (pooled != pool.end()) return pooled->material;
    pool.push_back({key, sdfFont->GetMaterial()->Copy(), ResCommon::GlobalNowTime});
    return pool.back().material;
}

// Asks for a loaded font as well as the shader, because GetOutlineMaterial copies the font's
// material.
bool UILabel::IsOutlineUseShaderAvailable() const {
    if (!WexoText::outlineUseShader || !WexoText::GetFontOutlineShader()) return false;
    const auto known = Loaded().fontPair.find(mFontName);
    return known != Loaded().fontPair.end() && known->second.font;
}

// Needs mTrueTypeFont. Indexing adds an entry with an empty font if the name is unknown, which
// GetDynamicFont would take for a failed load, so ask IsOutlineUseShaderAvailable first.
Ref<Material> UILabel::GetOutlineMaterial() const {
    Ref<Material>& material = Loaded().fontPair[mFontName].textOutlineOverrideMat;
    if (!material) {
        material = mTrueTypeFont->GetMaterial()->Copy();
        material->SetShader(WexoText::GetFontOutlineShader());
    }
    // Set on each call, since the font may have another texture than when the copy was made.
    material->SetMainTexture(mTrueTypeFont->GetMaterial()->GetMainTexture());
    return material;
}

}  // namespace ferro
