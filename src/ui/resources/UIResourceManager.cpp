/*
 * Counts which object holds which loaded resource, and frees a resource once it has gone without a
 * holder for its cache time. Callers come in through hooks that CreateInstance puts into
 * ResCommon, UIHelper and the widget classes. AddResRefMap and ReduceResRefCount keep two maps in
 * step: ResObjRefMap leads from object to key, RemoveResInfoMap from key to count and time.
 * TryUnloadUIResouce sweeps both and hands each expired key to RemoveResData, which picks the
 * release by resource type. Reload sets the counts to 0 and then forces the same sweep.
 */
#include "ui/resources/UIResourceManager.h"

#include "assets/batch/BatchManager.h"
#include "assets/loaders/AsyncResLoader.h"
#include "assets/loaders/SyncResLoader.h"
#include "assets/shaders/ShaderManager.h"
#include "assets/web/WebResLoader.h"
#include "core/BLog.h"
#include "core/LuaScriptMgr.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/scene/Describe.h"
#include "shell/diagnostics/StatHelper.h"
#include "shell/util/BundleHelpers.h"
#include "ui/toolkit/UISprite.h"
#include "ui/toolkit/UITexture.h"
#include "update/ResService.h"

namespace ferro {
namespace {

constexpr char kObjectName[] = "UI_Resource";
constexpr Vector3 kOutOfSight{-10000, -10000, 0};
constexpr float kBetterListTimeout = 30;

template <class... Elements>
struct BufferPools {
    static void Enable(float timeOut) {
        ((BetterList<Elements>::UsePool = true, BetterList<Elements>::timeOut = timeOut), ...);
    }
    static void Update() { (BetterList<Elements>::Update(), ...); }
};
using SharedBufferPools = BufferPools<Vector3, Vector2, Color32, int>;

std::vector<LuaValue> CallWithList(const LuaFunction& function, const std::vector<LuaValue>& arguments) {
    std::vector<LuaValue> results;
    if (!function) return results;
    lua_State* L = LuaScriptMgr::GetState();
    const LuaStackGuard guard(L);
    const int base = lua_gettop(L), count = static_cast<int>(arguments.size());
    ReserveStack(L, count + 1);
    function.PushOnto(L);
    for (const LuaValue& argument : arguments) argument.PushOnto(L);
    // The call replaces the function and its arguments by the results. With base 3 and two
    // arguments, the function is at 4 and the arguments are at 5 and 6; a single result then sits
    // at 4, so reading starts at base + 1. On failure there is one message on top instead, and the
    // caller gets an empty list.
    if (lua_pcall(L, count, LUA_MULTRET, 0) != 0) {
        BLog::LuaLog(BLog::kError, LuaValue(L, -1).ToString());
        return results;
    }
    for (int index = base + 1; index <= lua_gettop(L); ++index) results.emplace_back(L, index);
    return results;
}

}  // namespace

FERRO_DESCRIBE(UIResourceManager) {}

void UIResourceManager::InitDelegate() {
    ResCommon::instance().getResPlatform = Paths::GetResPlatform;
}

void UIResourceManager::CreateInstance() {
    BLog::Log("UIResourceManager Init");
    // The handle is empty again once the manager has been destroyed, so a later call gets past
    // this line and fills the hooks anew.
    if (mInst) return;

    Handle<GameObject> object = GameObject::Find(kObjectName);
    if (!object) {
        object = GameObject::Create(kObjectName);
        object->GetTransform().SetLocalPosition(kOutOfSight);
    }
    object->KeepAcrossScenes();
    // Set before the hooks are filled, so that a call of instance() from here on finds this
    // manager instead of starting a second creation.
    mInst = object->GetOrAddComponent<UIResourceManager>();

    InitDelegate();
    mInst->BindLocator();
    mInst->BindToolkit();
    BindWindows();
    StatHelper::ListenToLog();
}

UIResourceManager& UIResourceManager::instance() {
    if (!mInst) CreateInstance();
    return *mInst;
}

// The hooks go through instance(), since a script can destroy the manager like any other object.
void UIResourceManager::BindLocator() {
    ResCommon& locator = ResCommon::instance();
    locator.getAtlas = [](auto... request) { return instance().GetAtlas(std::move(request)...); };
    locator.checkDecodingAtlas = [](Handle<UISprite> sprite) { return instance().CheckDecodingAtlas(sprite); };
    locator.getAtlases = [](const std::vector<std::string>& names, voidDelegate fun) {
        instance().GetAtlases(names, std::move(fun), false);
    };
    locator.getIcon = [](Handle<UITexture> widget, std::string_view name, std::string_view path, voidDelegate fun,
                         bool /*lossless*/) { instance().GetIcon(widget, name, path, std::move(fun)); };
    locator.getDynamic = [](Handle<UITexture> widget, std::string_view name, std::string_view path, voidDelegate fun,
                            bool /*lossless*/) { instance().GetDynamic(widget, name, path, std::move(fun)); };
    locator.loadTextureFromBytes = SyncResLoader::LoadTextureFromBytes;
    locator.loadTextureFromBundle = SyncResLoader::LoadTextureFromBundle;
    locator.asyncLoadTextureFromBytes = [](auto... request) { AsyncResLoader::LoadTextureFromBytes(request...); };
    locator.delayToUnload = BundleHelpers::DelayToUnload;
    locator.getbundleInShippedAsset = [](std::string_view path) {
        if (WebGL_Confing::IsWebglRuntime) return WebResLoader::GetInitAssetBundle(path);
        bool needsDownload = false;
        return SyncResLoader::LoadBundle(path, needsDownload);
    };
}

void UIResourceManager::BindToolkit() {
    UIHelper::doLuaString = [](std::string_view text) {
        return LuaScriptMgr::DoString(text).value_or(std::vector<LuaValue>());
    };
    UIHelper::callLuaFunction = CallWithList;
    UIHelper::getTransparentVersion = [](const Ref<Shader>& shader) {
        return ShaderManager::GetInstance().GetTransparentVersion(shader);
    };
    UIHelper::findShader = [](std::string_view name) { return ShaderManager::GetInstance().FindShader(name); };
    UIHelper::getDefaultIconTexture = GetDefaultIconTexture;
    UIHelper::getDefaultAtlasTexture = GetDefaultAtlasTexture;

    // Widgets are also destroyed at quit, when no new manager may be made for them.
    UISprite::ReduceAtlasCountHandler = [](Handle<UISprite> sprite, std::string_view /*atlasName*/) {
        if (mInst && sprite) mInst->ReduceResRefCount(sprite->GetGameObject());
    };
    UITexture::reduceResRefDelegate = [](Handle<GameObject> holder, std::string_view /*key*/) {
        if (mInst) mInst->ReduceResRefCount(holder);
    };
    SharedBufferPools::Enable(kBetterListTimeout);
    UIAtlas::DelGetSpriteAtlasMap = []() -> const UIAtlas::SpriteAtlasMap& { return instance().GetResObjRefMap(); };
}

void UIResourceManager::OnCreate() {
    constexpr size_t kUsualHolders = 1100;
    ResObjRefMap.reserve(kUsualHolders);
}

void UIResourceManager::SetCommonCacheTime(float seconds) {
    // With the default bounds, 30 becomes 60 and 500 becomes 180. The upper bound is applied last,
    // so it wins if the two are ever set the wrong way round.
    mResCacheTime = std::fmin(std::fmax(seconds, MinResCacheTime), MaxResCacheTime);
    BLog::Log("Set Atlas Cache Time={0}", mResCacheTime);
}

float UIResourceManager::GetResCacheTime(ResourceType type, std::string_view key) const {
    float seconds = mResCacheTime;
    if (type == ResourceType::Type_IconBundle) seconds = IconCacheTime;
    if (type == ResourceType::Type_DynamicAtlas) seconds = DynamicCacheTime;
    const auto own = ResCacheTimeDic.find(key);
    // An icon bundle with 5 seconds for its type and 20 of its own gets 20; with 2 of its own it
    // keeps 5.
    return own == ResCacheTimeDic.end() ? seconds : std::max(seconds, own->second);
}

void UIResourceManager::AddResRefMap(Handle<GameObject> obj, std::string_view name, ResourceType sType) {
    if (!obj) {
        // A key that is known keeps its record, so neither a running count nor an earlier time is
        // reset.
        RemoveResInfoMap.try_emplace(std::string(name), RemoveResInfo{0, ClientRoot::GlobalNowTime, sType});
    } else if (ResObjRefMap.try_emplace(obj, name).second) {
        // A new key starts from a count of 0. Taking hold also puts the time back to kHeld, which
        // stops the expiry of a resource that had lost its last holder.
        RemoveResInfo& record = RemoveResInfoMap[std::string(name)];
        record = {record.count + 1, RemoveResInfo::kHeld, sType};
    }
}

void UIResourceManager::ReduceResRefCount(Handle<GameObject> obj) {
    // The entry is taken out before the count is lowered, so a second call for the same object
    // finds nothing and changes nothing.
    if (const auto hold = ResObjRefMap.extract(obj)) DropHold(hold.mapped());
}

void UIResourceManager::DropHold(std::string_view key) {
    const auto found = RemoveResInfoMap.find(key);
    // Keeps the count from going below 0. Only the step from 1 to 0 starts the cache time.
    if (found == RemoveResInfoMap.end() || found->second.count == 0) return;
    if (--found->second.count == 0) found->second.time = ClientRoot::GlobalNowTime;
}

void UIResourceManager::TryUnloadUIResouce(bool force) {
    if (!force && ClientRoot::GlobalNowTime - mLastTickTime <= AtlasRemoveRepeatrate) return;
    mLastTickTime = ClientRoot::GlobalNowTime;
    // Called every frame before the window manager's update, which a failure here must not hold up.
    try {
        SharedBufferPools::Update();
        ReleaseExpired(force);
        ReleaseOneExpiredTemplate();
    } catch (const std::exception& failure) {
        BLog::LogWarning("{0}", failure.what());
    }
}

void UIResourceManager::ReleaseExpired(bool force) {
    // A widget whose object was never active is not told of its end, and so cannot let go.
    std::erase_if(ResObjRefMap, [&](const auto& hold) {
        // The cache time starts when the sweep notices the lost object, not when the object went.
        // In a forced pass the resource is freed by the loop below all the same.
        if (!hold.first) DropHold(hold.second);
        return !hold.first;
    });

    // The keys are copied out first, because erasing a record while the loop stands on it would
    // break the iteration and destroy the key that is still needed.
    std::vector<std::pair<std::string, ResourceType>> expired;
    for (const auto& [key, record] : RemoveResInfoMap) {
        if (record.count > 0) continue;
        // An icon bundle let go at 100 with a cache time of 5 is freed by the first pass at 105 or
        // later.
        if (force || ClientRoot::GlobalNowTime - record.time >= GetResCacheTime(record.resourceType, key)) {
            expired.emplace_back(key, record.resourceType);
        }
    }
    for (const auto& [key, type] : expired) {
        // The record goes before the data, so that a hold taken during the release starts a new
        // record and is not wiped out afterwards.
        RemoveResInfoMap.erase(key);
        RemoveResData(key, type);
    }
}

void UIResourceManager::RemoveResData(const std::string& name, ResourceType sType) {
    // Caught here for each resource, so that one failed release does not keep the rest of the
    // expired ones from being freed.
    try {
        switch (sType) {
            case ResourceType::Type_Atlas: return ReleaseAtlasData(ToFullPath(GetAtlasPath(name, false)));
            case ResourceType::Type_Frame: return ReleaseAtlasData(ToFullPath(GetAtlasPath(name, true)));
            case ResourceType::Type_IconBundle: return ReleaseIconCacheBundle(name);
            case ResourceType::Type_IconTexture: return ReleaseIconTexture(name);
            case ResourceType::Type_DynamicAtlas: return ReleaseDynamicAtlas(name);
        }
    } catch (const std::exception& failure) {
        BLog::LogWarning("{0}", failure.what());
    }
}

void UIResourceManager::Reload() {
    // A count of 0 is what lets the forced sweep take a record. The time of a held one stays at
    // kHeld, which only a forced pass disregards.
    for (auto& [key, record] : RemoveResInfoMap) record.count = 0;
    // Or the old widgets would later lower the counts of the new ones.
    ResObjRefMap.clear();
    ReleaseAllTemplates();
    // Failures inside are logged there and do not stop the rest of the reload.
    TryUnloadUIResouce(true);
    ReloadSetting();
    mdefaultAtlas = nullptr;
    DropDefaultIcon();
}

void UIResourceManager::ReloadSetting() {
    BLog::Log("UIResourceManager Reload Setting");
    const std::string path = "/misc/" + Paths::GetResPlatform(false) + "/panel_setting.lua";
    LuaScriptMgr::DoFile(ResService::GetInstance().ReadFileWithVersion(path), path);
}

Handle<WWWLoaderBatch> UIResourceManager::AddWWWLoaderQueueToBatch(std::string_view MainAssetUrl,
                                                                   const std::vector<std::string>& dependes,
                                                                   WWWLoaderBatch::BatchComplete fun,
                                                                   AssetPRI assetPRIType) {
    if (MainAssetUrl.empty()) return {};
    BatchManager& scheduler = BatchManager::instance();
    // The batch is filled completely before CmpInsertElementToBatch. Since a completion may run
    // inside the asking call, the callback must not count on the caller already having the
    // returned handle.
    const Handle<WWWLoaderBatch> batch = scheduler.CreateBatchLoader(std::move(fun), {}, true);
    batch->SetBatchName(fmt::format("UIResourceManager {}", MainAssetUrl));
    scheduler.AddDependentLoaderToBatch(batch, ToFullPath(MainAssetUrl), assetPRIType);
    for (const std::string& path : dependes) {
        scheduler.AddDependentLoaderToBatch(batch, ToFullPath(path), AssetPRI::DownloadPRI_High);
    }
    batch->CmpInsertElementToBatch();
    return batch;
}

Ref<Texture> UIResourceManager::GetDefaultIconTexture() {
    return mInst ? mInst->mDefaultIconTexture : nullptr;
}

Ref<Texture> UIResourceManager::GetDefaultAtlasTexture() {
    return mInst && mInst->mdefaultAtlas ? mInst->mdefaultAtlas->GetTexture() : nullptr;
}

std::string UIResourceManager::ToFullPath(std::string_view relativePath) {
    return fmt::format("/assetbundle/{}{}", Paths::GetResPlatform(true), relativePath);
}

std::string UIResourceManager::GetBaseName(std::string_view path) {
    // Only the last ending is cut: "/a/b.c.d" gives "b.c".
    return std::filesystem::path(path).stem();
}

void UIResourceManager::ChangeHolds(Handle<WWWLoader> loader, int change) {
    // The change is relative, 1 to take a hold and -1 to give it back; an empty loader is passed
    // over.
    if (loader) loader->SetWWWLoaderRefCount(loader->WWWLoaderRefCount() + change);
}

}  // namespace ferro
