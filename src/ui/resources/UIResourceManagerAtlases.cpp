/*
 * Turns atlas bundles into atlas objects under this manager and hands them to the sprites and
 * scripts that wait for them. A request that misses AtlasDic starts a load; the loaded template is
 * cloned, its textures are decoded into the clone's material, and the decoder's callback publishes
 * the atlas in AtlasDic and serves the waiting lists. DecodingAtlas carries the atlas from the
 * start of a decode to that callback, so it has to be filled before the decoder is called. A
 * stand-by atlas, once preloaded, fills in for bundles that fail or still have to be fetched.
 * Releasing undoes the clone, the AtlasDic entry and the load record together.
 */
#include "assets/FerroInterfaceAdapter.h"
#include "assets/loaders/WebTexTool.h"
#include "assets/shaders/ShaderManager.h"
#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "platform/engine/scene/ObjectTree.h"
#include "ui/resources/UIResourceManager.h"
#include "ui/toolkit/UISprite.h"
#include "update/ResService.h"

namespace ferro {
namespace {

void LogDefaultAtlasIsThere(std::string_view name) {
    BLog::Log("UIResourceManager.PreLoadDefaultAtlas the default atlas already preload.  atlasname[{0}]", name);
}

}  // namespace

// The name "Common" gives "/gui/Atlas/Common.ferro3d", or "/effect/UIFrame/Common.ferro3d" for a
// frame effect.
std::string UIResourceManager::GetAtlasPath(std::string_view atlas, bool frameEffect) {
    return fmt::format("{}/{}.ferro3d", frameEffect ? "/effect/UIFrame" : "/gui/Atlas", atlas);
}

std::string UIResourceManager::GetAtlasFullPath(std::string_view atlas, bool frameEffect) {
    // The leading slash is cut off before the path is joined to the bundle header.
    return std::string(ResService::BundlePathHeader) + GetAtlasPath(atlas, frameEffect).substr(1);
}

// A hit may be the stand-by atlas entered under this name, so callers that need the atlas's own
// content compare the result with mdefaultAtlas.
Handle<UIAtlas> UIResourceManager::FindAtlas(std::string_view name) const {
    const auto found = AtlasDic.find(name);
    return found == AtlasDic.end() ? nullptr : found->second.Get();
}

// Looks through the direct children by name, which works because CloneAtlas puts its copies there
// under the atlas name. Unlike FindAtlas it also finds an atlas that is not published yet, and it
// does not find a stand-by under a borrowed name.
Handle<GameObject> UIResourceManager::FindAtlasObject(std::string_view name) const {
    for (const Transform* child : GetTransform().GetChildren()) {
        if (child->GetName() == name) return child->GetGameObject();
    }
    return {};
}

// By where it came from, whoever asks: its release finds the bundle by the type.
ResourceType UIResourceManager::GetAtlasType(std::string_view name) const {
    // Only a load record under the frame path makes it a frame. A name that is not loaded, or is
    // served by the stand-by atlas, therefore counts as Type_Atlas.
    const bool isFrame = mLoadedResources.GetResourceInfo(ToFullPath(GetAtlasPath(name, true)));
    return isFrame ? ResourceType::Type_Frame : ResourceType::Type_Atlas;
}

// Returns the atlas if it is there, the stand-by atlas while the real one has to be fetched, and
// otherwise nil. After a nil the sprite is served later through ProcessSyncRequest.
Handle<UIAtlas> UIResourceManager::GetAtlas(Handle<GameObject> obj, std::string_view name, voidDelegate fun,
                                            bool frameEffect) {
    // Copied because the load can end inside the call and run callbacks that change the string
    // behind the view, while the name is still needed below.
    const std::string ownName(name);
    if (const Handle<UIAtlas> atlas = GetAtlasInternal(obj, ownName, std::move(fun), frameEffect)) return atlas;
    // A load that has ended inside the call has served the sprite already.
    if (!mdefaultAtlas || FindAtlas(ownName) || ClientInfo::IsFullPackage() ||
        !ResService::GetInstance().CheckIsNeedUpdate(GetAtlasFullPath(ownName, frameEffect))) {
        return {};
    }
    BLog::Log("UIResourceManager.GetAtlas use default atlas.   atlasName[{0}]", ownName);
    return mdefaultAtlas;
}

// A hit is answered by the return value alone. The callback runs for an empty name and after a
// load, whether that load succeeded or not.
Handle<UIAtlas> UIResourceManager::GetAtlasInternal(Handle<GameObject> obj, const std::string& name, voidDelegate fun,
                                                    bool frameEffect) {
    if (name.empty()) {
        BLog::Log("[Key path: err happens!] want to get empty atlas stack:{0}", "");
        if (fun) fun();
        return {};
    }
    if (const Handle<UIAtlas> atlas = FindAtlas(name)) {
        // Only a request that brings an object is counted as a holder; scripts asking for sprite
        // names pass none.
        if (obj) AddResRefMap(obj, name, GetAtlasType(name));
        return atlas;
    }
    LoadAtlasBundle(GetAtlasPath(name, frameEffect), AssetPRI::DownloadPRI_High, [name, fun = std::move(fun)] {
        // Sprites and scripts are still waiting only if the load has failed.
        UIResourceManager& self = instance();
        // After a successful decode the waiting list is already empty and this does nothing. After
        // a failure it tells the sprites so.
        self.ProcessSyncRequest(name);
        if (!self.FindAtlas(name)) self.AnswerSpriteNames(name, {});
        if (fun) fun();
    });
    return {};
}

// Loads one bundle, builds its atlas and runs the callback last, when the result can be looked up.
// The callback is called unchecked, so it must not be empty.
void UIResourceManager::LoadAtlasBundle(std::string_view path, AssetPRI priority, voidDelegate fun) {
    const auto onLoaded = [fun = std::move(fun)](Handle<WWWLoaderBatch> batch) {
        instance().InstantiateUIResource(batch->dependentLoaderQueue().front());
        WWWLoaderBatch::Release(batch);
        fun();
    };
    AddWWWLoaderQueueToBatch(path, {}, onLoaded, priority);
}

// Loads a group of bundles as one batch and runs the callback once for the group. With
// absolutePath the entries are bundle paths as they stand, otherwise they are atlas names.
void UIResourceManager::GetAtlases(const std::vector<std::string>& atlasList, voidDelegate fun, bool absolutePath) {
    std::vector<std::string> paths;
    for (const std::string& entry : atlasList) {
        std::string path = absolutePath ? entry : GetAtlasPath(entry, false);
        // Bundles with a load record are left out. If nothing remains, the callback runs before
        // this method returns.
        if (!path.empty() && !mLoadedResources.Contains(path)) paths.push_back(std::move(path));
    }
    if (paths.empty()) {
        if (fun) fun();
        return;
    }
    const auto onLoaded = [fun = std::move(fun)](Handle<WWWLoaderBatch> batch) {
        // The loop walks a copy of the queue, since building an atlas runs sprite and script
        // callbacks that could change the original.
        for (const Handle<WWWLoader> loader : std::vector(batch->dependentLoaderQueue())) {
            instance().InstantiateUIResource(loader);
        }
        WWWLoaderBatch::Release(batch);
        if (fun) fun();
    };
    // The first path leads the batch and the rest follow as its dependents: A, B, C becomes A with
    // {B, C}. The empty check above keeps begin() + 1 valid.
    AddWWWLoaderQueueToBatch(paths.front(), {paths.begin() + 1, paths.end()}, onLoaded, AssetPRI::DownloadPRI_High);
}

void UIResourceManager::InstantiateUIResource(Handle<WWWLoader> loader) {
    if (!loader) return BLog::LogWarningOrError("[Key path: err happens!] In InstantiateUIResource loader = null");
    const std::string url = loader->url();
    const std::string name = GetBaseName(url);
    // Window code sends icon paths through GetAtlases too. Here they only had to be loaded; the
    // icon and dynamic code registers those bundles itself.
    if (IsIconPath(url) || IsDynamicPath(url)) return;
    // An atlas whose object someone has destroyed is made again.
    if (mLoadedResources.GetResourceInfo(url) && FindAtlasObject(name)) return;

    // On failure the name is pointed at the atlas it already has, or else at the stand-by. No load
    // record is written, so GetAtlases will try the bundle again, while GetAtlas is content with
    // the entry.
    if (!loader->loadedSuccess()) {
        if (!mdefaultAtlas) return;
        DecodingAtlas[name] = FindAtlas(name) ? FindAtlas(name) : mdefaultAtlas;
        return DecodeUIAtlasCallback(name);
    }
    const Handle<UIAtlas> atlas = CloneAtlas(*loader, name);
    if (!atlas) return;
    // Recorded before decoding, because the callback asks GetAtlasType, which recognises a frame
    // by this record. Written later, a frame would be counted as a plain atlas.
    mLoadedResources.AddResourceInfo(url, name);
    atlas->GetSpriteMaterial()->SetShader(ShaderManager::GetInstance().UITranspartColorShader());
    // The callback takes the atlas out of here, so the entry must exist before the decoder starts.
    DecodingAtlas[name] = atlas;
    DecodeResByWebTexTool(*atlas, loader->assetBundle());
    // The binder answers inside the call, or never.
    if (DecodingAtlas.erase(name) > 0) ReleaseAtlasData(url);
}

// Checks the template before copying it, so a bundle without a usable atlas leaves no object
// behind. The bundle must contain a template with the atlas's name.
Handle<UIAtlas> UIResourceManager::CloneAtlas(const WWWLoader& loader, const std::string& name) {
    const Ref<Template> source = FerroInterfaceAdapter::Load<Template>(loader.assetBundle(), name);
    if (!source) {
        BLog::LogWarningOrError(
            "InstantiateUIResource error, load atlas gameObject from bundle failed. name = {0}, bundle ={1}", name,
            loader.url());
        return {};
    }
    const Handle<UIAtlas> original = source->GetRoot().GetComponent<UIAtlas>();
    if (!original || !original->GetSpriteMaterial()) {
        BLog::LogWarningOrError(
            "[Key path: err happens! show window] InstantiateUIResource waring atlas.spriteMaterial {0}", loader.url());
        return {};
    }
    // Both the name and the parent matter, as FindAtlasObject searches this transform's children
    // by name.
    return ObjectTree::Copy(source->GetRoot(), name, GetTransform())->GetComponent<UIAtlas>();
}

// The atlas name serves as the key that comes back to the callback and as the name of the resource
// to decode. The result goes into the clone's sprite material.
void UIResourceManager::DecodeResByWebTexTool(UIAtlas& atlas, const Ref<Bundle>& bundle) {
    WebTexTool::DirectLoadAndCallBack(
        bundle, atlas.GetName(), atlas.GetName(), atlas.GetSpriteMaterial(), "", TextureCategory::UITexture,
        [this](const std::string& name, const TextureDecoderResponseInfo&) { DecodeUIAtlasCallback(name); });
}

// Publishes the atlas and serves whoever waits for it. The name must have an entry in
// DecodingAtlas, since the extracted node is read without a check.
void UIResourceManager::DecodeUIAtlasCallback(const std::string& name) {
    const Handle<UIAtlas> atlas = AtlasDic[name] = DecodingAtlas.extract(name).mapped();
    const ResourceType type = GetAtlasType(name);
    // Registered without a holder, so the reference bookkeeping knows the atlas even if no sprite
    // takes it.
    AddResRefMap({}, name, type);
    // The record may date from the time when the stand-by atlas served this name.
    RemoveResInfoMap[name].resourceType = type;

    // Scripts get nil for the stand-by atlas, because its sprite names are not those of the atlas
    // they asked for.
    AnswerSpriteNames(name, atlas == mdefaultAtlas ? nullptr : atlas);
    ProcessSyncRequest(name);
}

// Nil without an atlas. Each callback is let go once it has been called.
void UIResourceManager::AnswerSpriteNames(const std::string& name, Handle<UIAtlas> atlas) {
    // The list is taken out before the calls, so a callback that asks for the same atlas again
    // starts a new list instead of changing this one.
    const auto waiting = SpritesInAtlasCallback.extract(name);
    if (!waiting) return;
    const std::vector<std::string> names = atlas ? atlas->GetSpriteNames() : std::vector<std::string>();
    for (const LuaFunction& callback : waiting.mapped()) atlas ? callback(names) : callback(LuaValue());
}

// True only if the sprite was already waiting for this atlas. The first request puts it on the
// list and returns false, as do a null sprite and an atlas that is already there.
bool UIResourceManager::CheckDecodingAtlas(Handle<UISprite> sp) {
    if (!sp || FindAtlas(sp->GetAtlasName())) return false;
    std::vector<Handle<UISprite>>& waiting = mSyncSpriteList[sp->GetAtlasName()];
    if (std::ranges::find(waiting, sp) != waiting.end()) return true;
    waiting.push_back(sp);
    return false;
}

// Serves the sprites queued by CheckDecodingAtlas, or tells them that the load failed. The list is
// taken out first, so sprites queued meanwhile wait for another pass.
void UIResourceManager::ProcessSyncRequest(const std::string& atlas) {
    const auto waiting = mSyncSpriteList.extract(atlas);
    if (!waiting) return;
    for (const Handle<UISprite> sprite : waiting.mapped()) {
        // One that was destroyed or renamed has reported at that time.
        if (!sprite || sprite->GetAtlasName() != atlas) continue;
        // Looked up again for each sprite, since the callbacks of an earlier one may have released
        // the atlas.
        const Handle<UIAtlas> loaded = FindAtlas(atlas);
        if (!loaded) {
            sprite->OnAtlasFailed();
            continue;
        }
        // Counted first: its load callback may already let go again.
        AddResRefMap(sprite->GetGameObject(), atlas, GetAtlasType(atlas));
        sprite->SetAtlas(loaded);
        // SetAtlas can run code that destroys the sprite, hence the second check.
        if (sprite) sprite->InitAfterLoadAtlas();
    }
}

void UIResourceManager::GetSpritesInAtlas(std::string name, LuaFunction callback) {
    if (const Handle<UIAtlas> atlas = FindAtlas(name)) {
        if (atlas != mdefaultAtlas) callback(atlas->GetSpriteNames());
        return;
    }
    if (name.empty()) {
        // Logged there; no load starts, so nothing would ever answer.
        GetAtlasInternal({}, name, {}, false);
        callback(LuaValue());
        return;
    }
    // Listed first, since the load may end inside the call.
    SpritesInAtlasCallback[name].push_back(std::move(callback));
    GetAtlasInternal({}, name, {}, false);
}

// The atlas's own object becomes its holder.
Handle<UIAtlas> UIResourceManager::PinAtlas(const std::string& name) {
    // Nil if there is no such object or if it has no atlas component. Callers tell the two apart
    // with FindAtlasObject.
    const Handle<GameObject> object = FindAtlasObject(name);
    const Handle<UIAtlas> atlas = object ? object->GetComponent<UIAtlas>() : nullptr;
    if (atlas) AddResRefMap(object, name, GetAtlasType(name));
    return atlas;
}

// Loads an atlas in advance at common priority and pins it. If the load fails there is no object
// of that name, so PinAtlas does nothing, even where the stand-by atlas now serves the name.
void UIResourceManager::PreLoadAtlas(std::string atlasname) {
    if (PinAtlas(atlasname)) return;
    if (FindAtlasObject(atlasname)) BLog::Log("[key path] find transform but no atlas on it {0}", atlasname);
    LoadAtlasBundle(GetAtlasPath(atlasname, false), AssetPRI::DownloadPRI_Common,
                    [atlasname] { instance().PinAtlas(atlasname); });
}

// False when that atlas is the stand-by atlas already. One that is replaced stays pinned.
bool UIResourceManager::MakeWayForDefaultAtlas(std::string_view name) {
    if (!mdefaultAtlas) return true;
    if (mdefaultAtlas->GetName() == name) {
        LogDefaultAtlasIsThere(name);
        return false;
    }
    BLog::Log("UIResourceManager.PreLoadDefaultAtlas change the default atlas. oldAtlas[{0}] newAtlas[{1}]",
              mdefaultAtlas->GetName(), name);
    // Only the stand-by role ends here. Names already served by the old atlas keep it in AtlasDic.
    mdefaultAtlas = nullptr;
    return true;
}

void UIResourceManager::PreLoadDefaultAtlas(std::string atlasname, std::string spritename) {
    if (atlasname.empty() || spritename.empty()) {
        return BLog::LogError("UIResourceManager.PreLoadDefaultAtlas parameter error.");
    }
    // The old stand-by steps down before the new one is loaded, so there is none in the meantime.
    if (!MakeWayForDefaultAtlas(atlasname)) return;

    // Pins the atlas and gives it the stand-by role. The result matters only for the direct call
    // below, where false leads on to a load.
    const auto adopt = [atlasname, spritename] {
        UIResourceManager& self = instance();
        const Handle<UIAtlas> atlas = self.PinAtlas(atlasname);
        if (!atlas) return false;
        atlas->UseAsDefaultAtlas(spritename);
        // Checked again because another stand-by may have been set while this load was on its way.
        // The one that finishes last gets the role.
        if (self.MakeWayForDefaultAtlas(atlasname)) self.mdefaultAtlas = atlas;
        return true;
    };
    if (FindAtlasObject(atlasname)) {
        LogDefaultAtlasIsThere(atlasname);
        if (adopt()) return;
        BLog::Log("[key path] find transform but no atlas font on it {0}", atlasname);
    }
    LoadAtlasBundle(GetAtlasPath(atlasname, false), AssetPRI::DownloadPRI_High, adopt);
}

// Takes an atlas down in the reverse sense of InstantiateUIResource. If the object is already gone
// the record stays, and the next load makes the atlas anew.
void UIResourceManager::ReleaseAtlasData(const std::string& atlasPath) {
    const ResourceInfo* info = mLoadedResources.GetResourceInfo(atlasPath);
    if (!info) return BLog::Log("[Key path!error!] can't find atlasPath in LoadedResources! {0}", atlasPath);
    const Handle<GameObject> object = FindAtlasObject(info->mName);
    if (!object) return;

    // The material is the template's too, which lasts while the bundle is open.
    if (const Handle<UIAtlas> atlas = object->GetComponent<UIAtlas>(); atlas && atlas->GetSpriteMaterial()) {
        // The textures are taken out of the shared material before the clone lets go of it;
        // otherwise the template would keep them referenced.
        atlas->GetSpriteMaterial()->SetMainTexture({});
        atlas->GetSpriteMaterial()->SetTexture(ShaderManager::AlphaTexId, {});
        atlas->SetSpriteMaterial({});
    }
    // The entry goes only if it is dead or belongs to this object. A name that another atlas
    // serves, such as the stand-by, keeps its entry.
    if (const Handle<UIAtlas> served = FindAtlas(info->mName); !served || &served->GetGameObject() == object.Get()) {
        AtlasDic.erase(info->mName);
    }
    // The info pointer leads into this record, so its name must not be read after this line.
    mLoadedResources.Remove(atlasPath);
    DestroyImmediate(object);
}

}  // namespace ferro
