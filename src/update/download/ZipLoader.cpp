#include "update/download/ZipLoader.h"

#include <array>
#include <system_error>

#include "core/BLog.h"
#include "core/Md5.h"
#include "core/Paths.h"
#include "net/HttpAccessor.h"
#include "platform/engine/base/SizedThread.h"
#include "platform/engine/content/ZipArchive.h"
#include "update/ResService.h"
#include "update/store/OutputFile.h"

namespace ferro {
namespace {

constexpr std::array kResultNames = {"Waiting", "Success", "UnzipError", "ResMd5Error", "ResWriteError", "UserCancel"};

/// A member that inflates beyond the size that the server's list gives it.
class LongerThanListed : public std::runtime_error {
public:
    LongerThanListed() : std::runtime_error("the member is longer than its listed size") {}
};

}  // namespace

ZipLoader::ZipLoader() = default;

ZipLoader& ZipLoader::GetInstance() {
    static ZipLoader& instance = *new ZipLoader();
    return instance;
}

int ZipLoader::UnzipFile(std::vector<std::string> packs, Callback callback) {
    // The service joins the thread at quit, so it has to exist, and must not first be made by that thread.
    ResService::GetInstance();
    _threadStartFlag = true;
    if (!_zipThread) {
        _zipThread = std::make_unique<SizedThread>(HttpAccessor::threadStackSize, [this] { HandleZipRequest(); });
    }
    const int id = GetTaskId();
    const std::scoped_lock lock(_unzipLocker);
    _unzipList.push_back({id, std::move(packs), std::move(callback)});
    UnzipEvent.notify_one();
    return id;
}

void ZipLoader::OnUpdate() {
    std::unique_lock lock(_unzipfinishLocker);
    if (_unzipFinishList.empty()) return;
    const UnzipRequest request = std::move(_unzipFinishList.front());
    _unzipFinishList.pop_front();
    lock.unlock();
    if (request.UnzipCallbackList) request.UnzipCallbackList(request.Result);
}

void ZipLoader::Abort() {
    {
        const std::scoped_lock lock(_unzipLocker);
        _threadStartFlag = false;
        UnzipEvent.notify_one();
    }
    _zipThread.reset();
    _unzipList.clear();
    _unzipFinishList.clear();
}

void ZipLoader::HandleZipRequest() {
    while (true) {
        std::unique_lock lock(_unzipLocker);
        UnzipEvent.wait(lock, [this] { return !_threadStartFlag || !_unzipList.empty(); });
        if (!_threadStartFlag) return;
        UnzipRequest request = std::move(_unzipList.front());
        _unzipList.pop_front();
        lock.unlock();

        Unzip(request);
        const std::scoped_lock finishLock(_unzipfinishLocker);
        _unzipFinishList.push_back(std::move(request));
    }
}

void ZipLoader::Unzip(UnzipRequest& request) const {
    BLog::Log("[keypath] ZipLoader unzip_begin");
    request.Result = UnzipResult::Success;
    for (const std::string& pack : request.FileList) {
        const std::string file = Paths::GetWritablePath(pack);
        try {
            if (!StaysInWritableArea(pack)) throw DataError("the path leaves the writable area");
            UnzipPack(ZipArchive::FromFile(file), request.Result);
        } catch (const std::exception& failure) {
            BLog::Log("[keypath]\tZipLoader unzip_error\tzip_file[{0}]\terror[{1}]", file, failure.what());
            request.Result = UnzipResult::UnzipError;
            break;
        }
    }
    BLog::Log("[keypath] ZipLoader unzip_finish\tresult[{0}]", kResultNames.at(static_cast<size_t>(request.Result)));
}

void ZipLoader::UnzipPack(const ZipArchive& pack, UnzipResult& result) const {
    const auto& entries = pack.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].IsFolder()) continue;
        const std::string name = Paths::NormalizePath(entries[i].name);
        const UnzipResult outcome = UnzipMember(pack, i, name);
        if (outcome != UnzipResult::Success) result = outcome;
        if (outcome == UnzipResult::ResWriteError) {
            BLog::Log("[keypath]\tZipLoader res_write_error\tres[{0}]", name);
            return;
        }
    }
}

ZipLoader::UnzipResult ZipLoader::UnzipMember(const ZipArchive& pack, size_t index, const std::string& name) const {
    const auto requireRunning = [this] {
        if (!_threadStartFlag) throw std::runtime_error("extraction stopped");
    };
    requireRunning();
    if (!StaysInWritableArea(name)) return UnzipResult::ResWriteError;
    ResService& service = ResService::GetInstance();
    if (!service.CheckIsNeedUpdate(name)) {
        BLog::Log("[keypath] ZipLoader res_not_need_update\t[{0}]", name);
        return UnzipResult::Success;
    }

    if (!service.CanRecord()) return UnzipResult::ResWriteError;
    const std::string path = Paths::GetWritablePath(name);
    const int64_t listed = service.GetRemoteResSize(name);
    try {
        StagedFile file(path);
        Md5 digest;
        int64_t length = 0;
        pack.Stream(index, [&](ByteView piece) {
            requireRunning();
            length += std::ssize(piece);
            if (listed > 0 && length > listed) throw LongerThanListed();
            digest.Add(piece);
            file.Append(piece);
        });
        const std::string md5 = digest.Finish();
        const std::string remoteMd5 = service.GetRemoteResMd5(name);
        if (service.BCheckMd5 && !EqualsIgnoringCase(md5, remoteMd5)) {
            BLog::Log("[keypath] ZipLoader res_md5_error\tres[{0}]\tres_md5[{1}]\tremote_md5[{2}]", name, md5,
                      remoteMd5);
            return UnzipResult::ResMd5Error;
        }
        file.Commit();
        if (service.UpdateRes(name, service.GetRemoteResVersion(name), md5)) return UnzipResult::Success;
    } catch (const LongerThanListed&) {
        BLog::Log("[keypath] ZipLoader res_size_error\tres[{0}]\tremote_size[{1}]", name, listed);
        return UnzipResult::ResMd5Error;
    } catch (const std::system_error& failure) {
        BLog::LogError("WriteFile error   file[{0}]   error[{1}]", path, failure.what());
    }
    return UnzipResult::ResWriteError;
}

}  // namespace ferro
