#include "assets/batch/WWWLoader.h"

#include "assets/FerroInterfaceAdapter.h"
#include "assets/batch/BatchManager.h"
#include "assets/batch/StoredBundles.h"
#include "assets/web/WebResLoader.h"
#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/ObjectTree.h"
#include "update/ResService.h"

namespace ferro {
namespace {

Handle<GameObject> CopyOf(const Ref<Template>& original) {
    return original ? ObjectTree::Copy(original->GetRoot(), original->GetName()) : nullptr;
}

}  // namespace

FERRO_DESCRIBE(WWWLoader) {}

const Ref<Bundle>& WWWLoader::assetBundle() const {
    return mBundleRequest ? mBundleRequest->GetBundle() : mAssetBundle;
}

Ref<Asset> WWWLoader::Load(std::string_view name) const {
    if (assetBundle()) return FerroInterfaceAdapter::Load(assetBundle(), name);
    BLog::LogError("AssetBundle is null when load from wwwloader, url = {0}, name = {1}", mAssetUrl, name);
    return {};
}

Ref<Asset> WWWLoader::Load(std::string_view name, const TypeInfo& type) const {
    if (assetBundle()) return FerroInterfaceAdapter::Load(assetBundle(), name, type);
    BLog::LogError("AssetBundle is null when load type from wwwloader, url = {0}, name = {1}, type={2}", mAssetUrl,
                   name, type.GetName());
    return {};
}

std::vector<Ref<Asset>> WWWLoader::LoadAll() {
    if (!assetBundle()) return {};
    if (!mLoadObjects) mLoadObjects = FerroInterfaceAdapter::LoadAll(assetBundle());
    return *mLoadObjects;
}

std::shared_ptr<AssetRequest> WWWLoader::LoadAsync(std::string name, const TypeInfo& type) const {
    return assetBundle() ? assetBundle()->LoadAsync(std::move(name), type) : nullptr;
}

std::shared_ptr<AssetRequest> WWWLoader::LoadAllAsync() const {
    return assetBundle() ? assetBundle()->LoadAllAsync() : nullptr;
}

Handle<GameObject> WWWLoader::Instantiate() const {
    return assetBundle() ? CopyOf(Cast<Template>(assetBundle()->GetMainAsset())) : nullptr;
}

Handle<GameObject> WWWLoader::InstantiateNew(std::string_view name) const {
    return assetBundle() ? CopyOf(Load<Template>(name)) : nullptr;
}

void WWWLoader::UnLoad(bool unloadAllLoadedObjects) {
    if (mUnLoaded || !assetBundle()) return;
    assetBundle()->Unload(unloadAllLoadedObjects);
    mBundleRequest.reset();
    mLoadObjects.reset();
    mUnLoaded = true;
}

void WWWLoader::ClearWithoutUnLoadBundle() {
    mAssetBundle = nullptr;
    mUnLoaded = true;
}

void WWWLoader::SetWWWLoaderRefCount(int count) {
    if (count == mRefCount) return;
    if (count <= 0 && mUnLoadFrame == 0) mUnLoadFrame = Time::GetFrameCount();
    if (count < 0) BLog::LogWarning("WWWLoader refcount small than zero, Check it!");
    mRefCount = std::max(count, 0);
    BatchManager::instance().NoteIdleness(*this);
}

bool WWWLoader::CanUnLoad() const {
    return isDone() && mRefCount <= 0 && Time::GetFrameCount() - mUnLoadFrame >= CommonConst::BundleDelayUnLoadFrame;
}

void WWWLoader::LogErrorWithLuaStack(std::string_view content) {
    BLog::LuaLog(BLog::kError, std::string(content) + '\n');
}

void WWWLoader::Reset() {
    needClear = true;
    AssetTypeMsgDebugOnly.clear();
    mJoined.clear();
    mBundleRequest.reset();
    mAssetBundle = nullptr;
    mLoadObjects.reset();
    mAssetUrl.clear();
    mPRIType = AssetPRI::DownloadPRI_Common;
    mLoadResult = AssetResult::Result_Succeed;
    mStage = Stage::Waiting;
    mRefCount = 0;
    mUnLoadFrame = 0;
    mUnLoaded = false;
    mLoadAllAfterSelfComplete = false;
}

void WWWLoader::LoadBundleRes() {
    if (WebGL_Confing::IsWebglRuntime && WebGL_Confing::ResEnableWebMode) {
        StartWebltLoadRes();
    } else if (mAssetUrl.empty()) {
        LogErrorWithLuaStack(BLog::Format("LoadBundleRes got NULL URL.\n->Loader Name:[{0}]", GetName()));
        SetLoadResult(AssetResult::Result_Error);
    } else if (ClientInfo::bPlayResDownload() && ResService::GetInstance().CheckIsNeedUpdate(mAssetUrl)) {
        Download();
    } else {
        StartLocalLoadRes();
    }
}

void WWWLoader::Download() {
    // On a copy: a callback may have another batch join.
    for (const Joined& joined : std::vector(mJoined)) {
        if (joined.batch) joined.batch->BatchNotFoundHandle(mAssetUrl);
    }
    BatchManager& manager = BatchManager::instance();
    manager.SetWwwDownloadingAssetCnt(manager.wwwDownloadingAssetCnt() + 1);
    ResService::GetInstance().CreateNewLoadQuest(mAssetUrl, static_cast<int>(mPRIType),
                                                 [self = Handle(this)](const DownResInfo& info) {
                                                     if (self) self->downloadDelegate(info);
                                                 });
}

void WWWLoader::downloadDelegate(const DownResInfo& info) {
    BatchManager& manager = BatchManager::instance();
    manager.SetWwwDownloadingAssetCnt(manager.wwwDownloadingAssetCnt() - 1);
    if (info.Result == DownloadResult::SUCCESS) return StartLocalLoadRes();

    // The callbacks may hand this loader to another path.
    const std::string path = mAssetUrl;
    SetLoadResult(AssetResult::Result_Error);
    BLog::LogWarning("Download Resource Failed: {0}", path);
}

void WWWLoader::StartLocalLoadRes() {
    if (mPRIType == AssetPRI::DownloadPRI_FromFile || mPRIType == AssetPRI::DownloadPRI_Layout) {
        LoadFromFile();
    } else {
        ClientRoot::StartCoroutineFunc(LoadLocalAssetBundleAsync(this));
    }
}

void WWWLoader::LoadFromFile() {
    ResLoadInfo info = ResService::GetInstance().GetResLoadInfo(mAssetUrl);
    if (!info.Exist()) {
        LogErrorWithLuaStack(BLog::Format("Load resource from file failed.\n->Resource Info:[{0}],\n->Other Info:[{1}]",
                                          info.ToString(), AssetTypeMsgDebugOnly));
    } else if (mAssetBundle = OpenStoredBundle(info); !mAssetBundle) {
        LogErrorWithLuaStack(
            BLog::Format("Load resource from file failed, but resource exist\n->URL:[{0}]", mAssetUrl));
    }
    SetLoadResult(mAssetBundle ? AssetResult::Result_Succeed : AssetResult::Result_Error);
}

Routine WWWLoader::LoadLocalAssetBundleAsync(Handle<WWWLoader> self) {
    ResLoadInfo info = ResService::GetInstance().GetResLoadInfo(self->mAssetUrl);
    if (info.Exist()) {
        self->mBundleRequest = OpenStoredBundleAsync(info);
        co_await self->mBundleRequest;
        if (!self) co_return;
    }

    if (!self->assetBundle()) {
        std::string message = BLog::Format("Load resource async failed.\n->Resource Info:[{0}],\n->Other Info:[{1}]",
                                           info.ToString(), self->AssetTypeMsgDebugOnly);
        if (info.Exist()) message += BLog::Format(", \n mBundleRequest.isDone: {0}", true);
        LogErrorWithLuaStack(message);
    }
    self->SetLoadResult(self->assetBundle() ? AssetResult::Result_Succeed : AssetResult::Result_Error);
}

void WWWLoader::StartWebltLoadRes() {
    ClientRoot::StartCoroutineFunc(LoadWebAssetBundleAsync(this));
}

Routine WWWLoader::LoadWebAssetBundleAsync(Handle<WWWLoader> self) {
    const std::string path = Paths::NormalizePath(self->mAssetUrl);
    if (self->mAssetUrl.empty()) {
        self->Finish(nullptr);
        BLog::LogError("LoadWebAssetBundleAsync: Assetbundle path is null!!");
    } else if (std::ranges::count(WebGL_Confing::WXPackageResList, path) > 0) {
        const Ref<Bundle> bundle = WebResLoader::GetAssetBundleInThePackage(path);
        BLog::Log("Res load from wxPackage {0} ! path:{1}", bundle ? "success" : "failed", path);
        self->Finish(bundle);
    } else {
        const WebResLoader::BundleCallback onArrived = [self](const Ref<Bundle>& bundle) {
            if (self) return self->Finish(bundle);
            if (bundle) bundle->Unload(false);
        };
        co_await WebResLoader::LoadAssetBundleFromWebRequest(path, onArrived);
    }
}

void WWWLoader::Finish(Ref<Bundle> bundle) {
    mAssetBundle = std::move(bundle);
    SetLoadResult(mAssetBundle ? AssetResult::Result_Succeed : AssetResult::Result_Error);
}

void WWWLoader::SetLoadResult(AssetResult result) {
    mLoadResult = result;
    WWWLoaderCallbacks();
}

void WWWLoader::WWWLoaderCallbacks() {
    // Any of these calls may free the batches, and with them this loader, which is then rented again at once.
    const Handle<WWWLoader> self = this;
    const std::vector<Joined> joined = std::exchange(mJoined, {});
    BatchManager::instance().OnOneWWWLoaderComplete(self);
    for (const auto& [batch, onComplete] : joined) {
        if (batch && self && onComplete) Guarded("loader callback", [&] { onComplete(self); });
    }
    for (const Joined& entry : joined) {
        if (entry.batch) entry.batch->AfterEachLoaderCmpInvokeBatchCB();
    }
}

}  // namespace ferro
