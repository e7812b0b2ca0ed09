// What the boot fetches, and the queue that does it.

#include "assets/web/WebResLoader.h"

#include <cmath>
#include <ctime>

#include "assets/shaders/AllShaderLoadManagerEx.h"
#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/Hashes.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Time.h"
#include "platform/host/PackagedFiles.h"
#include "shell/bridge/PlatformMsgHandler.h"

namespace ferro {
namespace {

constexpr int kDownLoadInitResConcurrentCnt = 3;
/// Of the progress; the queue has the rest.
constexpr float kVersionFileShare = 0.1f;

bool Contains(std::string_view text, std::string_view piece) {
    return text.find(piece) != text.npos;
}

// The piece may stand anywhere in the path, so a name with something after ".pak" counts as well.
bool IsScriptPackage(std::string_view path) {
    return Contains(path, ".pak");
}

// Rounded up to whole milliseconds: 0.0123 seconds give 13.
double MillisecondsSince(double realTime) {
    return std::ceil((Time::GetRealTimeAsDouble() - realTime) * 1000);
}

/// The mini-game has one package for phones and PCs.
std::string InPackage(std::string_view path) {
    return ReplaceAll(path, "minigame_pc", "minigame");
}

/// It changes every second, so that no cache answers for the server.
std::string VersionFileUrl() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Month, day, hour, minute and second with two digits each, then minute and second again
    // without padding. The hour runs from 1 to 12: 0 gives 11 % 12 + 1 = 12, and 14 gives 25 % 12
    // + 1 = 2. With tm_mon 2, tm_mday 5 and the time 14:07:09 the stamp is 030502070979.
    const std::string stamp = fmt::format("{0:02}{1:02}{2:02}{3:02}{4:02}{3}{4}", local.tm_mon + 1, local.tm_mday,
                                          (local.tm_hour + 11) % 12 + 1, local.tm_min, local.tm_sec);
    return fmt::format("version/remote/{0}_remote_file_v2_res_md5_{1}.json", Paths::GetResPlatform(true), stamp);
}

// A version may be a number or a string that holds one. A single bad entry throws away the whole
// file, as the map is returned only when every entry has been read.
TextMap<int> ReadVersions(const Json& file) {
    if (!file.IsObject()) throw DataError("it holds no object");
    TextMap<int> versions;
    for (const auto& [directory, value] : file.AsObject()) {
        const std::optional<int> version = value.IsString() ? ParseInt(value.AsString()) : value.AsInt();
        if (!version) throw DataError(fmt::format("the version of {} is no number", directory));
        versions[directory] = *version;
    }
    return versions;
}

void ShowProgress(float progress) {
    if (WebResLoader::showProgress) WebResLoader::showProgress(progress);
}

void ShowError(FirstScreenErrorState state, std::string_view extra = "") {
    if (WebResLoader::showError) WebResLoader::showError(state, extra);
}

// The action is taken out before it runs, so that it can store the next one: a callback that calls
// LoadWebglInitRes writes to this same member. Emptying it afterwards would lose that new action.
void CallOnce(WebResLoader::Action& action) {
    if (const WebResLoader::Action taken = std::exchange(action, nullptr)) Guarded("web loader callback", taken);
}

}  // namespace

// State is private; this derived type gives it a name that code outside the class can use to reach
// the storage.
struct WebResLoader::Kept : State {};

WebResLoader::State& WebResLoader::GetState() {
    return Renewed<Kept>();
}

std::string WebResLoader::GetBootFontPath(std::string_view platform) {
    return fmt::format("/assetbundle/{0}/gui/Font/semibold.ferro3d", platform);
}

std::string WebResLoader::GetCircleShadowPath(std::string_view platform) {
    return fmt::format("/assetbundle/{0}/model/prefab/circleshadow_prefab.ferro3d", platform);
}

std::optional<Bytes> WebResLoader::GetResData(const std::string& key) {
    // Taking the whole map entry out moves the bytes instead of copying them, and a second call
    // for the key finds nothing.
    auto entry = GetState().mResData.extract(key);
    return entry ? std::optional(std::move(entry.mapped())) : std::nullopt;
}

void WebResLoader::AddResAssetBundle(std::string name, Ref<Bundle> bundle) {
    GetState().mResAssetBundle[std::move(name)] = std::move(bundle);
}

bool WebResLoader::IsInitAssetBundle(std::string_view key) {
    return GetState().mResAssetBundle.contains(key);
}

// None both for a key that was never added and for a bundle that failed to load; IsInitAssetBundle
// tells the two apart.
Ref<Bundle> WebResLoader::GetInitAssetBundle(std::string_view key) {
    return IsInitAssetBundle(key) ? GetState().mResAssetBundle.find(key)->second : nullptr;
}

Ref<Bundle> WebResLoader::GetAssetBundleInThePackage(std::string_view path) {
    std::optional<Bytes> content = PackagedFiles::BuiltIn().Read(path);
    return content ? Bundle::FromMemory(std::move(*content), std::string(path)) : nullptr;
}

// Reads what it can from the built-in resources at once and queues the rest. A missing built-in
// file is only logged, and the boot goes on without it.
void WebResLoader::LoadRequiredResources(Action action) {
    State& state = GetState();
    state.mLoadResSuccAction = std::move(action);
    state.mLoaderResQuene.clear();
    const auto queueUnversioned = [&](LoaderType type, const std::string& path) {
        state.mNotUpdateRes.push_back(path);
        state.mLoaderResQuene.push_back({type, path});
    };

    const std::string files[] = {"scriptspak/engineconfig.lua", "misc/loading.lua", WebGL_Confing::GetPlatformFile()};
    for (const std::string& path : files) {
        // The platform file is recognised by its path alone. Outside the Wx runtime it is fetched
        // over HTTP; the other two are read from the package in either case.
        if (!WebGL_Confing::IsWxRuntime && Contains(path, "platform")) {
            queueUnversioned(LoaderType::Other, path);
        } else if (std::optional<Bytes> content = PackagedFiles::BuiltIn().Read(path)) {
            state.mResData[path] = std::move(*content);
        } else {
            BLog::LogError("The built-in resources have no {0}", path);
        }
    }
    // Nothing has been queued in this runtime, so there is no download to wait for.
    if (WebGL_Confing::IsWxRuntime) return CallOnce(state.mLoadResSuccAction);
    queueUnversioned(LoaderType::AB, GetBootFontPath(Paths::GetResPlatform(false)));
    StartQueue("LoadRequiredResources");
}

void WebResLoader::LoadWebglInitRes(Action action) {
    GetState().mLoadResSuccAction = std::move(action);
    // LoadVersionFile calls back after a failure too, so the queue below also runs without new
    // versions.
    LoadVersionFile([] {
        PlatformMsgHandler::WebLog("load_versionifile_end");
        QueueInitSet();
        State& state = GetState();
        state.mNeedSetProcess = true;
        // Counted after queueing and before StartQueue, which takes items out. With two entries in
        // LuaPakList there are 3 + 2 + 2 = 7 items, or 6 in the Wx runtime, where the shadow
        // bundle comes from the package.
        state.mWebglInitResCount = static_cast<int>(state.mLoaderResQuene.size());
        state.mWebglInitResLoadSuccCount = 0;
        StartQueue("LoadWebglInitRes");
    });
}

void WebResLoader::LoadVersionFile(Action action) {
    const std::string url = VersionFileUrl();
    const double start = Time::GetRealTimeAsDouble();
    BLog::Log("[timeLog] DownLoadVersionFile Start. startTime ={0}, url = {1}", Time::GetRealTime(), url);
    const auto onArrived = [start, action = std::move(action)](std::optional<Bytes> bytes, const std::string& info) {
        if (bytes) {
            BLog::Log("[timeLog] DownLoadVersionFile End, 耗时 = {0} ms, md5 = {1}", MillisecondsSince(start),
                      Hashes::MD5Buffer(*bytes));
            ParseVersionFile(*bytes);
        } else {
            BLog::LogError("LoadVersionFile error. error = {0}", info);
            ShowError(FirstScreenErrorState::DownLoadRemoteFileError, info);
        }
        if (action) action();
    };
    // No redirect: that needs the versions, and this is the file that brings them.
    ClientRoot::StartCoroutineFunc(LoadFileFromWebRequest(url, onArrived, false, false));
}

void WebResLoader::ParseVersionFile(const Bytes& content) {
    const double start = Time::GetRealTimeAsDouble();
    BLog::Log("[KeyPath] ParseVersionFile Start. startTime = {0}", Time::GetRealTime());
    try {
        // ReadVersions returns a finished map or throws, so a bad file leaves the earlier versions
        // in place.
        GetState().mRemoteResInfo = ReadVersions(Json::Parse(AsText(content)));
    } catch (const DataError& failure) {
        BLog::LogError("PareseVersionFile error. error = {0}", failure.what());
        ShowError(FirstScreenErrorState::ParseRemoteFileError);
    }
    ShowProgress(kVersionFileShare);
    BLog::Log("[timeLog] ParseVersionFile End, 耗时 = {0} ms", MillisecondsSince(start));
}

// The order matters. The two shader configuration files come before the script packages, because
// their arrival allows LoaderOneResStart to load the shader configuration when a later package
// starts.
void WebResLoader::QueueInitSet() {
    std::deque<WebglLoader>& queue = GetState().mLoaderResQuene;
    for (const char* name : {"/panel_setting.lua", "/effect.json", "/model_shader.json"}) {
        queue.push_back({LoaderType::Other, "/misc/" + Paths::GetResPlatform(false) + name});
    }
    for (const std::string& path : WebGL_Confing::LuaPakList) queue.push_back({LoaderType::Other, path});

    const std::string platform = Paths::GetResPlatform(true);
    const std::string shadow = GetCircleShadowPath(platform);
    if (WebGL_Confing::IsWxRuntime) {
        // Read from the package's own directory but stored under the unchanged path, so that
        // look-ups use the same key in every runtime.
        AddResAssetBundle(shadow, GetAssetBundleInThePackage(InPackage(shadow)));
    } else {
        queue.push_back({LoaderType::AB, shadow});
    }
    queue.push_back({LoaderType::AB, fmt::format("/assetbundle/{0}/gui/Font/fzy_simplebold.ferro3d", platform)});
}

void WebResLoader::StartQueue(std::string tag) {
    GetState().mDownLoadBeginTime = Time::GetRealTimeAsDouble();
    GetState().mDownLoadTag = std::move(tag);
    LoaderOneResStart();
}

// Fills the free download slots, and calls the completion action once the queue is empty and
// nothing is under way. With 7 items, 3 start at once and 4 wait; each LoaderOneResEnd comes back
// here to start the next.
void WebResLoader::LoaderOneResStart() {
    State& state = GetState();
    if (state.mLoaderResQuene.empty() && state.mDownLoadingCount == 0) return CallOnce(state.mLoadResSuccAction);
    while (!state.mLoaderResQuene.empty() && state.mDownLoadingCount < kDownLoadInitResConcurrentCnt) {
        // Counting and removing the item come before its start, because built-in scripts involve
        // no wait: such an item may end inside the start call and enter this function again.
        ++state.mDownLoadingCount;
        const WebglLoader item = std::move(state.mLoaderResQuene.front());
        state.mLoaderResQuene.pop_front();
        ClientRoot::StartCoroutineFunc(LoaderOneWebglRes(item));

        // The wait for a script package is long enough to do this meanwhile.
        if (IsScriptPackage(item.mUrl) && std::exchange(state.mCanStartLoadShaderConfig, false)) {
            // The path is tested before the flag is cleared, so an item of another kind does not
            // use the flag up.
            BLog::Log("LoadAllDependencyShaderConfig when downloading pak.");
            AllShaderLoadManagerEx::GetInstance().LoadAllDependencyShaderConfig();
        }
    }
}

// The item is taken by value, so that `path` stays valid across the waits. Each branch must lead
// to one LoaderOneResEnd, which frees the slot.
Routine WebResLoader::LoaderOneWebglRes(WebglLoader loader) {
    const std::string& path = loader.mUrl;
    if (loader.mType == LoaderType::AB) {
        co_await LoadAssetBundleFromWebRequest(path, std::bind_front(AddResAssetBundle, path));
        LoaderOneResEnd(path);
    } else if (IsScriptPackage(path) && ScriptsAreBuiltIn()) {
        // This calls LoaderOneResEnd itself, and only when the package was found.
        TakeBuiltInScripts(path);
    } else {
        co_await LoadFileFromWebRequest(path, std::bind_front(OnFileArrived, path), true, true);
        LoaderOneResEnd(path);
    }
}

// Decided once and then kept, so that every script package comes from the same source. It must
// first be asked after the version file has been handled. With own version 12, remote 12 means
// built in and remote 13 means download. A directory without a version gives -1, which never
// equals an own version above 0, so that also means download.
bool WebResLoader::ScriptsAreBuiltIn() {
    std::optional<bool>& answer = GetState().LuaNeedLoadFromResource;
    if (!answer) {
        const int own = ClientInfo::ResourceLuaVersion;
        const int remote = GetDirectorVersion("/scriptspak/" + Paths::GetResPlatform(true));
        answer = own > 0 && own == remote;
        BLog::Log("Lua needLoadFromResource = {0}, ClientInfo.ResourceLuaVersion = {1}, pakRemoteVersion = {2}",
                  *answer, own, remote);
    }
    return *answer;
}

void WebResLoader::TakeBuiltInScripts(const std::string& path) {
    const std::string name = Paths::StripFirstSplash(InPackage(path));
    std::optional<Bytes> content = PackagedFiles::BuiltIn().Read(name);
    if (!content) {
        BLog::LogError("LoadFileFromResource error, can not find res {0}", name);
        // LoaderOneResEnd is skipped here, so mDownLoadingCount cannot return to 0 and the
        // completion action is not called.
        return ShowError(FirstScreenErrorState::LoadResourceLuaPakError);
    }
    BLog::Log("LoadFileFromResource success = {0}", name);
    // Stored under the path that was queued, not under the package name it was read by, so readers
    // need not know the source.
    GetState().mResData[path] = std::move(*content);
    LoaderOneResEnd(path);
}

void WebResLoader::OnFileArrived(const std::string& path, std::optional<Bytes> bytes, const std::string& info) {
    if (bytes) {
        BLog::Log("LoadFileFromWebRequest success {0}, {1}", path, bytes->size());
        GetState().mResData[path] = std::move(*bytes);
        return;
    }
    // A copy from an earlier fetch must not pass for the new file, so it goes. Only a missing
    // script package is shown as an error; other readers just find nothing.
    GetState().mResData.erase(path);
    if (IsScriptPackage(path)) {
        BLog::LogError("LoadFileFromWebRequest error. error = {0}", info);
        ShowError(FirstScreenErrorState::DownLoadLuaPakError);
    }
}

void WebResLoader::LoaderOneResEnd(std::string_view url) {
    State& state = GetState();
    if (state.mNeedSetProcess) {
        // A failed item advances the progress like a fetched one. With 7 items the first end gives
        // 0.1 + 0.9 * 1 / 7, about 0.23, and the last gives 1.
        ShowProgress(Lerp(
            kVersionFileShare, 1.0f,
            static_cast<float>(++state.mWebglInitResLoadSuccCount) / static_cast<float>(state.mWebglInitResCount)));
    }
    if (--state.mDownLoadingCount == 0 && state.mLoaderResQuene.empty()) {
        BLog::Log("[timeLog] {0} 下载(加载)资源完成. 耗时 = {1} ms", state.mDownLoadTag,
                  MillisecondsSince(state.mDownLoadBeginTime));
    }
    // Starts the next item in the freed slot or, after the last one, calls the completion action.
    LoaderOneResStart();

    // The count falls only for these two files, from 2 to 0, whether or not they could be fetched.
    // The flag is set after the next item has started, so a package started just above does not
    // see it yet; a later one does.
    if ((Contains(url, "effect.json") || Contains(url, "model_shader.json")) && --state.mNeedShaderConfigCount <= 0) {
        state.mCanStartLoadShaderConfig = true;
    }
}

}  // namespace ferro
