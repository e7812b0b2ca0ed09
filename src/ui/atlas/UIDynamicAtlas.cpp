/*
 * Serves bundle icons to widgets, at first as loose textures and later from shared packed ones.
 * GetTexture looks in atlasTextureMap, then in iconTextureMap, and otherwise loads the icon, which
 * sets _rebuild. The next OnFrame packs the loose icons if there are enough, moves their widgets
 * over and unloads the loose textures. A widget is listed under its icon's key in either
 * uiTextureIconMap or uiTextureAtlasMap. When ReduceUITextureRef takes a key's last widget, the
 * key gets a time in removeRefMap, and OnFrame releases it then unless it is shown again first.
 */
#include "ui/atlas/UIDynamicAtlas.h"

#include "assets/FerroInterfaceAdapter.h"
#include "assets/ResCommon.h"
#include "core/BLog.h"
#include "platform/engine/scene/Describe.h"
#include "ui/atlas/RectanglePacker.h"
#include "ui/toolkit/UITexture.h"

namespace ferro {
namespace {

constexpr int kStartSide = 64;
// CreatePack must count this frame on both sides when it tests whether an icon can fit.
constexpr int kPadding = 1;

/// Logs, and answers false.
template <class... Args>
bool Fail(std::string_view operation, std::string_view problem, const Args&... args) {
    BLog::LogError("[error]error happen when {0} in UIDynamicAtlas, error message is : {1}", operation,
                   BLog::Format(problem, args...));
    return false;
}

// Dropping it would not free it, since its bundle is open. The stand-by icon may come from the same bundle.
void Unload(const Ref<Texture>& texture) {
    if (!UIHelper::getDefaultIconTexture || UIHelper::getDefaultIconTexture() != texture) DestroyImmediate(texture);
}

}  // namespace

FERRO_DESCRIBE(UIDynamicAtlas) {}

void UIDynamicAtlas::OnCreate() {
    const auto& findShader = ResCommon::instance().findShader;
    // The shaders come before the materials that are built from them. What is already set is kept.
    if (!_mainShader) _mainShader = findShader(UITexture::kDefaultShader);
    if (!_grayShader) _grayShader = findShader(UITexture::kDefaultGrayShader);
    if (!_mainMaterial) _mainMaterial = MakeAsset<Material>(_mainShader);
    if (!_grayMaterial) _grayMaterial = MakeAsset<Material>(_grayShader);
}

void UIDynamicAtlas::OnFrame() {
    // The flag is cleared before the work, so an icon added during the rebuild asks for another
    // one in the next frame.
    if (std::exchange(_rebuild, false)) UpdateDynamicTexture();

    // The keys are collected first because ReleaseTexture erases from removeRefMap, which must not
    // happen while it is being walked.
    std::vector<std::string> expired;
    for (const auto& [key, removeTime] : removeRefMap) {
        if (removeTime <= ResCommon::GlobalNowTime) expired.push_back(key);
    }
    for (const std::string& key : expired) ReleaseTexture(key);
}

void UIDynamicAtlas::OnDestroy() {
    // The widgets stay and only lose their pictures.
    Release(false);
    Destroy(GetGameObject());
}

bool UIDynamicAtlas::AddAssetBundle(const std::string& name, Ref<Bundle> bundle) {
    if (name.empty() || !bundle) return Fail("AddAssetBundle", "name is NullOrEmpty or bundle is null");
    // try_emplace leaves an existing entry as it is, so a second bundle of the same name is
    // refused and logged.
    return assetBundleMap.try_emplace(name, std::move(bundle)).second ||
           Fail("AddAssetBundle", "add {0} when assetBundleMap contains a key named {1}", name, name);
}

Ref<Bundle> UIDynamicAtlas::GetAssetBundle(std::string_view name) const {
    const auto found = assetBundleMap.find(name);
    return found == assetBundleMap.end() ? nullptr : found->second;
}

// The iterator is void once iconTextureMap grows or shrinks, so the key has to be looked up again
// after an icon is added.
std::vector<UIDynamicAtlas::LooseIcon>::iterator UIDynamicAtlas::FindLoose(std::string_view key) {
    return std::ranges::find(iconTextureMap, key, &LooseIcon::key);
}

// The texture's own name serves as the key, so it must be set before this call. If the key is
// already loose or packed, the earlier texture stays.
void UIDynamicAtlas::AddTexture(Ref<Texture2D> tex) {
    if (!tex) return;
    const std::string key = tex->GetName();
    if (FindLoose(key) != iconTextureMap.end() || atlasTextureMap.contains(key)) {
        return BLog::LogWarning(
            "[warning]warning happen when AddTexture in UIDynamicAtlas, warning message is : add a textName {0} which "
            "is already in dynamic",
            key);
    }
    iconTextureMap.push_back({key, std::move(tex)});
    _rebuild = true;
}

bool UIDynamicAtlas::GetTexture(std::string_view bundleName, std::string_view iconName, Handle<UITexture> uiTexture) {
    if (!uiTexture) return false;
    const std::string key = fmt::format("{}/{}", bundleName, iconName);
    if (atlasTextureMap.contains(key)) {
        // This fails when the atlas no longer has the region. The key has then been taken out of
        // atlasTextureMap, and the icon is served as a loose one below.
        if (SetUITextureFromAtlasTexture(uiTexture, key)) return true;
        BLog::LogWarning(
            "[warning]warning when GetTexture in UIDynamicAtlas, warning message is : get texture error while "
            "atlasTextureMap contains {0}",
            key);
    }
    if (FindLoose(key) == iconTextureMap.end() && !LoadIcon(bundleName, iconName, key)) return false;

    const LooseIcon& icon = *FindLoose(key);
    if (!icon.texture) {
        return Fail("GetTexture", "get texture error while atlasTextureMap or iconTextureMap contains {0}", key);
    }
    ShowLooseIcon(uiTexture, icon);
    return true;
}

bool UIDynamicAtlas::LoadIcon(std::string_view bundleName, std::string_view iconName, const std::string& key) {
    const Ref<Bundle> bundle = GetAssetBundle(bundleName);
    if (!bundle) {
        return Fail("GetTexture", "without a AssetBundle named {0} in assetBundleMap or AssetBundle named {1} is null",
                    bundleName, bundleName);
    }
    if (!bundle->Contains(iconName)) {
        return Fail("GetTexture", "AssetBundle named {0} not contains {1}", bundleName, iconName);
    }
    const Ref<Texture2D> texture = FerroInterfaceAdapter::Load<Texture2D>(bundle, iconName);
    if (!texture) return false;
    // AddTexture reads the key from the name, so this has to come first.
    texture->SetName(key);
    texture->SetWrap(TextureWrap::Clamp);
    AddTexture(texture);
    return true;
}

// The icon is passed as a copy, since changing the widget may run code that alters iconTextureMap
// and would leave a reference dangling.
void UIDynamicAtlas::ShowLooseIcon(Handle<UITexture> uiTexture, LooseIcon icon) {
    LeavePackedIcon(uiTexture);
    // Calls off a release that was pending for this icon.
    removeRefMap.erase(icon.key);
    uiTextureIconMap[uiTexture] = icon.key;
    uiTexture->useDynamicAtlas = false;
    uiTexture->dynamicAtlas = this;
    uiTexture->SetMainTexture(icon.texture);
    SetMaterialAndShader(uiTexture);
}

bool UIDynamicAtlas::SetUITextureFromAtlasTexture(Handle<UITexture> uiTexture, const std::string& key) {
    const auto found = atlasTextureMap.find(key);
    if (found == atlasTextureMap.end()) return false;
    // This copy keeps the template alive even if its last key leaves atlasTextureMap during the
    // call.
    const std::shared_ptr<AtlasTemplate> atlas = found->second;
    if (!atlas->FindRegion(key)) {
        BLog::Log(
            "[error]error happen when SetUITextureFromAtlasTexture DynamicAtlas, error message is {0} is not contains "
            "in atlasTemp, remove {0} from atlasTextureMap",
            key);
        atlasTextureMap.erase(found);
        return false;
    }
    // While it is being moved it must not count as gone: the two icons may share their texture.
    const auto shown = uiTextureAtlasMap.find(uiTexture);
    // Within the same atlas SetTextureByName just replaces the widget's key. Only a change of
    // atlas takes the widget out of the old one.
    if (shown != uiTextureAtlasMap.end() && !atlas->FindRegion(shown->second)) LeavePackedIcon(uiTexture);

    removeRefMap.erase(key);
    uiTextureIconMap.erase(uiTexture);
    uiTextureAtlasMap[uiTexture] = key;
    uiTexture->useDynamicAtlas = true;
    uiTexture->dynamicAtlas = this;
    atlas->SetTextureByName(*uiTexture, key);
    SetMaterialAndShader(uiTexture);
    return true;
}

void UIDynamicAtlas::LeavePackedIcon(Handle<UITexture> uiTexture) {
    const auto shown = uiTextureAtlasMap.extract(uiTexture);
    const auto packed = shown ? atlasTextureMap.find(shown.mapped()) : atlasTextureMap.end();
    if (packed == atlasTextureMap.end()) return;
    AtlasTemplate& atlas = *packed->second;
    atlas.ReduceUITextureRef(uiTexture);
    // Without a caching time the texture goes with its last widget. The keys stay in
    // atlasTextureMap without regions, and SetUITextureFromAtlasTexture drops each one when it is
    // next asked for.
    if (atlas.GetReferenceCount() == 0 && CacheTime <= 0) atlas.Destory();
}

void UIDynamicAtlas::SetMaterialAndShader(Handle<UITexture> uiTexture) {
    if (!uiTexture) return;
    const Ref<Material> material = uiTexture->GetGray() ? _grayMaterial : _mainMaterial;
    const Ref<Shader> shader = uiTexture->GetGray() ? _grayShader : _mainShader;
    if (material) uiTexture->SetMaterial(material);
    // The handle is tested again in case setting the material led to the widget's destruction.
    if (uiTexture && shader && uiTexture->GetShader() != shader) uiTexture->SetShader(shader);
}

bool UIDynamicAtlas::GetouterAndInner(const UITexture& uiTexture, Rect& outer, Rect& inner) const {
    const auto shown = uiTextureAtlasMap.find(const_cast<UITexture&>(uiTexture));
    if (shown == uiTextureAtlasMap.end()) return false;
    const auto packed = atlasTextureMap.find(shown->second);
    const Rect* region = packed == atlasTextureMap.end() ? nullptr : packed->second->FindRegion(shown->second);
    // There is one rectangle for each icon, so both results get it. When the answer is false they
    // keep their old values.
    if (region) outer = inner = *region;
    return region != nullptr;
}

void UIDynamicAtlas::ReduceUITextureRef(Handle<UITexture> uiTexture) {
    for (IconUsers* users : {&uiTextureIconMap, &uiTextureAtlasMap}) {
        const auto shown = users->extract(uiTexture);
        // The widget is already out of the map, so this looks at the others only. If none shows
        // the key, its release is set: at time 100 with a CacheTime of 30, OnFrame drops it from
        // 130 on.
        if (shown && std::ranges::none_of(*users, [&](const auto& other) { return other.second == shown.mapped(); })) {
            removeRefMap[shown.mapped()] = ResCommon::GlobalNowTime + CacheTime;
        }
    }
}

void UIDynamicAtlas::UpdateDynamicTexture() {
    const std::vector<std::string> packedKeys = CreatePack(iconTextureMap);
    if (packedKeys.empty()) return;
    // Moving a widget may run a script, which may clear the others.
    for (const auto& [widget, key] : IconUsers(uiTextureIconMap)) {
        // The walk goes over a copy, so each entry is checked against the live map, and a widget
        // that is gone or has taken another icon is skipped. For a key that was not packed the
        // move fails and the widget keeps its loose icon.
        const auto current = uiTextureIconMap.find(widget);
        if (widget && current != uiTextureIconMap.end() && current->second == key) {
            SetUITextureFromAtlasTexture(widget, key);
        }
    }
    // This must follow the moves. The moved widgets are no longer listed in uiTextureIconMap, so
    // they keep their new texture while the loose one is unloaded.
    for (const std::string& key : packedKeys) TryReleaseTextureFromIcon(key);
}

std::vector<std::string> UIDynamicAtlas::CreatePack(const std::vector<LooseIcon>& allTextures) {
    std::vector<Ref<Texture2D>> textures;
    std::vector<std::string> keys;
    for (const auto& [key, texture] : allTextures) {
        // An icon too large for even an empty atlas stays loose; it would otherwise stop the
        // packer and hold up those behind it. With a MaxAtlasSize of 1024 the longest side may be
        // 1022.
        if (!texture || std::max(texture->GetWidth(), texture->GetHeight()) + 2 * kPadding > MaxAtlasSize) continue;
        textures.push_back(texture);
        keys.push_back(key);
    }

    size_t packed = 0;
    // Each round fills one atlas. When fewer than PackGradient icons are left, they stay loose
    // until a later rebuild.
    while (std::cmp_greater_equal(textures.size() - packed, PackGradient)) {
        const RectanglePacker::Atlas result = RectanglePacker::PackTextures(
            std::span(textures).subspan(packed), kStartSide, kStartSide, kPadding, MaxAtlasSize);
        // Without this the loop would not end, as `packed` would stand still.
        if (result.regions.empty()) break;
        result.texture->SetName(fmt::format("{} atlasTexture {}", GetName(), _currentAtlasId++));

        TextMap<Rect> regions;
        // Regions follow the order of the keys from `packed` on: with 5 icons packed before, the
        // first region belongs to keys[5]. `packed` itself moves only in the loop below, which
        // enters the one template under all its keys.
        for (size_t i = packed; const Rect& region : result.regions) regions[keys[i++]] = region;
        const auto atlas = std::make_shared<AtlasTemplate>(result.texture, std::move(regions));
        for (size_t i = 0; i < result.regions.size(); ++i) atlasTextureMap[keys[packed++]] = atlas;
    }
    keys.resize(packed);
    return keys;
}

void UIDynamicAtlas::ReleaseTexture(const std::string& key) {
    removeRefMap.erase(key);
    TryReleaseTextureFromIcon(key);
    TryReleaseTextureFromAtlas(key);
}

void UIDynamicAtlas::TryReleaseTextureFromIcon(const std::string& key) {
    const auto loose = FindLoose(key);
    if (loose == iconTextureMap.end()) return;
    // Held here because erasing the entry drops the list's reference, while the widgets must still
    // be compared with the texture and cleared before it is unloaded.
    const Ref<Texture2D> texture = loose->texture;
    iconTextureMap.erase(loose);
    DismissIconUsers(uiTextureIconMap, key, texture);
    Unload(texture);
}

void UIDynamicAtlas::TryReleaseTextureFromAtlas(const std::string& key) {
    const auto packed = atlasTextureMap.extract(key);
    if (!packed) return;
    // Strikes the widgets out of this map; the template then clears their texture and destroys it
    // if no other widget uses it.
    std::erase_if(uiTextureAtlasMap, [&](const auto& user) { return user.second == key; });
    packed.mapped()->ReleaseTexture(key);
}

void UIDynamicAtlas::Release(bool destoryUITexture) {
    if (destoryUITexture) {
        for (const IconUsers* users : {&uiTextureIconMap, &uiTextureAtlasMap}) {
            for (const auto& [widget, key] : *users) Destroy(widget);
        }
    }
    // A template is stored under each of its keys, so Destory may run on it several times; after
    // the first it finds nothing left to clear.
    for (const auto& [key, atlas] : std::exchange(atlasTextureMap, {})) atlas->Destory();
    // A copy is walked because each call erases from iconTextureMap, and the key it is given must
    // outlive the erased entry.
    for (const LooseIcon& icon : std::vector(iconTextureMap)) TryReleaseTextureFromIcon(icon.key);
    uiTextureIconMap.clear();
    uiTextureAtlasMap.clear();
    assetBundleMap.clear();
    removeRefMap.clear();
    _mainMaterial = _grayMaterial = nullptr;
    _mainShader = _grayShader = nullptr;
}

}  // namespace ferro
