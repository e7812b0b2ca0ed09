#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ferro {

/// Where files and URLs lie; a base of `Util`. A `url` is relative to a root, with or without a leading "/".
/// The path rules may be used from any thread once Initpath has run; the download and web URLs on the main thread only.
struct Paths {
    static inline std::string m_data_path;
    /// The writable area.
    static inline std::string m_persistent_data_path;
    /// The read-only package; the web root in the browser variant.
    static inline std::string m_shipped_assets_path;
    /// The package as it was launched with, in every variant.
    static inline std::string m_android_loadfromfile_path;
    static inline std::string m_temporary_cache_path;
    static inline std::string m_lua_script_path;
    static inline std::string sound_path = "sound";
    /// The file that holds the script packages' seed.
    static inline std::string lua_key_path;
    /// Replaces the platform's name as the resource folder.
    static inline std::string m_ResPlatform;

    /// Hook: shows which script asked for the writable area in a variant that has none.
    static inline std::function<void()> printLuaStack;

    /// Takes the roots from the launch options.
    static void Initpath();
    static void SetParams() {}

    static std::string GetPlatForm();
    static std::string GetResPlatform(bool needPCWXRes = false);
    /// Whether the engine's version holds one of the marks in the setting "mini_game_version_marks".
    static bool IsCustomMiniGameVersion();

    /// With a leading "/". Both fold "//" in a single pass, so "///" becomes "//".
    static std::string NormalizePath(std::string_view path);
    /// Without the first "/".
    static std::string StripFirstSplash(std::string_view path);

    /// Empty in the browser variant.
    static std::string GetWritablePath(std::string_view url);
    static std::string GetReadOnlyPath(std::string_view url, bool cdnUrl = true);
    static std::string GetReadOnlyPathForLoadFromFile(std::string_view url);
    static std::string GetReadOnlyConfuseJsonPath(std::string_view url) { return GetReadOnlyPath(url); }
    /// The writable copy where there is one, else the packaged file.
    static std::string GetReadablePath(std::string_view url);
    static std::string GetReadablePathForLoadFromFile(std::string_view url);
    /// A bundle's resource path: "/assetbundle/<platform>/<resName>".
    static std::string GetAssetPath(std::string_view resName);

    /// Every file is asked for at the remote resource version, whatever `version` says.
    static std::string GetHTTPDownloadPath(std::string_view url, int version, bool useBakUrl);
    static std::string GetWebResRootUrl();
    /// The web root that bypasses the content network; empty when it is not configured.
    static std::string GetWebResNoCDNUrl();

    /// Places that scripts may ask for and that this client does not have.
    static std::string GetDownWritablePath(std::string_view /*url*/) { return {}; }
    static std::string GetDownReadOnlyPath(std::string_view /*url*/) { return {}; }
    static std::string GetDownStreamPath(std::string_view /*url*/) { return {}; }
    static std::string GetCachePath(std::string_view /*url*/) { return {}; }
    static std::string GetLocalIp() { return {}; }

private:
    static inline bool m_gotAssetsPath = false;
    static inline std::string m_nocdn_shipped_assets_path;
};

}  // namespace ferro
