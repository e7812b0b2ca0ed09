// Window layouts, their cache, and the widgets that load together.

#include "assets/batch/BatchManager.h"
#include "core/BLog.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/scene/Template.h"
#include "shell/diagnostics/ProfileRecordToFile.h"
#include "ui/resources/UIResourceManager.h"
#include "ui/toolkit/UIHelper.h"
#include "ui/toolkit/UIInput.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/UITexture.h"

namespace ferro {
namespace {

std::string GetLayoutPath(std::string_view name) {
    return fmt::format("/gui/UI/{}.ferro3d", name);
}

// Gives the copy the original's name, whatever name Instantiate chose. A failed copy stays null
// and is passed on as such.
Handle<GameObject> CloneUnderItsName(const GameObject& original) {
    const Handle<GameObject> clone = Instantiate(original);
    if (clone) clone->SetName(original.GetName());
    return clone;
}

void HandOverClone(const GameObject& layout, const std::string& name, std::string_view sampleName) {
    Handle<GameObject> clone;
    {
        // The inner block ends the sample after the cloning, so the window's own start-up in the
        // callback is not measured with it.
        const ProfileSample sample(std::string(sampleName) + layout.GetName());
        clone = CloneUnderItsName(layout);
    }
    GameUIManager::instance()->LoadWindowCallBack(clone, name);
}

// Layouts on their way take none of the scheduler's slots.
void CountLayoutLoads(int change) {
    if (!UIResourceManager::mRealSynchronization) return;
    BatchManager& scheduler = BatchManager::instance();
    // Kept at zero or above, since the switch may be turned on between a load's +1 and its -1:
    // with a count of 0 the -1 leaves 0.
    scheduler.SetLayoutLoadingAssetCnt(std::max(0, scheduler.LayoutLoadingAssetCnt() + change));
}

/// True when it was not there yet.
template <class T>
bool AddOnce(std::vector<T>& list, const T& value) {
    if (std::ranges::find(list, value) != list.end()) return false;
    list.push_back(value);
    return true;
}

bool NamesAnIcon(Handle<UITexture> texture) {
    return texture && !texture->GetTexturePath().empty() && !texture->GetTextureName().empty();
}

// Undoes the hiding done by PushLabelIntoResInitList. Labels destroyed in the meantime are
// skipped.
void ShowLabels(const std::vector<Handle<UILabel>>& labels) {
    for (const Handle<UILabel>& label : labels) {
        if (label) label->SetAlpha(1);
    }
}

}  // namespace

// Connects the widgets' hooks to this manager. They look up instance() when they are called and so
// keep no pointer to it.
void UIResourceManager::BindWindows() {
    ResCommon& locator = ResCommon::instance();
    locator.checkWindowOpen = [](int group) {
        if (const Handle<GameUIManager> windows = GameUIManager::instance()) windows->CheckWindowOpen(group);
    };
    locator.pushSpriteIntoCreateContentList = [](auto sprite) { instance().PushSpriteIntoResInitList(sprite); };
    locator.pushTextureIntoCreateContentList = [](auto texture) { instance().PushTextureIntoResInitList(texture); };
    locator.pushLabelIntoCreateContentList = [](auto label) { instance().PushLabelIntoResInitList(label); };
    UIPanel::processResRequest = [] { instance().ProcessResRequest(); };
}

// Collects the bundles that the scripts have named for a window, as paths, without duplicates and
// without those already loaded.
std::vector<std::string> UIResourceManager::getWindowRefResourceByLua() const {
    std::vector<std::string> paths;
    const auto add = [&](const std::string& path) {
        if (!path.empty() && !mLoadedResources.Contains(path)) AddOnce(paths, path);
    };
    for (const std::string& icon : loadPanelRefIcon) {
        if (!icon.empty()) add(GetUrlFromIconPath(icon));
    }
    for (const std::string& atlas : loadPanelRefAtlas) {
        if (!atlas.empty()) add(GetAtlasPath(atlas, false));
    }
    return paths;
}

// Asks for the window's resources first and then for its layout. A cached layout is cloned at
// once; otherwise LoadWindowEnd carries on after the load. An exception on the way ends in the
// window's error handler.
void UIResourceManager::LoadWindow(const GameUIManager::Window& window) try {
    LoadWindowResources(window);

    const std::string& name = window->LayoutName;
    // The entry is made before the layout exists, so an empty windowObj means that it still has to
    // be loaded.
    WindowTemplateInfo& cached =
        WindowTemplate.try_emplace(name, WindowTemplateInfo{{}, window->TimeOut}).first->second;
    // Every use restarts the clock, so a layout expires by the time since it was last wanted.
    cached.startTime = ClientRoot::GlobalNowTime;
    if (cached.windowObj) {
        cached.timeOut = window->TimeOut;
        return GameUIManager::instance()->LoadWindowCallBack(CloneUnderItsName(*cached.windowObj), name);
    }
    // Counted before the load is requested. If the load ended inside the call, the -1 would come
    // first, be cut off at 0, and the late +1 would leave a count of 1 for good.
    CountLayoutLoads(+1);
    const auto onLoaded = [window](Handle<WWWLoaderBatch> batch) { instance().LoadWindowEnd(batch, *window); };
    AddWWWLoaderQueueToBatch(GetLayoutPath(name), {}, onLoaded, AssetPRI::DownloadPRI_Layout);
} catch (const std::exception& failure) {
    BLog::LogWarningOrError("[Key path: err happens! show window] LoadWindow Exception: {0}", failure.what());
    window->LoadWindowError();
}

void UIResourceManager::LoadWindowResources(const GameUIManager::Window& window) {
    const std::vector<std::string> paths = getWindowRefResourceByLua();
    // In synchronous mode the window is told once the whole group has loaded. Otherwise each
    // bundle goes in a batch of its own and the window is told straight away, with the loads
    // perhaps still running.
    if (UIHelper::openWindowSyn)
        return GetAtlases(
            paths, [window] { window->PanelResourceReadyCallback(); }, true);
    for (const std::string& path : paths) GetAtlases({path}, {}, true);
    window->PanelResourceReadyCallback();
}

// Takes a loaded layout, caches it if possible and hands a clone to the window manager.
void UIResourceManager::LoadWindowEnd(Handle<WWWLoaderBatch> batch, GameUIManager::StaticWindow& window) try {
    // Comes before anything that can return or throw, so the count goes down on failed loads too.
    CountLayoutLoads(-1);
    WWWLoaderBatch::Release(batch);
    if (!WWWLoaderBatch::CheckBatchValid(batch)) return window.LoadWindowError();

    const std::string& name = window.LayoutName;
    // The entry may have expired while the layout was loading, in which case this makes it again.
    WindowTemplateInfo& cached = WindowTemplate[name];
    cached.timeOut = window.TimeOut;
    cached.startTime = ClientRoot::GlobalNowTime;
    // A second load of the same layout may have ended first, and then its cached object is used.
    if (cached.windowObj) {
        return HandOverClone(*cached.windowObj, name, "instantiate ui obj (WindowTemplate not null): ");
    }

    const Ref<Template> layout = LoadTemplate(*batch);
    if (!layout) {
        BLog::Log("[Key path: err happens! show window] load window end , but cant Instantiate window! window name:{0}",
                  name);
        return window.LoadWindowError();
    }
    // With a holder, the layout is kept there as the original for later clones. Without one
    // nothing is cached, and this window is cloned from the template's root.
    if (const Handle<Transform> holder = GameUIManager::instance()->uiTemplate) {
        cached.windowObj = layout->Instantiate(holder);
        cached.windowObj->SetName(name);
    }
    HandOverClone(cached.windowObj ? *cached.windowObj : layout->GetRoot(), name, "instantiate ui obj: ");
} catch (const std::exception& failure) {
    BLog::LogWarning("{0}", failure.what());
    window.LoadWindowError();
}

// The template inside the bundle must bear the bundle's base name.
Ref<Template> UIResourceManager::LoadTemplate(const WWWLoaderBatch& batch) {
    const WWWLoader& loader = *batch.dependentLoaderQueue().front();
    return loader.Load<Template>(GetBaseName(loader.url()));
}

// One a pass, since a large layout takes a while to destroy.
void UIResourceManager::ReleaseOneExpiredTemplate() {
    // With a start of 100 and a timeout of 30, the entry is still kept at 130 and goes after that.
    // Entries whose layout is still loading can expire too.
    const auto expired = std::ranges::find_if(WindowTemplate, [](const auto& entry) {
        return ClientRoot::GlobalNowTime - entry.second.startTime > entry.second.timeOut;
    });
    if (expired != WindowTemplate.end()) DestroyImmediate(WindowTemplate.extract(expired).mapped().windowObj);
}

void UIResourceManager::ReleaseAllTemplates() {
    // The map is emptied before the objects are destroyed, so code run by their destruction finds
    // no dying entries.
    for (const auto& [name, cached] : std::exchange(WindowTemplate, {})) DestroyImmediate(cached.windowObj);
}

void UIResourceManager::LoadPrefab(const std::string& name, LuaFunction callback,
                                   const std::vector<std::string>& dependAtlas) {
    // The atlases are only set on their way; the prefab does not wait for them, and its sprites
    // are served when they arrive.
    GetAtlases(dependAtlas, {}, false);
    const auto onLoaded = [callback = std::move(callback)](Handle<WWWLoaderBatch> batch) {
        WWWLoaderBatch::Release(batch);
        if (!WWWLoaderBatch::CheckBatchValid(batch)) return;
        const Ref<Template> prefab = LoadTemplate(*batch);
        // The script gets a clone of the template's root, or nil if the bundle holds no template
        // of that name.
        callback(prefab ? CloneUnderItsName(prefab->GetRoot()) : nullptr);
    };
    AddWWWLoaderQueueToBatch(GetLayoutPath(name), {}, onLoaded, AssetPRI::DownloadPRI_Superlative);
}

void UIResourceManager::PushSpriteIntoResInitList(Handle<UISprite> sp) {
    AddOnce(mCreateList.sprites, sp);
}

void UIResourceManager::PushTextureIntoResInitList(Handle<UITexture> tex) {
    AddOnce(mCreateList.textures, tex);
}

void UIResourceManager::PushLabelIntoResInitList(Handle<UILabel> lb) {
    // Hidden until ShowLabels runs for the group, so the text does not appear ahead of the
    // pictures.
    lb->SetAlpha(0);
    mCreateList.labels.push_back(lb);
}

void UIResourceManager::ProcessResRequest() {
    if (mCreateList.sprites.empty() && mCreateList.textures.empty() && mCreateList.labels.empty()) return;
    // The group is taken out whole, so widgets created while it is being served are collected for
    // the next pass.
    ContentGroup group = std::exchange(mCreateList, {});
    if (UIHelper::openWindowSyn) return LoadAtlas(std::move(group));

    // Without synchronous mode each widget starts its own load, and the labels show without
    // waiting for the results.
    for (const Handle<UISprite>& sprite : group.sprites) {
        if (sprite && !sprite->GetAtlasName().empty()) sprite->InitAtlas();
    }
    for (const Handle<UITexture>& texture : group.textures) {
        if (NamesAnIcon(texture)) texture->GetTexture();
    }
    ShowLabels(group.labels);
    UIInput::UpdateAllInput();
}

// Gathers the bundles that the group still lacks, loads them as one batch and shows the widgets
// together afterwards.
void UIResourceManager::LoadAtlas(ContentGroup group) {
    std::vector<std::string> paths;
    for (const Handle<UISprite>& sprite : group.sprites) {
        if (sprite && !sprite->GetAtlasName().empty()) AddOnce(paths, GetAtlasPath(sprite->GetAtlasName(), false));
    }
    for (const Handle<UITexture>& texture : group.textures) {
        // Dynamic icons are left out, since they come from the packer rather than from an icon
        // bundle.
        if (!NamesAnIcon(texture) || texture->IsDynamic()) continue;
        const std::string path = texture->GetTexturePath();
        if (TextureCacheMap.contains(path + "/" + texture->GetTextureName())) continue;
        // AddOnce is true only for a path's first widget, so ten icons from one bundle start one
        // LoadIcon. That call registers the bundle, while the path in the batch only makes
        // ShowContent wait for it.
        if (!IconBundleCacheMap.contains(path) && AddOnce(paths, GetUrlFromIconPath(path))) LoadIcon(path, {});
    }
    GetAtlases(
        paths, [group = std::move(group)] { ShowContent(group); }, true);
}

void UIResourceManager::ShowContent(const ContentGroup& group) {
    for (const Handle<UISprite>& sprite : group.sprites) {
        // Initialising may destroy the sprite, so it is checked again before its panel is made.
        if (sprite) sprite->InitAtlas();
        if (sprite) sprite->CreatePanel();
    }
    for (const Handle<UITexture>& texture : group.textures) {
        // A widget that already has a texture needs no second request.
        if (!texture || texture->GetMainTexture()) continue;
        texture->GetTexture();
        if (texture) texture->CreatePanel();
    }
    // The labels come last, after the sprites and textures have been set up.
    ShowLabels(group.labels);
    UIInput::UpdateAllInput();
}

}  // namespace ferro
