#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ferro {

class SizedThread;
class ZipArchive;

/// Extracts downloaded packs into the writable area on a thread of its own. A member is written if the server's list
/// says that it is newer than the local copy; it replaces that copy in one step and is then recorded. One that inflates
/// beyond the size in that list is stopped there and left out.
/// The members are for the main thread.
class ZipLoader {
public:
    enum class UnzipResult {
        Waiting = 0,
        Success = 1,
        UnzipError = 2,     ///< A pack could not be read; the packs after it were not touched.
        ResMd5Error = 3,    ///< A member was not the server's file and was left out.
        ResWriteError = 4,  ///< A member could not be stored; the rest of its pack was left out.
        UserCancel = 5,
    };
    using Callback = std::function<void(UnzipResult)>;

    static ZipLoader& GetInstance();

    /// `packs` are relative to the writable area. Returns the request's number.
    int UnzipFile(std::vector<std::string> packs, Callback callback);
    /// Calls back one finished request, if there is one, with the last failure it met.
    void OnUpdate();
    /// Cuts the extraction short, joins the thread and drops every request without calling back.
    void Abort();

private:
    struct UnzipRequest {
        int Id = 0;
        std::vector<std::string> FileList;
        Callback UnzipCallbackList;
        UnzipResult Result = UnzipResult::Waiting;
    };

    ZipLoader();

    int GetTaskId() { return _taskId++; }
    void HandleZipRequest();
    void Unzip(UnzipRequest& request) const;
    void UnzipPack(const ZipArchive& pack, UnzipResult& result) const;
    UnzipResult UnzipMember(const ZipArchive& pack, size_t index, const std::string& name) const;

    std::unique_ptr<SizedThread> _zipThread;
    std::atomic<bool> _threadStartFlag = false;
    int _taskId = 0;

    std::mutex _unzipLocker;
    std::condition_variable UnzipEvent;
    std::deque<UnzipRequest> _unzipList;
    std::mutex _unzipfinishLocker;
    std::deque<UnzipRequest> _unzipFinishList;
};

}  // namespace ferro
