#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ferro {

enum class ForceUpdateOption { NO_UPDATE = 0, NEED_CONFIRM_UPDATE = 1, FORCE_UPDATE = 2 };

/// What the platform file and the configuration server say about this client. Main thread only.
class ClientInfo {
public:
    // From the platform file.
    static inline bool IsHorizontal = false;
    static inline int LoginMode = 0;
    static inline std::string DitchName;  ///< The distribution channel.
    static inline std::string ConfigUrl;
    static inline std::string ConfigUrl2;
    static inline std::string StaticUrl;  ///< Where launch records go.
    static inline std::string RemoteVersionUrl;
    static inline std::string LocalSDKVersion;
    static inline int InitSdkInRuntime = 0;
    static inline bool IsPrivateCfuLink = false;
    static inline bool IsTimeCfuLink = false;
    static inline bool bSkipUpdate = false;
    static inline int ResourceLuaVersion = 0;
    static inline int ResConfigVer = 2;
    static inline bool bIsAppstore = false;
    static inline bool bNoLoadingLogo = false;
    static inline int logoPositionX = 0;
    static inline int logoPositionY = 90;
    static inline bool login_in_loading = false;
    static inline bool nowifi_download_tips = false;
    static inline bool open_report_statics = false;
    /// Where error reports go. Read it through GetErrorUrl.
    static inline std::string error_url;

    // From the configuration server.
    static inline bool IsCheckServer = false;
    static inline bool upLoad_last_clientLog_flag = true;
    static inline std::string upLoad_clientLog_url;
    static inline std::string resRoot;
    static inline std::string resRootBak;
    static inline int remoteResVersion = 0;
    static inline std::string forceUpdateUrl;
    static inline bool bOpenUrlRewrite = false;
    static inline ForceUpdateOption UpdateOption = ForceUpdateOption::NO_UPDATE;
    static inline bool IsOpenDllUpdate = false;
    static inline bool IsUpdateAfterLogin = false;

    /// Set by the scripts.
    static inline int PlayerLevel = 0;
    static constexpr std::string_view Egateway = "gateway_v2";

    static bool NeedInitSdk() { return InitSdkInRuntime == 1 && (LoginMode == 1 || LoginMode == 5); }
    static bool SkipCheckInternetReachability() { return bIsAppstore; }

    /// How the values below reach the resource service, which fills this. Until then they read as 0.
    struct ResourceHooks {
        std::function<int()> getGlobalVersion;
        std::function<void(int)> setGlobalVersion;
        std::function<int()> getLocalLevel;
        std::function<void(int)> setLocalLevel;
        /// The data database fails its verification and is not marked as never to be downloaded.
        std::function<bool()> needsDataDatabase;
    };
    static ResourceHooks& GetResourceHooks();

    /// The level of a package that holds every resource.
    static constexpr int kFullPackageLevel = 40;

    static int localResVersion();
    static void SetLocalResVersion(int version);
    static int ResLevel();
    static void SetResLevel(int level);
    static bool IsFullPackage() { return ResLevel() == kFullPackageLevel; }
    static void SetIsFullPackage(bool full) { SetResLevel(full ? kFullPackageLevel : 0); }
    static bool bSceneResDownload() { return !IsFullPackage(); }
    static bool bPlayResDownload() { return !IsFullPackage(); }
    static int LevelForRequest() { return IsFullPackage() ? ResLevel() : 0; }
    static int VersionForRequest() { return IsFullPackage() ? localResVersion() : 0; }
    static int AllowDownloadSqlite();

    /// `error_url`, which is taken from the platform table while it is empty.
    static const std::string& GetErrorUrl();

    // Readers of the scripts' `ConfigTable`. The key "A.b" names ConfigTable.A.b. Where the table is missing or the
    // value cannot be converted they warn and change nothing.

    /// An absent field, or 0, keeps `value`.
    static void ReadConfigNumber(std::string_view key, int& value);
    static int ReadConfigNumber(std::string_view key);
    /// Only 1 is true; an absent field is false.
    static void ReadConfigBool(std::string_view key, bool& value);
    static bool ReadConfigBool(std::string_view key);
    /// An absent field is 0.
    static void ReadConfigFloat(std::string_view key, float& value);
    static void ReadConfigDouble(std::string_view key, double& value);
    /// An absent field keeps `value`, with the warning.
    static void ReadConfigString(std::string_view key, std::string& value);
    /// For a setting whose default must survive an absent field.
    static std::optional<double> FindConfigNumber(std::string_view key);
    /// Returns the path of the table that `key` lies in, and leaves the field's name in `key`.
    static std::string GetTableName(std::string_view& key);
};

}  // namespace ferro
