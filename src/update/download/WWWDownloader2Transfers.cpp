// What a worker of the downloader does with one request.

#include <filesystem>
#include <fstream>

#include "core/BLog.h"
#include "core/Md5.h"
#include "core/Paths.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Files.h"
#include "platform/io/Http.h"
#include "update/ResService.h"
#include "update/download/WWWDownloader2.h"
#include "update/store/OutputFile.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

constexpr int kOk = 200;
constexpr int kPartialContent = 206;
constexpr int kRangeNotSatisfiable = 416;
constexpr const char* kStopped = "download stopped";

/// The server or the way to it failed, as opposed to this device.
class WebError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void RequireBody(const HttpResponse& response, bool askedForRange) {
    if (response.outcome == HttpOutcome::DataProcessingError) throw std::runtime_error(response.error);
    if (!response.Succeeded()) throw WebError(response.error);
    if (response.status == kOk || (askedForRange && response.status == kPartialContent)) return;
    BLog::Log("receive stream is null!!");
    throw WebError(fmt::format("status {} carries no file", response.status));
}

std::string LongerThanListed(int64_t listed) {
    return fmt::format("the body is longer than its listed size of {} bytes", listed);
}

std::string LongerThanUnlistedBound() {
    return fmt::format("the body of a file without a listed size is longer than {} bytes", kMaxHttpReplySize);
}

bool IsLarge(const DownResInfo& request) {
    return request.size > WWWDownloader2::sizeAllowResumeDownload;
}

bool CanResume(const DownResInfo& request) {
    std::error_code error;
    const auto length = fs::file_size(request.OutputPath, error);
    return !error && std::cmp_less_equal(length, request.size) &&
           ReadFile(WWWDownloader2::GetVersionFilePath(request.OutputPath)) == ToBytes(std::to_string(request.version));
}

void DeleteLargeFile(const DownResInfo& request) {
    fs::remove(request.OutputPath);
    fs::remove(WWWDownloader2::GetVersionFilePath(request.OutputPath));
}

void DigestFile(const std::string& path, Md5& digest, const std::atomic<bool>& running) {
    std::ifstream file(path, std::ios::binary);
    std::string buffer(WWWDownloader2::downloadBufferSize, '\0');
    while (file.read(buffer.data(), std::ssize(buffer)).gcount() > 0) {
        if (!running) throw WebError(kStopped);
        digest.Add(AsBytes(buffer).first(file.gcount()));
    }
    if (!file.eof()) throw std::runtime_error("cannot read " + path);
}

}  // namespace

void WWWDownloader2::Transfer(DownResInfoEx& request, HttpClient& client) {
    const bool large = IsLarge(request);
    request.Result = DownloadResult::FAILED;
    if (!StaysInWritableArea(request.Path)) {
        request.Error = "the path leaves the writable area";
        BLog::LogError("write to file failed\t\tpath[{0}]\tdstPath[{1}]", request.Path, request.OutputPath);
        return;
    }
    // Nothing is fetched that could not be recorded: a large file would be cut in place under its old record.
    if (!mService.CanStoreDownload(request.Path)) {
        request.Error = "the download cannot be recorded";
        BLog::Log("[KeyPath] {0} is not fetched, as its record cannot be stored", request.Path);
        return;
    }
    try {
        large ? StartRequestWithBreakPoint(request, client) : StartRequestInThread(request, client);
    } catch (const WebError& failure) {
        request.Error = failure.what();
        BLog::Log("http request WebException {0} error {1}", request.Path, request.Error);
    } catch (const std::exception& failure) {
        request.Error = failure.what();
        const std::string stack = EngineLog::CaptureStackTrace();
        if (large) {
            BLog::Log("http request Exception path[{0}] error[{1}] stacktrace[{2}]", request.Path, request.Error,
                      stack);
        } else {
            BLog::Log("http request Exception {0} error {1}", request.Path, request.Error);
            BLog::Log("{0}", stack);
        }
    }
}

HttpRequest WWWDownloader2::MakeHttpRequest(const DownResInfoEx& request) const {
    HttpRequest http;
    http.url = request.Url;
    // The file goes to a sink; only the text of an error status is held.
    http.maxBodySize = kMaxHttpReplySize;
    const std::chrono::seconds timeout(mService.ResDownloadTimeoutSecond);
    // Header bytes count towards no speed: without this, a server that never ends its headers would hold the try.
    http.headerTimeout = timeout;
    // Only silence counts against a large file, which a slow line must still be able to fetch, even when a loader asks
    // for it without a size and it comes in one piece. An ordinary one is tried again from the start: a try fails once
    // the line stays below the least speed for the time-out, so that a trickle cannot hold it, while a slow but steady
    // line finishes. Where no list gives a size, nothing tells a slow file from an endless one: the whole try has the
    // time-out.
    const int64_t listed = GetListedSize(request);
    if (listed > sizeAllowResumeDownload) {
        http.idleTimeout = timeout;
    } else {
        http.lowSpeedLimit = leastBytesPerSecond;
        http.lowSpeedTime = timeout;
        if (listed <= 0) http.timeout = timeout;
    }
    return http;
}

int64_t WWWDownloader2::GetListedSize(const DownResInfoEx& request) const {
    return request.size > 0 ? request.size : mService.GetRemoteResSize(request.Path);
}

bool WWWDownloader2::AcceptDigest(DownResInfoEx& request, const std::string& digest) const {
    if (!mService.BCheckMd5) request.md5 = digest;
    if (EqualsIgnoringCase(request.md5, digest)) return true;

    const std::string line =
        fmt::format("[KeyPath]md5 error    path[{0}]   need_to_public_md5[{1}] really_download_md5[{2}]", request.Path,
                    request.md5, digest);
    IsLarge(request) ? BLog::LogError("{0}", line) : BLog::Log("{0}", line);
    request.Result = DownloadResult::MD5_NOT_MATCH;
    return false;
}

void WWWDownloader2::StartRequestInThread(DownResInfoEx& request, HttpClient& client) {
    Bytes body;
    Md5 digest;
    const int64_t listed = GetListedSize(request);
    // What no list gives a size is held to the bound of any reply kept in memory.
    const int64_t bound = listed > 0 ? listed : static_cast<int64_t>(kMaxHttpReplySize);
    const std::string tooLongText = listed > 0 ? LongerThanListed(listed) : LongerThanUnlistedBound();
    bool tooLong = false;
    const auto gather = [&](ByteView piece) {
        if (std::ssize(body) + std::ssize(piece) > bound) {
            tooLong = true;
            throw std::length_error(tooLongText);
        }
        body.insert(body.end(), piece.begin(), piece.end());
        digest.Add(piece);
        _downloadSizeForSpeed += std::ssize(piece);
    };
    const HttpResponse response = client.Perform(MakeHttpRequest(request), gather, [this] { return mAborting.load(); });
    if (tooLong) throw WebError(tooLongText);
    RequireBody(response, false);
    if (!AcceptDigest(request, digest.Finish()) || !GetStreamComplete(body, request)) return;

    request.size = std::ssize(body);
    // A loader asks without a size, so even a large file that was cut off earlier can have arrived this way.
    if (IsLarge(request)) fs::remove(GetVersionFilePath(request.OutputPath));
    request.Result = DownloadResult::SUCCESS;
    _downloadSizeForProgress += request.size;
}

bool WWWDownloader2::GetStreamComplete(ByteView body, const DownResInfoEx& request) {
    const bool isResource = request.FileType == FileType::NormalFile;
    if (isResource && request.OutputPath == Paths::GetWritablePath(request.Path)) {
        return mService.UpdateResData(request.Path, request.version, request.md5, body);
    }
    // Checked again next to the write: the records may have been found held while the body arrived.
    if (!mService.CanStoreDownload(request.Path) || !StagedFile::Write(request.OutputPath, body)) {
        BLog::LogError("write to file failed\t\tpath[{0}]\tdstPath[{1}]", request.Path, request.OutputPath);
        return false;
    }
    return !isResource || mService.UpdateRes(request.Path, request.version, request.md5);
}

void WWWDownloader2::StartRequestWithBreakPoint(DownResInfoEx& request, HttpClient& client) {
    request.RetryTime = ResService::m_download_max_retry_time + 1;
    PrepareLargeFile(request);
    const std::string digest = CompleteLargeFile(request, client);
    if (!AcceptDigest(request, digest)) {
        mService.UpdateRes(request.Path, 0, digest);
        DeleteLargeFile(request);
        return;
    }
    // The version file goes last: whenever the process dies, the bytes fetched so far are not lost.
    Record(request, request.version, request.md5);
    fs::remove(GetVersionFilePath(request.OutputPath));
    request.Result = DownloadResult::SUCCESS;
}

void WWWDownloader2::PrepareLargeFile(const DownResInfoEx& request) {
    // From here on the file is not whole, so no loader may be sent to it.
    Record(request, 0, "");
    if (CanResume(request)) return;
    fs::remove(request.OutputPath);
    ReplaceFile(GetVersionFilePath(request.OutputPath), AsBytes(std::to_string(request.version)));
}

/// Fetches what the file lacks and returns the digest of all of it.
std::string WWWDownloader2::CompleteLargeFile(const DownResInfoEx& request, HttpClient& client) {
    OutputFile file(request.OutputPath);
    Md5 digest;
    DigestFile(request.OutputPath, digest, _threadStartFlag);
    _downloadSizeForProgress += file.GetLength();

    if (file.GetLength() < request.size) {
        HttpRequest http = MakeHttpRequest(request);
        http.rangeStart = file.GetLength();
        http.onRangeIgnored = [&] {
            _downloadSizeForProgress -= file.GetLength();
            file.Clear();
            digest = Md5();
        };
        bool tooLong = false;
        const auto append = [&](ByteView piece) {
            if (file.GetLength() + std::ssize(piece) > request.size) {
                tooLong = true;
                throw std::length_error(LongerThanListed(request.size));
            }
            file.Append(piece);
            digest.Add(piece);
            _downloadSizeForSpeed += std::ssize(piece);
            _downloadSizeForProgress += std::ssize(piece);
        };
        const HttpResponse response = client.Perform(http, append, [this] { return !_threadStartFlag; });
        if (!response.Succeeded() && !_threadStartFlag) throw WebError(kStopped);
        if (tooLong) throw WebError(LongerThanListed(request.size));
        // What we hold is longer than the server's file, and would be refused at every start.
        if (response.status == kRangeNotSatisfiable) DeleteLargeFile(request);
        RequireBody(response, http.rangeStart > 0);
        if (file.GetLength() < request.size) {
            throw WebError(fmt::format("the body ended after {} of {} bytes", file.GetLength(), request.size));
        }
    }
    file.Sync();
    return digest.Finish();
}

void WWWDownloader2::Record(const DownResInfoEx& request, int version, std::string_view md5) {
    if (!mService.UpdateRes(request.Path, version, md5)) throw std::runtime_error("the file cannot be recorded");
}

}  // namespace ferro
