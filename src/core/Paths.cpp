/*
 * Builds file paths and URLs by joining a root to a normalized relative path. Initpath has to run
 * first, since it fills the roots from the launch options. WebGL_Confing::IsWebglRuntime then
 * splits the behaviour: outside the browser a writable copy is preferred to the packaged file,
 * inside it there is only the read-only web root. The web roots are worked out when first needed
 * and kept until Initpath runs again.
 */
#include "core/Paths.h"

#include <algorithm>
#include <filesystem>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/base/Threads.h"

namespace ferro {
namespace {

bool Contains(std::string_view text, std::string_view piece) {
    return text.find(piece) != text.npos;
}

/// Whether `text` holds one of the texts that a setting lists.
bool ContainsListed(std::string_view text, std::string_view setting, std::vector<std::string> defaults) {
    return std::ranges::any_of(Settings::Get(setting).AsStrings(std::move(defaults)),
                               [&](const std::string& mark) { return Contains(text, mark); });
}

bool HasWritableCopy(std::string_view url) {
    std::error_code ignored;
    // The runtime is tested first because GetWritablePath would otherwise call the printLuaStack
    // hook for a mere lookup. With the error code, a failed check counts as no copy instead of
    // throwing.
    return !WebGL_Confing::IsWebglRuntime && std::filesystem::is_regular_file(Paths::GetWritablePath(url), ignored);
}

/// A test server keeps one set of resources beside its builds.
void UseSharedTestResources(std::string& root) {
    // "x/Debug/ShippedAssets" becomes "x/Resource/ShippedAssets". A second pass finds nothing more
    // to replace.
    for (const char* build : {"Release/ShippedAssets", "Debug/ShippedAssets"}) {
        root = ReplaceAll(root, build, "Resource/ShippedAssets");
    }
}

}  // namespace

void Paths::Initpath() {
    const LaunchOptions& options = Application::Options;
    m_data_path = m_shipped_assets_path = m_android_loadfromfile_path = options.packagePath;
    m_persistent_data_path = options.writablePath;
    m_temporary_cache_path = options.writablePath + "/cache";
    // Both cached web roots are dropped, so that a repeated call derives them from the new package
    // path.
    m_gotAssetsPath = false;
    m_nocdn_shipped_assets_path.clear();
    BLog::Log("Read-only root: {0}", m_shipped_assets_path);
    if (!WebGL_Confing::IsWebglRuntime) return;

    // Must come before the first GetWebResRootUrl, which reads IsLocalTest while it rewrites the
    // root and then keeps the result.
    if (ContainsListed(m_shipped_assets_path, "local_test_addresses", {"127.0.0.1", "192.168."})) {
        WebGL_Confing::IsLocalTest = true;
        BLog::Log("The resources come from a local test server");
    }
    BLog::Log("GetWebResRootUrl WebGL_Confing.IsLocalTest = {0}", WebGL_Confing::IsLocalTest);
    BLog::Log("当前域名下的资源根路径: {0}", GetWebResRootUrl());
}

std::string Paths::GetPlatForm() {
    return WebGL_Confing::IsWxRuntime || WebGL_Confing::IsDyRuntime ? "minigame" : "android";
}

std::string Paths::GetResPlatform(bool /*needPCWXRes*/) {
    // The PC mini-game runtime wins even over a folder set in m_ResPlatform.
    if (WebGL_Confing::IsWxPCRuntime) return "minigame_pc";
    return m_ResPlatform.empty() ? GetPlatForm() : m_ResPlatform;
}

bool Paths::IsCustomMiniGameVersion() {
    return ContainsListed(Application::kEngineVersion, "mini_game_version_marks", {"-mini", "-instant"});
}

// Adds the slash before folding: "a//b" gives "/a/b", and "//a" gives "/a".
std::string Paths::NormalizePath(std::string_view path) {
    return ReplaceAll(path.starts_with('/') ? std::string(path) : "/" + std::string(path), "//", "/");
}

// Cuts one slash and folds afterwards, so "/a//b" gives "a/b", but "//a" still gives "/a".
std::string Paths::StripFirstSplash(std::string_view path) {
    return ReplaceAll(path.substr(path.starts_with('/') ? 1 : 0), "//", "/");
}

std::string Paths::GetWritablePath(std::string_view url) {
    if (!WebGL_Confing::IsWebglRuntime) return m_persistent_data_path + NormalizePath(url);
    // The hook runs on the main thread only; a call from another thread just gets the empty path.
    if (printLuaStack && MainThread::IsCurrent()) printLuaStack();
    return {};
}

std::string Paths::GetReadOnlyPath(std::string_view url, bool cdnUrl) {
    if (!WebGL_Confing::IsWebglRuntime) return m_shipped_assets_path + NormalizePath(url);
    // The direct root is asked for only when wanted, which avoids its complaint about a missing
    // address. If it is empty, the ordinary web root serves instead.
    const std::string direct = cdnUrl ? "" : GetWebResNoCDNUrl();
    return (direct.empty() ? GetWebResRootUrl() : direct) + NormalizePath(url);
}

std::string Paths::GetReadOnlyPathForLoadFromFile(std::string_view url) {
    return m_android_loadfromfile_path + NormalizePath(url);
}

std::string Paths::GetReadablePath(std::string_view url) {
    return HasWritableCopy(url) ? GetWritablePath(url) : GetReadOnlyPath(url);
}

// Differs from GetReadablePath only outside the browser, where the packaged file is looked up
// under the root as launched.
std::string Paths::GetReadablePathForLoadFromFile(std::string_view url) {
    if (WebGL_Confing::IsWebglRuntime) return GetReadOnlyPath(url);
    return HasWritableCopy(url) ? GetWritablePath(url) : GetReadOnlyPathForLoadFromFile(url);
}

std::string Paths::GetAssetPath(std::string_view resName) {
    return fmt::format("/assetbundle/{}/{}", GetResPlatform(), resName);
}

std::string Paths::GetHTTPDownloadPath(std::string_view url, int /*version*/, bool useBakUrl) {
    const std::string& root = useBakUrl ? ClientInfo::resRootBak : ClientInfo::resRoot;
    const int version = ClientInfo::remoteResVersion;
    // With rewriting on, the version stands in the folder as well as in the query: version 7 gives
    // "/mobileclient_version_7" and "?v=7". With it off, only the query carries it.
    const std::string folder = ClientInfo::bOpenUrlRewrite ? fmt::format("/mobileclient_version_{}", version) : "";
    return fmt::format("{}{}/{}?v={}", root, folder, NormalizePath(url), version);
}

// Rewrites m_shipped_assets_path in place, once, so GetReadOnlyPath and every other reader of that
// field see the shortened root afterwards.
std::string Paths::GetWebResRootUrl() {
    std::string& root = m_shipped_assets_path;
    if (m_gotAssetsPath) return root;

    if (Application::Options.packagePath.empty()) BLog::LogError("GetWebResRootUrl: there is no read-only package");
    if (WebGL_Confing::IsLocalTest) UseSharedTestResources(root);
    BLog::Log("m_shipped_assets_path {0} ", root);
    // "x/webgl_web/Debug/ShippedAssets" becomes "x/". On a local test server the step above has
    // already turned it into "x/webgl_web/Resource/ShippedAssets", which matches neither pattern
    // and stays.
    if (Contains(root, "webgl_web")) {
        root = ReplaceAll(ReplaceAll(root, "webgl_web/Debug/ShippedAssets", ""), "webgl_web/Release/ShippedAssets", "");
    } else {
        root = ReplaceAll(root, "webgl_wx/ShippedAssets", "");
    }
    BLog::Log("final m_shipped_assets_path {0} ", root);
    m_gotAssetsPath = true;
    return root;
}

std::string Paths::GetWebResNoCDNUrl() {
    std::string& root = m_nocdn_shipped_assets_path;
    // Only a non-empty root is kept, so while RemoteVersionUrl is unset each call tries, and
    // complains, again.
    if (!root.empty()) return root;

    std::string& remote = ClientInfo::RemoteVersionUrl;
    if (WebGL_Confing::IsLocalTest) {
        root = m_shipped_assets_path;
        UseSharedTestResources(root);
    } else if (remote.empty()) {
        constexpr std::string_view kComplaint = "GetWebResNoCDNUrl error, ClientInfo.RemoteVersionUrl is null";
        WebGL_Confing::IsWxRuntime ? BLog::LogError(kComplaint) : BLog::LogWarning(kComplaint);
    } else {
        // This is a reference, so the added slash stays in ClientInfo::RemoteVersionUrl for its
        // other readers. "x/v" becomes "x/v/" there, and the root "x/v/ShippedAssets".
        if (!remote.ends_with('/')) remote += '/';
        root = remote + "ShippedAssets";
    }
    return root;
}

}  // namespace ferro
