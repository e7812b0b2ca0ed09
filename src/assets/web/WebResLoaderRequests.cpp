// One file's way from the server: its name there, the time-outs and the retries.

#include "assets/web/TimeoutWebRequest.h"
#include "assets/web/WebResLoader.h"
#include "core/Paths.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/content/BundleFiles.h"

namespace ferro {
namespace {

constexpr int kFewestWaits = 10;
constexpr int kWaitsShrinkPoint = 15;
// What the files of one bundle may hold, far above any file of the boot: a longer Content-Length would only make the
// client hold whatever the server sends.
constexpr uint64_t kMostLength = BundleFiles::kMostContent;

ObjectPool<TimeoutWebRequest>& WaitPool() {
    return Immortal<ObjectPool<TimeoutWebRequest>>();
}

// Shared by a loader and the Attempt it waits for. Both loaders fill it by position, so its first
// five fields must keep their order.
struct Fetch {
    /// How the log names the request, and the line for a failed attempt.
    std::string_view operation;
    void (*logAttempt)(std::string_view line);
    std::string path;
    bool needRedirect = true;
    bool useCdn = true;

    std::string url;
    HttpResponse response;

    std::string DescribeFailure() const {
        return BLog::Format("{0} error, file={1}, result={2}, error={3}, isDone={4}, responseCode={5}, EagleId = {6}",
                            operation, url, ToString(response.outcome), response.error,
                            response.outcome != HttpOutcome::InProgress, response.status,
                            response.GetHeader("EagleId"));
    }
};

int TimeoutOf(int retries) {
    return WebResLoader::WebRequestConnectTimeout + retries * WebResLoader::WebRequestRetryTimeoutAdd;
}

// Added to the time-out already set: WebRequestDownLoadTimeout + 2 on the first try, + 4 on the
// second, + 6 on the third.
int ExtensionOf(int retries) {
    return 2 * retries + WebResLoader::WebRequestDownLoadTimeout + 2;
}

void Send(Fetch& fetch, TimeoutWebRequest& wait, int retries) {
    // Only the first try may use the CDN; retries go past it. The address is built anew each time
    // and kept in `fetch`, so the log names the one really used.
    fetch.url = WebResLoader::GetWebResUrl(fetch.path, fetch.useCdn && retries == 0, fetch.needRedirect);
    // No server can be trusted to end an answer, whether or not it gives a length.
    const HttpRequest request{.url = fetch.url, .maxBodySize = kMaxHttpReplySize, .maxContentLength = kMostLength};
    wait.Init(std::make_unique<HttpOperation>(request), TimeoutOf(retries));
    if (retries > 0) {
        BLog::Log("Retry WebRequest for {0}, times= {1}, retry connectTimeout = {2}", fetch.url, retries,
                  wait.GetTimeout());
    }
}

/// Leaves the last attempt's response in `fetch`.
Routine Attempt(std::shared_ptr<Fetch> fetch) {
    // One rented wait serves all tries; Send gives it a new operation and time-out each time.
    const Handle<TimeoutWebRequest> wait = WaitPool().RentObject();
    // The bound is inclusive: a WebRequestRetryCount of 2 allows three tries. The next try follows
    // a failed one at once, whatever the cause.
    for (int retries = 0; retries <= WebResLoader::WebRequestRetryCount; ++retries) {
        Send(*fetch, *wait, retries);
        // Even the quickest answer takes a frame: the boot's second step must come before the end of its downloads.
        co_await NextFrame();
        while (!wait->IsDone()) co_await NextFrame();

        HttpOperation& request = *wait->AsyncOperation;
        // A try that timed out with data already coming in is extended once and goes on with the
        // same operation, instead of starting from nothing.
        if (wait->IsTimeout && request.GetDownloadedBytes() > 1) {
            wait->SetTimeout(wait->GetTimeout() + ExtensionOf(retries));
            while (!wait->IsDone()) co_await NextFrame();
        }
        // Must come before the check and the log line, since DescribeFailure reads the response
        // from `fetch`.
        fetch->response = std::move(request.GetResponse());
        if (fetch->response.Succeeded()) break;
        fetch->logAttempt(BLog::Format("{0}, downloadedbytes = {1}, timeout = {2}", fetch->DescribeFailure(),
                                       request.GetDownloadedBytes(), wait->GetTimeout()));
    }
    WaitPool().GiveBackObject(wait->GetHashCode());
    if (!fetch->response.Succeeded()) BLog::LogError("{0}", fetch->DescribeFailure());
}

// Used for bundles: a warning does not reach the alert hook, so a bundle that arrives on its
// second try raises no alert from Attempt.
void Warn(std::string_view line) {
    BLog::LogWarning("{0}", line);
}

void Complain(std::string_view line) {
    BLog::LogError("{0}", line);
}

}  // namespace

void WebResLoader::Init() {
    WaitPool().Initialize(kFewestWaits, kWaitsShrinkPoint);
}

// The parameters are taken by value because they must survive the waits. A finished routine has
// called back once, with the contents and an empty error or with no contents and a reason.
Routine WebResLoader::LoadFileFromWebRequest(std::string url, FileCallback callback, bool needRedirect, bool useCdn) {
    const auto fetch = std::make_shared<Fetch>(Fetch{"LoadFileFromWebRequest", Complain, url, needRedirect, useCdn});
    co_await Attempt(fetch);

    HttpResponse& response = fetch->response;
    if (!response.Succeeded()) {
        // Its body would be an error page, or a part of the file.
        callback(std::nullopt, std::string(ToString(response.outcome)));
    } else if (response.body.empty()) {
        BLog::LogError("{0} req.downloadHandler or req.downloadHandler.data is null", fetch->url);
        callback(std::nullopt, "下载数据为空");
    } else {
        callback(std::move(response.body), "");
    }
}

// Fetch's defaults apply: redirected, and the CDN first. A failed download and a failed opening
// both give the callback a null bundle; the reason is only logged.
Routine WebResLoader::LoadAssetBundleFromWebRequest(std::string url, BundleCallback callback) {
    const auto fetch = std::make_shared<Fetch>(Fetch{"LoadAssetBundleFromWebRequest", Warn, url});
    co_await Attempt(fetch);

    Ref<Bundle> bundle;
    if (fetch->response.Succeeded()) {
        const std::shared_ptr<BundleRequest> opening =
            Bundle::FromMemoryAsync(std::move(fetch->response.body), fetch->url);
        co_await opening;
        bundle = opening->GetBundle();
        if (!bundle) BLog::LogError("Load AssetBundle failed. error = {0}, url = {1}", "it is no bundle", fetch->url);
    }
    callback(bundle);
}

std::string WebResLoader::GetWebResUrl(std::string_view url, bool cdnUrl, bool needRedirect) {
    return Paths::GetReadOnlyPath(needRedirect ? GetRedirectURL(url) : std::string(url), cdnUrl);
}

// Both results are views into `url`, which must outlive them. "scene/12/map.pak" gives the key
// "scene/12" and the name "map.pak"; without a slash, or with only a leading one, the whole url is
// the key and the name is empty.
std::string_view WebResLoader::GetRemoteFileKey(std::string_view url, std::string_view& fileName) {
    const size_t slash = url.rfind('/');
    const bool hasDirectory = slash != url.npos && slash > 0;
    fileName = hasDirectory ? url.substr(slash + 1) : "";
    return hasDirectory ? url.substr(0, slash) : url;
}

std::string WebResLoader::GetVersionedName(std::string_view path, int version) {
    std::string_view name;
    const std::string_view directory = GetRemoteFileKey(path, name);
    // The version goes before the last dot: "scene/12/map.pak" with version 7 becomes
    // "scene/12/map_res_md5_7.pak". Without a dot, npos is cut down to the name's size, and the
    // version goes at the end.
    const size_t dot = std::min(name.rfind('.'), name.size());
    return fmt::format("{0}/{1}_res_md5_{2}{3}", directory, name.substr(0, dot), version, name.substr(dot));
}

std::string WebResLoader::GetRedirectURL(std::string_view url) {
    const State& state = GetState();
    std::string_view name;
    // Versions are kept per directory, so its files share one. The lookup also fills `name` for
    // the test below.
    if (const auto found = state.mRemoteResInfo.find(GetRemoteFileKey(url, name));
        found != state.mRemoteResInfo.end()) {
        std::string versioned = GetVersionedName(url, found->second);
        if (name.ends_with(".pak")) BLog::Log("GetWebResUrl pak {0}", versioned);
        return versioned;
    }
    // An unlisted url goes out unversioned. This is logged as an error unless mNotUpdateRes holds
    // exactly this url or it contains one of the two substrings.
    if (std::ranges::count(state.mNotUpdateRes, url) == 0 && url.find("platform/") == url.npos &&
        url.find("preDownloadPriority") == url.npos) {
        BLog::LogError("Remote version File does not contain this url, will lead to not update resource, check it. {0}",
                       url);
    }
    return std::string(url);
}

// `dir` has to be written as GetRemoteFileKey cuts it, without the closing slash; -1 means
// unlisted.
int WebResLoader::GetDirectorVersion(std::string_view dir) {
    const TextMap<int>& versions = GetState().mRemoteResInfo;
    const auto found = versions.find(dir);
    return found == versions.end() ? -1 : found->second;
}

}  // namespace ferro
