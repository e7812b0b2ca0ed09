/*
 * Cuts single icons out of icon bundles and shares the decoded textures between widgets. GetIcon
 * tries the cheapest source first: a decode already under way, the texture cache, a cached bundle,
 * and at last a load. Bundles are cached under their icon path and textures under path plus icon
 * name, and the two are counted and released separately. A bundle that fails to load is replaced
 * by the stand-by bundle if there is one. Bundles from PreLoadRes are pinned: neither they nor
 * their textures are dropped on release.
 */
#include "assets/loaders/WebTexTool.h"
#include "assets/shaders/ShaderManager.h"
#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "ui/resources/UIResourceManager.h"
#include "ui/toolkit/UITexture.h"
#include "update/ResService.h"

namespace ferro {
namespace {

// "Item/Sword" gives "/gui/Icon/Item/Sword.ferro3d". "Dynamic/Hero/Hero" gives
// "/gui/Dynamic/Hero/Hero.ferro3d" if it may be dynamic, and otherwise lands below "/gui/Icon/"
// like the rest.
std::string IconBundlePath(std::string_view iconPath, bool mayBeDynamic) {
    const bool dynamic = mayBeDynamic && iconPath.starts_with("Dynamic");
    return fmt::format("/gui/{}{}.ferro3d", dynamic ? "" : "Icon/", iconPath);
}

// A new material for every call, so that setting one widget's texture does not change another's.
Ref<Material> MakeIconMaterial() {
    return MakeAsset<Material>(ShaderManager::GetInstance().UITranspartColorShader());
}

}  // namespace

// With the dynamic switch off, bundles from the dynamic folder are handled as ordinary icons.
bool UIResourceManager::IsIconPath(std::string_view name) {
    return name.find("/gui/Icon") != name.npos ||
           (!CommonConst::OpenDynamicIcon && name.find("/gui/Dynamic") != name.npos);
}

std::string UIResourceManager::GetUrlFromIconPath(std::string_view iconPath) {
    return IconBundlePath(iconPath, !CommonConst::OpenDynamicIcon);
}

// The way back from GetUrlFromIconPath. The result is the key of IconBundleCacheMap, so it has to
// equal the path that widgets ask with.
std::string UIResourceManager::GetIconPathFromUrl(std::string_view url) {
    size_t start = url.find("/gui/Icon/");
    if (start == url.npos) start = url.find("/gui/Dynamic/");
    std::string path(start == url.npos ? url : url.substr(start));
    // The order matters: "/gui/Icon/Item/Sword.ferro3d" becomes "Item/Sword", but with "/gui/" cut
    // first it would be "Icon/Item/Sword". For "/gui/Dynamic/Hero/Hero.ferro3d" only "/gui/"
    // applies, which leaves "Dynamic/Hero/Hero".
    for (const char* part : {".ferro3d", "/gui/Icon/", "/gui/"}) path = ReplaceAll(path, part, "");
    return path;
}

// The callback belongs to the load: it runs when that ends, or at once for an empty path or name.
// A widget served from a cache is set directly, without it.
void UIResourceManager::GetIcon(Handle<UITexture> t, std::string_view iconName, std::string_view iconPath,
                                voidDelegate fun) {
    if (iconPath.empty() || iconName.empty()) {
        BLog::Log("[Key path: err happens!]get icon err, path or name is empty stack:{0}", "");
        if (fun) fun();
        return;
    }
    const std::string key = fmt::format("{}/{}", iconPath, iconName);
    if (const auto pending = UITextureList.find(key); pending != UITextureList.end()) {
        // The same icon is being decoded right now, so the widget joins the list that
        // DecodeIconCallback serves.
        return pending->second.push_back(t);
    }
    const bool hasBundle = IconBundleCacheMap.contains(iconPath);
    if (hasBundle) AddResRefMap({}, iconPath, ResourceType::Type_IconBundle);

    // An entry without a texture does not count; the icon is then decoded again.
    if (const auto cached = TextureCacheMap.find(key); cached != TextureCacheMap.end() && cached->second) {
        // Passes its own Ref, so the texture lives through the call even if widget code makes the
        // cache drop it.
        return GiveCachedIcon(t, key, Ref(cached->second));
    }
    if (hasBundle) return BindIcon(t, key, iconName, iconPath);

    if (!UIHelper::IsWebglRuntime && HasDefaultIconToShow() &&
        ResService::GetInstance().CheckIsNeedUpdate(ToFullPath(GetUrlFromIconPath(iconPath)))) {
        BLog::Log("UIResourceManager.GetIcon use default icon.   iconPath[{0}],iconName[{1}]", iconPath, iconName);
        ShowDefaultIcon(t);
    }
    // The widget is not remembered here. The load only registers the bundle, and the callback has
    // to ask for the icon again.
    LoadIcon(iconPath, std::move(fun));
}

void UIResourceManager::GiveCachedIcon(Handle<UITexture> t, const std::string& key, const Ref<Texture>& texture) {
    if (!t) return BLog::LogWarning("[Key path: err happens!] UITexture is empty. iconName = {0}", key);
    // Counted before the texture is set, so that widget code which lets go at once finds a
    // reference to give back.
    AddResRefMap(t->GetGameObject(), key, ResourceType::Type_IconTexture);
    if (t->GetMaterial()) {
        if (t->GetMainTexture() != texture) t->SetMainTexture(texture);
        return;
    }
    const Ref<Material> material = MakeIconMaterial();
    material->SetMainTexture(texture);
    // The texture now sits in the new material, so the widget's own one is cleared. That may
    // destroy the widget, hence the check that follows.
    t->SetMainTexture({});
    if (t) t->SetMaterial(material);
}

// Decodes one icon from a cached bundle. The path must have an entry in IconBundleCacheMap,
// because the result of find is used unchecked.
void UIResourceManager::BindIcon(Handle<UITexture> t, const std::string& key, std::string_view iconName,
                                 std::string_view iconPath) {
    const Handle<WWWLoader> loader = IconBundleCacheMap.find(iconPath)->second;
    const Ref<Bundle> bundle = loader ? loader->assetBundle() : nullptr;
    if (bundle && bundle->Contains(iconName)) {
        const bool isStandBy = mDefaultIconBundle && mDefaultIconBundle->assetBundle() == bundle;
        // Listed before decoding, as the callback takes its widgets from this list and expects the
        // entry to exist.
        UITextureList[key] = {t};
        DecodeIconByWebTexTool(key, isStandBy ? mDefaultIconName : std::string(iconName), MakeIconMaterial(), bundle);
        // The binder answers inside the call, or never.
        if (UITextureList.erase(key) == 0) return;
    } else {
        BLog::LogError("[Key path: err happens!] Try Load '{0}' Icon from '{1}' bundle.", iconName, iconPath);
    }
    if (t) t->OnIconFailed();
}

// The callback gets keyName back, not resName, so the texture is cached under the requested icon
// even if another resource was decoded for it.
void UIResourceManager::DecodeIconByWebTexTool(const std::string& keyName, std::string resName, Ref<Material> mat,
                                               const Ref<Bundle>& bundle) {
    WebTexTool::DirectLoadAndCallBack(bundle, keyName, std::move(resName), std::move(mat), "",
                                      TextureCategory::UITexture,
                                      std::bind_front(&UIResourceManager::DecodeIconCallback, this));
}

// Caches the decoded texture and gives it to the waiting widgets.
void UIResourceManager::DecodeIconCallback(const std::string& name, const TextureDecoderResponseInfo& info) {
    const Ref<Texture> texture = info.Mat->GetMainTexture();
    texture->SetWrap(TextureWrap::Clamp);
    TextureCacheMap[name] = texture;
    // Registered without a holder first, so the texture is known to the bookkeeping even if the
    // waiting widgets are gone.
    AddResRefMap({}, name, ResourceType::Type_IconTexture);

    const auto waiting = UITextureList.extract(name);
    for (const Handle<UITexture> widget : waiting.mapped()) {
        if (!widget) continue;
        // Counted first: a widget that blurs the icon lets go of it at once.
        AddResRefMap(widget->GetGameObject(), name, ResourceType::Type_IconTexture);
        widget->SetMainTexture(texture);
        // Setting the texture can destroy the widget, so it is checked once more.
        if (widget) widget->InitAfterResLoad();
    }
}

void UIResourceManager::LoadIcon(std::string_view iconPath, voidDelegate fun) {
    const std::string path = GetUrlFromIconPath(iconPath);
    if (iconPath.empty()) BLog::Log("[Key path: err happens!] want to load empty icon , stack:{0}", "");
    // A preloaded bundle has been registered already, so there is nothing to load and the callback
    // runs at once.
    if (iconPath.empty() || IconLoaderBatchDic.contains(path)) {
        if (fun) fun();
        return;
    }
    const auto onLoaded = [fun = std::move(fun)](Handle<WWWLoaderBatch> batch) {
        instance().InstantiateIconResource(*batch);
        WWWLoaderBatch::Release(batch);
        if (fun) fun();
    };
    AddWWWLoaderQueueToBatch(path, {}, onLoaded, AssetPRI::DownloadPRI_High);
}

// Registers a loaded bundle under its icon path, with one hold for the map entry.
// ReleaseIconCacheBundle takes back exactly this.
void UIResourceManager::InstantiateIconResource(const WWWLoaderBatch& batch) {
    Handle<WWWLoader> loader = batch.dependentLoaderQueue().front();
    const std::string url = loader->url();
    // The url was read before this swap, so the stand-by bundle is filed under the path that was
    // asked for. Later requests find that entry and start no new load until it is released.
    if (!loader->loadedSuccess()) loader = mDefaultIconBundle;
    if (!loader || mLoadedResources.GetResourceInfo(url)) return;

    const std::string iconPath = GetIconPathFromUrl(url);
    mLoadedResources.AddResourceInfo(url, iconPath);
    ChangeHolds(loader, +1);
    IconBundleCacheMap[iconPath] = loader;
    AddResRefMap({}, iconPath, ResourceType::Type_IconBundle);
}

// PreLoadRes switches needClear off, and that is what marks a bundle as pinned.
bool UIResourceManager::IsPinnedIconBundle(std::string_view iconPath) const {
    const auto found = IconBundleCacheMap.find(iconPath);
    return found != IconBundleCacheMap.end() && found->second && !found->second->needClear;
}

void UIResourceManager::ReleaseIconCacheBundle(const std::string& iconPath) {
    const std::string url = ToFullPath(GetUrlFromIconPath(iconPath));
    if (!mLoadedResources.GetResourceInfo(url) || IsPinnedIconBundle(iconPath)) return;
    // The load record goes together with the entry; if it stayed, InstantiateIconResource would
    // refuse to register the bundle again.
    if (const auto entry = IconBundleCacheMap.extract(iconPath)) ChangeHolds(entry.mapped(), -1);
    mLoadedResources.Remove(url);
}

// The texture goes with its last Ref, so one that a script has passed on to another widget stays whole.
void UIResourceManager::ReleaseIconTexture(const std::string& key) {
    // The part before the last slash is the bundle's path: for "Item/Sword/icon_1" it is
    // "Item/Sword". Textures of a pinned bundle stay cached.
    if (!IsPinnedIconBundle(key.substr(0, key.rfind('/')))) TextureCacheMap.erase(key);
}

bool UIResourceManager::HasDefaultIconToShow() const {
    return mDefaultIconTexture && !ClientInfo::IsFullPackage();
}

void UIResourceManager::ShowDefaultIcon(Handle<UITexture> t) const {
    if (t) t->SetMainTexture(mDefaultIconTexture);
    // The widget is tested again because setting the texture can run code that destroys it.
    if (t) t->SetMaterial({});
}

// False when that bundle is the stand-by bundle already.
bool UIResourceManager::MakeWayForDefaultIcon(const std::string& relativePath) {
    if (!mDefaultIconBundle) return true;
    // The loader knows its full url, so the relative path is expanded before they are compared.
    if (mDefaultIconBundle->url() == ToFullPath(relativePath)) {
        BLog::Log("UIResourceManager.PreloadDefaultIcon the default icon already preload.  iconPath[{0}]",
                  relativePath);
        return false;
    }
    BLog::Log("UIResourceManager.PreloadDefaultIcon change the default icon. oldIcon[{0}] newIcon[{1}]",
              mDefaultIconBundle->url(), relativePath);
    DropDefaultIcon();
    return true;
}

// Bundle, texture and name are set together and go together. The member is emptied before the hold
// is given back.
void UIResourceManager::DropDefaultIcon() {
    ChangeHolds(std::exchange(mDefaultIconBundle, {}), -1);
    mDefaultIconTexture = nullptr;
    mDefaultIconName.clear();
}

void UIResourceManager::PreloadDefaultIcon(std::string iconbundle, std::string iconname) {
    if (iconbundle.empty() || iconname.empty()) {
        return BLog::LogError("UIResourceManager.PreloadDefaultIcon parameter error.");
    }
    const std::string path = IconBundlePath(iconbundle, true);
    // Asked here and again when the load ends, since another stand-by may have arrived in between.
    if (!MakeWayForDefaultIcon(path)) return;

    const auto onLoaded = [path, iconname](Handle<WWWLoaderBatch> batch) {
        UIResourceManager& self = instance();
        const Handle<WWWLoader> loader = batch->dependentLoaderQueue().front();
        WWWLoaderBatch::Release(batch);
        if (!self.MakeWayForDefaultIcon(path) || !loader->assetBundle()) return;
        self.mDefaultIconTexture = loader->Load<Texture>(iconname);
        if (!self.mDefaultIconTexture) return;
        self.mDefaultIconBundle = loader;
        self.mDefaultIconName = iconname;
        // This hold belongs to the stand-by role and is given back by DropDefaultIcon.
        ChangeHolds(loader, +1);
    };
    AddWWWLoaderQueueToBatch(path, {}, onLoaded, AssetPRI::DownloadPRI_High);
}

// Loads a bundle that is to stay. Its batch is not released but kept in a map, where LoadIcon and
// LoadDynamic find it by the same path.
void UIResourceManager::PreLoadRes(std::string resName, std::string type) {
    const std::string path = fmt::format("/gui/{}/{}.ferro3d", type, resName);
    if (IconLoaderBatchDic.contains(path) || DynamicLoaderBatchDic.contains(path)) {
        return BLog::Log("UIResourceManager.PreLoadRes the res already preload.  resPath[{0}]", path);
    }
    const auto onLoaded = [path, type](Handle<WWWLoaderBatch> batch) {
        if (!WWWLoaderBatch::CheckBatchValid(batch)) return;
        UIResourceManager& self = instance();
        // Must be set before the bundle is registered, because InstantiateDynamicResource reads it
        // to decide whether the bundle may be released.
        batch->dependentLoaderQueue().front()->needClear = false;
        if (type == "Dynamic" && CommonConst::OpenDynamicIcon) {
            // Two preloads of one path can be under way together; emplace lets only the first to
            // finish register its bundle.
            if (self.DynamicLoaderBatchDic.emplace(path, batch).second) self.InstantiateDynamicResource(*batch);
        } else if (type == "Icon" || type == "Dynamic") {
            if (self.IconLoaderBatchDic.emplace(path, batch).second) self.InstantiateIconResource(*batch);
        } else {
            BLog::LogError("UIResourceManager.PreLoadRes preload :  type error ! current type[{0}]", type);
        }
    };
    AddWWWLoaderQueueToBatch(path, {}, onLoaded, AssetPRI::DownloadPRI_Common);
}

}  // namespace ferro
