/*
 * Loads assets before the call returns, from stored bundles, built-in resources or packaged image
 * files. Where the web runtime rules out opening bundles at once, Refuse reports the attempt to
 * the scripts and the caller gets none. LoadGameObjectFromBundle gets its bundle through
 * LoadBundle, which opens only what ResService finds.
 */
#include "assets/loaders/SyncResLoader.h"

#include "assets/batch/StoredBundles.h"
#include "core/BLog.h"
#include "core/FileHelperEx.h"
#include "core/LuaScriptMgr.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/content/Resources.h"
#include "shell/util/BundleHelpers.h"
#include "update/ResService.h"

namespace ferro {
namespace {

/// Whether bundles cannot be had at once; the scripts are then told, so that they log it with their stack.
bool Refuse(std::string_view operation, std::string_view subject) {
    // Refuses only when both are set. The stack is that of the calling script, and is left empty
    // if it cannot be had.
    if (!WebGL_Confing::IsWebglRuntime || !WebGL_Confing::ResEnableWebMode) return false;
    const std::string stack = LuaScriptMgr::InvokeLuaFunction<std::string>("debug.traceback").value_or("");
    LuaScriptMgr::CallLuaFunction("logerror",
                                  BLog::Format("webgl环境不允许同步加载{0}{1}   {2}", operation, subject, stack));
    return true;
}

}  // namespace

Ref<Bundle> SyncResLoader::LoadBundle(std::string_view resPath, bool& resNeedDownLoad) {
    // Tells the empty results apart: true after a refusal, false where the bundle is not stored or
    // does not open.
    resNeedDownLoad = Refuse("LoadBundle ：", resPath);
    if (resNeedDownLoad) return {};
    ResLoadInfo info = ResService::GetInstance().GetResLoadInfo(resPath);
    return info.Exist() ? OpenStoredBundle(info) : nullptr;
}

Ref<Template> SyncResLoader::LoadGameObjectFromBundle(std::string_view resName) {
    // Refuse comes first, so a refused call is reported even for an empty name.
    if (Refuse("LoadGameObjectFromBundle : ", resName) || resName.empty()) return {};
    bool needsDownload = false;
    const Ref<Bundle> bundle = LoadBundle(Paths::GetAssetPath(resName), needsDownload);
    if (!bundle) {
        BLog::LogWarningOrError("SyncResLoader: LoadGameObjectFromBundle Failed. filePath = {0}", resName);
        return {};
    }
    // The closing is only put off, so the main asset can still be read below.
    BundleHelpers::DelayToUnload(bundle);
    return Cast<Template>(bundle->GetMainAsset());
}

Ref<Texture2D> SyncResLoader::LoadTextureFromRes(std::string_view path) {
    return Resources::Load<Texture2D>(path);
}

Ref<Texture2D> SyncResLoader::LoadTextureFromPng(std::string_view resName) {
    const std::string path = "/" + std::string(resName);
    Ref<Texture2D> texture = DecodePackagedImage(path);
    if (!texture) BLog::LogError("SyncResLoader: LoadTextureFromPng Failed. filePath = {0}", path);
    return texture;
}

Ref<Texture2D> SyncResLoader::LoadTextureFromBundle(std::string_view resName) {
    Refuse("LoadTextureFromBundle ：", resName);
    return {};
}

Ref<Texture2D> SyncResLoader::LoadTexture(std::string_view resName) {
    Refuse("LoadTexture ：", resName);
    return {};
}

Ref<Texture2D> SyncResLoader::LoadTextureFromBytes(std::string_view resName, int, int, TextureFormat) {
    Refuse("LoadTextureFromBytes ：", resName);
    return {};
}

// Gives none for a file that is missing, empty or cannot be decoded, and logs nothing, since the
// callers report that themselves. AsyncResLoader uses it too.
Ref<Texture2D> DecodePackagedImage(std::string_view path) {
    const std::optional<Bytes> file = FileHelperEx::ReadAllBytesInShippedAsset(path);
    if (!file || file->empty()) return {};
    Ref<Texture2D> texture = MakeAsset<Texture2D>();
    if (!texture->LoadImage(*file)) return {};
    texture->MakeUnreadable();
    return texture;
}

}  // namespace ferro
