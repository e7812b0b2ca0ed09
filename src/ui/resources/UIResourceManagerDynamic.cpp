/*
 * Serves widget icons from dynamic bundles through one packer object, which is created on first
 * use. GetDynamic binds at once if the packer knows the bundle; otherwise it loads the bundle,
 * registers it with the packer and then binds. DynamicBundleCacheMap keeps one hold on the loader
 * of each registered bundle, and ReleaseDynamicAtlas gives the holds back. When the packer has no
 * references left it is destroyed along with the whole map, and the next request builds a new one.
 */
#include "assets/shaders/ShaderManager.h"
#include "core/BLog.h"
#include "ui/atlas/UIDynamicAtlas.h"
#include "ui/resources/UIResourceManager.h"
#include "ui/toolkit/UITexture.h"

namespace ferro {

// With the switch off this is false for everything, and IsIconPath claims the same folder, so a
// path belongs to one of the two systems.
bool UIResourceManager::IsDynamicPath(std::string_view name) {
    return CommonConst::OpenDynamicIcon && name.find("/gui/Dynamic") != name.npos;
}

// ReleaseDynamicAtlas may destroy the packer, so the reference should be fetched anew rather than
// kept across a release.
UIDynamicAtlas& UIResourceManager::DynamicAtlasController() {
    if (_DynamicAtlasController) return *_DynamicAtlasController;

    const Handle<GameObject> object = GameObject::Create("DynamicAtlas Controller");
    object->GetTransform().SetLocalPosition(GetTransform().GetLocalPosition());
    // The object takes over this manager's position but is not placed under its transform, so it
    // has to outlive a scene change by itself.
    object->KeepAcrossScenes();
    _DynamicAtlasController = object->AddComponent<UIDynamicAtlas>();

    UIDynamicAtlas& packer = *_DynamicAtlasController;
    packer.CacheTime = DynamicCacheTime;
    const Ref<Shader> shader = ShaderManager::GetInstance().UITranspartColorShader();
    packer.SetMainMaterial(MakeAsset<Material>(shader));
    packer.SetMainShader(shader);
    return packer;
}

// The callback runs once on every branch: at the bottom for errors and for a bundle that is
// already there, and from onLoaded when a load is needed.
void UIResourceManager::GetDynamic(Handle<UITexture> uiTexture, std::string_view iconName, std::string_view dynamicPath,
                                   voidDelegate fun) {
    const std::string name = GetBaseName(dynamicPath);
    if (name.empty() || iconName.empty()) {
        BLog::LogError("[Key path: err happens!]get dynamic err, path or name is empty stack:{0}", "");
    } else if (!uiTexture) {
        BLog::LogError("[Key path: err happens!]get dynamic err, uiTexture is null stack:{0}", "");
    } else if (DynamicAtlasController().ContainAssetBundle(name)) {
        BindDynamic(uiTexture, iconName, name);
    } else {
        // What the widget wants is noted before the load and compared afterwards. If it asked for
        // icon A and was set to B meanwhile, the late answer for A is dropped.
        const auto wishOf = [](const UITexture& widget) {
            return std::pair(widget.GetTexturePath(), widget.GetTextureName());
        };
        const auto onLoaded = [=, icon = std::string(iconName), wish = wishOf(*uiTexture)] {
            // A widget that is gone, or has moved on to another icon, is left alone.
            if (uiTexture && wishOf(*uiTexture) == wish && instance().CheckDynamicIcon(name, icon)) {
                instance().BindDynamic(uiTexture, icon, name);
            }
            if (fun) fun();
        };
        if (HasDefaultIconToShow()) {
            BLog::Log("UIResourceManager.GetDynamic use default icon.   iconPath[{0}],iconName[{1}]", name, iconName);
            // Shown before the load starts, because a load that ends inside the call must not have
            // its icon overwritten by the stand-by.
            ShowDefaultIcon(uiTexture);
        }
        return LoadDynamic(name, onLoaded);
    }
    if (fun) fun();
}

// A failed load leaves the packer without the bundle, so that case ends here too, with the same
// message as a missing icon.
bool UIResourceManager::CheckDynamicIcon(const std::string& name, const std::string& iconName) {
    const Ref<Bundle> bundle = DynamicAtlasController().GetAssetBundle(name);
    if (bundle && bundle->Contains(iconName)) return true;
    BLog::LogError("[Key path: error happens!]get dynamic err, assetBundle {0} don't contains icon {1}", name,
                   iconName);
    return false;
}

void UIResourceManager::BindDynamic(Handle<UITexture> uiTexture, std::string_view iconName, const std::string& name) {
    if (!DynamicAtlasController().GetTexture(name, iconName, uiTexture)) {
        return BLog::LogError("[Key path: error happens!]get dynamic err, {0} is not in {1}, stack:{0}", iconName,
                              name);
    }
    // Binding can run widget code that destroys the widget, so it is checked again before it is
    // counted as a holder.
    if (uiTexture) AddResRefMap(uiTexture->GetGameObject(), name, ResourceType::Type_DynamicAtlas);
}

void UIResourceManager::LoadDynamic(std::string_view dynamicPath, voidDelegate fun) {
    // Folder and file share the name: "Hero" gives "/gui/Dynamic/Hero/Hero.ferro3d".
    const std::string path = fmt::format("/gui/Dynamic/{0}/{0}.ferro3d", dynamicPath);
    if (dynamicPath.empty()) {
        BLog::Log("[Key path: err happens!] want to load empty dynamic , stack:{0}", "");
    } else if (const auto preloaded = DynamicLoaderBatchDic.find(path); preloaded != DynamicLoaderBatchDic.end()) {
        // The packer that knew it may have been torn down since.
        InstantiateDynamicResource(*preloaded->second);
    } else {
        const auto onLoaded = [fun](Handle<WWWLoaderBatch> batch) {
            instance().InstantiateDynamicResource(*batch);
            // The callback runs after a failed load as well, so it has to check for itself whether
            // the bundle has arrived.
            WWWLoaderBatch::Release(batch);
            if (fun) fun();
        };
        AddWWWLoaderQueueToBatch(path, {}, onLoaded, AssetPRI::DownloadPRI_High);
        return;
    }
    if (fun) fun();
}

void UIResourceManager::InstantiateDynamicResource(const WWWLoaderBatch& batch) {
    const Handle<WWWLoader> loader = batch.dependentLoaderQueue().front();
    if (!loader->loadedSuccess()) {
        return BLog::LogError("[Key path: err happens!]InstantiateDynamicResource err, loader not load success");
    }
    const std::string name = GetBaseName(loader->url());
    // Two requests can load the same bundle side by side; the one that ends second stops here.
    if (DynamicAtlasController().ContainAssetBundle(name)) return;
    if (!loader->assetBundle()) {
        return BLog::LogError(
            "[Key path: err happens!]InstantiateDynamicResource err, loader.assetBundle is null of {0}", name);
    }
    DynamicAtlasController().AddAssetBundle(name, loader->assetBundle());
    // The hold is taken only for a new entry, which keeps one hold per entry to match the single
    // -1 on release.
    if (DynamicBundleCacheMap.emplace(name, loader).second) ChangeHolds(loader, +1);
    // So that it also goes when no widget ever gets an icon from it.
    if (loader->needClear) AddResRefMap({}, name, ResourceType::Type_DynamicAtlas);
}

// Lets go of one bundle, unless it is pinned, and then of the packer if nothing uses it any more.
void UIResourceManager::ReleaseDynamicAtlas(const std::string& dynamicName) {
    if (const auto kept = DynamicBundleCacheMap.find(dynamicName); kept != DynamicBundleCacheMap.end()) {
        if (kept->second && !kept->second->needClear) {
            return BLog::Log(
                "UIResourceManager.ReleaseDynamicAtlas the dynaicbundle dont need to clear up.  dynamicPath[{0}]",
                dynamicName);
        }
        ChangeHolds(kept->second, -1);
        DynamicBundleCacheMap.erase(kept);
    }
    if (_DynamicAtlasController) {
        _DynamicAtlasController->UnloadAssetBundle(dynamicName);
        if (_DynamicAtlasController->GetReferenceCount() > 0) return;
        // The member is emptied before the object is destroyed, so code run by the destruction
        // does not find the dying packer.
        DestroyImmediate(std::exchange(_DynamicAtlasController, {})->GetGameObject());
    }
    // Without a packer no bundle is registered anywhere, so the remaining holds go too, those of
    // pinned bundles included. A preloaded batch is registered again by LoadDynamic when it is
    // next needed.
    for (const auto& [name, loader] : std::exchange(DynamicBundleCacheMap, {})) ChangeHolds(loader, -1);
}

}  // namespace ferro
