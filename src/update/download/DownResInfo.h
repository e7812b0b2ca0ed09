#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ferro {

enum class DownloadResult { UNHANDLE = 0, SUCCESS = 1, FAILED = 2, TIME_OUT = 3, MD5_NOT_MATCH = 4 };

std::string_view ToString(DownloadResult result);

enum class FileType {
    NormalFile = 0,  ///< A resource.
    ZipFile = 1,     ///< A pack of resources, extracted after the download.
};

/// What the server says about one file.
struct DataInfo {
    int32_t priority = 0;  ///< An AssetPRI value: the lower, the sooner.
    std::string md5;
    int32_t version = 0;
    int64_t size = 0;
};

struct DownResInfo;

/// Told, on the main thread, how a download ended. Copies count as the same callback, and a download calls each
/// callback once however often it was given; keep one to ask again without being told twice.
class DownloadFileCompleteCallback {
public:
    DownloadFileCompleteCallback() = default;
    template <std::invocable<const DownResInfo&> Action>
    DownloadFileCompleteCallback(Action action) : mAction(std::make_shared<const Function>(std::move(action))) {}

    explicit operator bool() const { return mAction != nullptr; }
    void operator()(const DownResInfo& result) const { (*mAction)(result); }
    bool operator==(const DownloadFileCompleteCallback&) const = default;

private:
    using Function = std::function<void(const DownResInfo&)>;

    std::shared_ptr<const Function> mAction;
};

/// The request for one file and, once it has been served, its result.
struct DownResInfo : DataInfo {
    std::string Path;       ///< The resource path.
    int32_t RetryTime = 0;  ///< Retries made so far.
    DownloadFileCompleteCallback Callback;
    DownloadResult Result = DownloadResult::UNHANDLE;
    std::string OutputPath;  ///< The file to write.
    ferro::FileType FileType = ferro::FileType::NormalFile;
};

/// A request while a downloader has it.
struct DownResInfoEx : DownResInfo {
    int32_t Id = 0;
    std::string Url;
    int32_t ThreadId = 0;  ///< The index of the worker that served it.
    std::string Error;
};

}  // namespace ferro
