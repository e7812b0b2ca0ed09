#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "assets/web/FirstScreenErrorState.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/content/Bundle.h"

namespace ferro {

/// How the browser variant gets its resources: over HTTP, into memory. It fetches what the boot needs, three items at
/// a time, and afterwards every bundle that the scheduler asks for. Main thread only.
class WebResLoader {
public:
    using Action = std::function<void()>;
    /// Without bytes, `info` says why.
    using FileCallback = std::function<void(std::optional<Bytes> bytes, const std::string& info)>;
    using BundleCallback = std::function<void(Ref<Bundle> bundle)>;

    /// Hooks: the boot progress screen, if there is one. The progress runs from 0 to 1.
    static inline std::function<void(float progress)> showProgress;
    static inline std::function<void(FirstScreenErrorState state, std::string_view extra)> showError;

    static constexpr int WebRequestRetryCount = 3;
    /// In seconds: for the first attempt, more for each retry, and more for an attempt that is receiving.
    static constexpr int WebRequestConnectTimeout = 10;
    static constexpr int WebRequestRetryTimeoutAdd = 10;
    static constexpr int WebRequestDownLoadTimeout = 2;

    static void Init();
    /// The versions, the fetched files and bundles and the boot's progress, in
    /// `Immortal<std::shared_ptr<WebResLoader::Kept>>()`. Where that is emptied, the next use starts as before the
    /// first boot; requests under way are the emptier's to stop.
    struct Kept;

    // The boot. An item that cannot be fetched counts as finished, and its readers find nothing.

    /// The configuration scripts and the default font. A mini-game has them all, and calls `action` inside this call.
    static void LoadRequiredResources(Action action);
    /// The version file, and then the script packages and all else that the scripts cannot start without.
    /// `action` is never called when a script package that should be built in is not.
    static void LoadWebglInitRes(Action action);
    static void LoadVersionFile(Action action);

    /// Hands a fetched file over, once.
    static std::optional<Bytes> GetResData(const std::string& key);
    static void AddResAssetBundle(std::string name, Ref<Bundle> bundle);
    /// True also for a bundle that could not be fetched.
    static bool IsInitAssetBundle(std::string_view key);
    static Ref<Bundle> GetInitAssetBundle(std::string_view key);
    /// From the game's built-in resources.
    static Ref<Bundle> GetAssetBundleInThePackage(std::string_view path);

    // Requests. Each calls back once, in a later frame, after up to four attempts. Retries bypass the content network.
    // An attempt fails once the body runs past its Content-Length, or past kMaxHttpReplySize when it has none; one
    // whose Content-Length is above what a bundle may hold (BundleFiles::kMostContent) fails before its body.

    static Routine LoadFileFromWebRequest(std::string url, FileCallback callback, bool needRedirect, bool useCdn);
    static Routine LoadAssetBundleFromWebRequest(std::string url, BundleCallback callback);

    // Names on the server.

    static std::string GetWebResUrl(std::string_view url, bool cdnUrl, bool needRedirect);
    /// The path with its directory's version in the file name; unchanged when the version file lacks the directory.
    static std::string GetRedirectURL(std::string_view url);
    /// The directory; all of `url` when it has none.
    static std::string_view GetRemoteFileKey(std::string_view url, std::string_view& fileName);
    /// -1 when the version file lacks it.
    static int GetDirectorVersion(std::string_view dir);
    /// `path` must have a directory.
    static std::string GetVersionedName(std::string_view path, int version);

    /// The bundles that the boot loads, as resource paths.
    static std::string GetBootFontPath(std::string_view platform);
    static std::string GetCircleShadowPath(std::string_view platform);

private:
    enum class LoaderType { AB = 0, Other = 1 };

    struct WebglLoader {
        LoaderType mType;
        std::string mUrl;
    };

    struct State {
        TextMap<int> mRemoteResInfo;
        /// Fetched before there is a version file.
        std::vector<std::string> mNotUpdateRes;
        TextMap<Bytes> mResData;
        TextMap<Ref<Bundle>> mResAssetBundle;

        std::deque<WebglLoader> mLoaderResQuene;
        Action mLoadResSuccAction;
        int mDownLoadingCount = 0;
        std::string mDownLoadTag;
        double mDownLoadBeginTime = 0;

        bool mNeedSetProcess = false;
        int mWebglInitResCount = 0;
        int mWebglInitResLoadSuccCount = 0;

        int mNeedShaderConfigCount = 2;
        bool mCanStartLoadShaderConfig = false;
        std::optional<bool> LuaNeedLoadFromResource;
    };

    static State& GetState();

    static void ParseVersionFile(const Bytes& content);
    static void QueueInitSet();
    static void StartQueue(std::string tag);
    static void LoaderOneResStart();
    static Routine LoaderOneWebglRes(WebglLoader loader);
    static void LoaderOneResEnd(std::string_view url);
    static bool ScriptsAreBuiltIn();
    static void TakeBuiltInScripts(const std::string& path);
    static void OnFileArrived(const std::string& path, std::optional<Bytes> bytes, const std::string& info);
};

}  // namespace ferro
