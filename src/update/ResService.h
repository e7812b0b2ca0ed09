#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Signal.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/scene/Routine.h"
#include "update/download/DownResInfo.h"
#include "update/store/BusyPatience.h"
#include "update/store/ResLoadInfo.h"

struct sqlite3;

namespace ferro {

class WWWDownloader2;

/// Knows where the current copy of every resource lives and how new it is, and fetches newer ones from the server.
///
/// Its sources are the info database (a record for each file that an update wrote), the downloaded data database
/// (whole resources as blobs), the package's list of its resources and the server's list. A file is recorded only
/// while it is whole, and a record whose file has gone is dropped when it is read or the database opens. A record of
/// version 0 (of a large file while it is fetched) or of a version that is not a whole number from 0 to the largest int
/// counts as none, and is dropped when the database opens; so is one whose file has the side file of a large download
/// beside it, which is not whole.
/// Without a database every record reads as 0, and the package's version and level stand for the stored ones. Nothing
/// is recorded then, nor once another process has been found holding the records: the statements of a start wait for
/// that one busy time-out in all. Whatever the records stand for is not written while they cannot be.
///
/// The records, the versions and the remote list may be used from any thread; the rest is for the main thread.
class ResService {
public:
    /// An entry of the package's list or of the server's.
    struct ResInfo {
        int32_t size = 0;
        int32_t version = 0;
        std::string md5;
        size_t place = 0;  ///< Where it stands in its list.
    };
    using ResLoadInfo = ferro::ResLoadInfo;

    static constexpr std::string_view BundlePathHeader = "/assetbundle/android/";
    static constexpr int m_download_thread_num = 6;
    static constexpr int m_download_max_retry_time = 3;
    static constexpr int kDefaultDownloadTimeoutSecond = 120;

    /// Prefer any file of the writable area, whatever the records say. For development.
    bool BResReadOutSide = false;
    bool BOpenDatabaseWithSyncOff = false;
    /// Take the files that are still to be fetched from the server's list of all files.
    bool ignoreRemainJson = false;
    std::atomic<bool> BCheckMd5 = false;
    std::atomic<int> ResDownloadTimeoutSecond = kDefaultDownloadTimeoutSecond;
    /// What a small package still has to fetch in the background.
    std::vector<std::string> remainFileList;

    /// The one of the process, in `Immortal<std::unique_ptr<ResService>>()`; see Renewable::GetOnAnyThread.
    static ResService& GetInstance();
    /// As OnDestroy.
    ~ResService();

    /// Opens the databases afresh and reads the package's list.
    void Reset();
    /// Ends every download and extraction, joins their threads and closes the databases.
    void OnDestroy();

    // Where a resource lives.

    ResLoadInfo GetResLoadInfo(std::string_view path) const;
    LocalResourceStatus GetLocalResourceStatus(std::string_view path) const;
    /// None when the resource cannot be read.
    std::optional<Bytes> ReadFileWithVersion(std::string_view path) const;
    std::optional<Bytes> ReadFileWithVersion(std::string_view path, LocalResourceStatus status) const;
    /// These are empty for a resource that is unknown or no file. A shipped script package is named by the copy that a
    /// start exported, and by the package's own file while the records cannot be read.
    std::string GetFilePathWithVersion(std::string_view path) const;
    std::string GetFilePathWithVersion(std::string_view path, LocalResourceStatus status) const;
    std::string GetFilePathWithVersionForLoadFromFile(std::string_view path, LocalResourceStatus status) const;

    // How new a resource is. What is not known is 0 or empty.

    /// Whether the server has a newer copy. Never for a file that the server does not list.
    bool CheckIsNeedUpdate(std::string_view file) const;
    bool CheckIsNeedUpdate(std::string_view file, int remoteVersion) const;
    /// Appends those of `files` that are out of date to `output` and returns their size in bytes.
    int BatchEnsureFileList(const std::vector<std::string>& files, std::vector<std::string>& output) const;
    /// These four take a normalised path.
    int GetLocalResVersion(std::string_view path) const;
    int GetRemoteResVersion(std::string_view path) const;
    std::string GetRemoteResMd5(std::string_view path) const;
    int GetRemoteResSize(std::string_view path) const;

    /// Records the writable copy of `path`; version 0 withdraws it. False when the database refused the record, and
    /// without one.
    bool UpdateRes(std::string_view path, int version, std::string_view md5);
    /// Replaces the writable copy in one step, then records it. Nothing is written when it could not be recorded.
    bool UpdateResData(std::string_view path, int version, std::string_view md5, ByteView content);
    std::optional<Bytes> GetDataFromNetDB(std::string_view path) const;

    // The lists.

    static std::string GetRemoteListPath();
    static std::string GetRemainListPath();
    void InitLocalVersionJson();
    /// These two answer whether there was a list to read.
    bool ReloadRemoteVersionJson();
    bool ReloadRemainFileJson();
    /// Frees what a full package no longer needs.
    void ClearList();
    void OnUpdateFinish();

    // What is known about the installation.

    int GetClientInfo(std::string_view key) const;
    void SetClientInfo(std::string_view key, int value);
    /// The version of the resources as a whole; the package's until one has been stored.
    int GetGlobalVersion() const;
    void SetGlobalVersion(int version);
    int GetLocalLevel() const;
    void SetLocalLevel(int level);
    /// The package's version and level when it was installed.
    int GetOriginVersion() const;
    void SetOriginVersion(int version);
    int GetOriginLevel() const;
    void SetOriginLevel(int level);
    /// The version that the checkpoint of an unfinished download belongs to.
    int GetTempVersion();
    void SetTempVersion(int version);
    int getInstallNumber() const;
    void SetInstallNumber(int number);
    bool CheckFirstEnterGame() const;
    /// True marks the next start as the first.
    void SetFirstEnterGameFlag(bool flag);
    bool NeverDownloadSqlite() const;
    /// What the read-only package says about itself; 0 when it does not.
    static int GetPackageVersion();
    static int GetPackageLevel();

    // The databases.

    /// Relative to the writable area.
    static std::string GetDataDBPath();
    /// Without it, nothing that an update fetches is recorded, and no checkpoint can name its version.
    bool HasInfoDatabase() const;
    /// Whether this start can record what it fetches: the info database is open, and no statement gave up on it for
    /// another process that holds it. Until Reset, while it cannot, nothing that the records stand for is written.
    bool CanRecord() const;
    /// Whether it cannot because another process holds the records.
    bool AreRecordsHeld() const;
    /// Whether a download of `path` may be written now: it can be recorded, and where it is the data database, no
    /// other process holds that either.
    bool CanStoreDownload(std::string_view path) const;
    void OpenDataNetDB();
    void CloseDataNetDB();
    void CloseAllDB();
    int GetDataNetDBInfo(std::string_view key) const;
    bool VerifyDataDB() const;

    // Downloads. Requests wait until Start has been called.

    /// Fetches the server's copy of `path`. Priorities (AssetPRI values) above 6 go to the background.
    /// All who ask for one path share one transfer, and are called back from Update in the order of asking, once the
    /// file has arrived or the last retry has failed. A callback may ask for more, or stop everything.
    void CreateNewLoadQuest(std::string_view path, int priority, DownloadFileCompleteCallback callback);
    void CreateNewLoadQuest(DownResInfo data);
    void Start();
    /// Once a frame: starts a request of each queue and reports results.
    void Update(float deltaTime);
    /// Drops every request without calling back. No download writes anything after this returns.
    void StopDownloadOrWriteFile();
    /// Serves those who were left waiting by a stop, by the lists as they are now: what is still out of date is asked
    /// for again, and the rest is reported as a success inside this call.
    void ResumeInterruptedQuests();
    /// Lets the workers end after their current transfer; the requests wait for the next start.
    void StopDownloadThread();
    void HttpDownloadComplete(DownResInfo result);
    /// Bytes that the main downloader has received, and has stored, since the program started.
    int64_t GetDownloadSizeForSpeed() const;
    int64_t GetDownloadSizeForProgress() const;

    /// Fetches, a little at a time, all that a small package lacks; when all has arrived the package is a full one.
    void StartDownLoadResSilence(int threadNum);
    void StopDownLoadResSilence();
    /// Has the background download take `path` ahead of the lists.
    void AddPriorResInfo(std::string_view path);

private:
    /// Whether a large download of the file was cut off, and can go on from the bytes that it has: the file is not
    /// whole.
    static bool IsBeingFetched(std::string_view path);
    /// Whether the bytes of `path` are read as in outside-first mode, where the writable copy comes first.
    bool ReadsOutsideFirst(std::string_view path) const;
    /// Where a shipped script package of `path` was exported to, if that copy is known to be of this package.
    std::optional<std::string> ExportedScriptPathOfThisPackage(std::string_view path) const;

    using RequestQueue = std::map<uint64_t, DownResInfo>;

    /// A path's version in each source.
    struct Versions {
        int info;
        int net;
        int shipped;
    };

    /// Who waits for one path, and the most urgent priority among them.
    struct Waiters {
        int priority;
        std::vector<DownloadFileCompleteCallback> callbacks;
    };

    ResService();
    /// Has the configuration and the script loader ask this service.
    void InstallHooks();

    Versions GetVersions(std::string_view path) const;
    /// The info database's version of a path, whose record is dropped when its file is gone. Under the store lock.
    int GetRecordedVersion(std::string_view path) const;
    /// Drops the records whose files are gone, and those of impossible versions, and reports an older local version, so
    /// that the update lists their files again.
    void DropRecordsOfLostFiles();
    /// Stores the local version from before the oldest of `versions`, unless there are none, and drops the records of
    /// `lost` (of the first versions) and of `impossible` (of version 0 or of an impossible one) in one transaction;
    /// false, with nothing changed, when the database refuses either or another process holds it. Under the store
    /// lock, alone.
    bool DropRecords(std::span<const std::string> lost, std::span<const std::string> impossible,
                     std::span<const int> versions) const;
    /// The version of the copy that serves a path while it has no record, within 0 and the largest int less one.
    /// Under the store lock.
    int ServedVersionWithoutRecord(std::string_view path) const;
    /// Warns once of the records whose versions are impossible, until the database is opened again.
    void ReportImpossibleRecords(std::span<const std::string> paths) const;
    /// Reports an older local version, then drops the record of a file that is gone; a record that stays is told of
    /// once. Under the store lock, as are the two below.
    void ForgetLostFile(std::string_view path, int version) const;
    /// What storing an older local version did: `from` equals `to` when there was nothing to store.
    struct Relisting {
        bool stored = true;
        int from = 0;
        int to = 0;
        /// What was written, to be told of once it holds.
        std::optional<int> storedLocalVersion;
        bool droppedCheckpoint = false;
    };
    /// Reports a local version from before `version`, unless it is older already, and in either case drops the
    /// checkpoint's claim; not `stored` when either could not be stored. Says nothing: see TellRelisting.
    Relisting ListAgainFrom(int version) const;
    /// Tells of what ListAgainFrom wrote; inside a transaction, only once it has been committed.
    static void TellRelisting(const Relisting& relisting);
    static void TellStored(std::string_view key, int value);
    /// Writes a `client_info` row, and says nothing: only what was stored is told of, after it was. Under the store
    /// lock, as are the three below.
    bool StoreInfo(std::string_view key, int value) const;
    bool CanRecordLocked() const;
    bool RecordLocked(std::string_view path, int version, std::string_view md5) const;
    /// A `client_info` value of the info database: 0 for none, and nothing when it cannot be read.
    std::optional<int> ReadStoredInfo(std::string_view key) const;
    /// Whether the server may be told that there is no data database: only when both databases could be read.
    bool LacksDataDatabase() const;
    /// The stored "local_version"; 0, which stands for the package's, for none and for one that no int of 0 up holds,
    /// which is told of once until the database is opened again. Under the store lock.
    int ReadLocalVersion() const;
    std::optional<ResInfo> FindRemote(std::string_view path) const;

    uint64_t CombineLoadPriority(int priority);
    void RedirectDataDatabase(DownResInfo& data);
    void StartNextRequests();
    void StartFirstOf(RequestQueue& queue, WWWDownloader2& downloader);
    void HandleResult(DownResInfo result);
    void CallBack(const Waiters& waiters, const DownResInfo& result) const;

    Routine CheckRes();
    static std::vector<std::string> ReadResPriorityList();
    size_t FillSilenceList();
    void EachResDownload(const DownResInfo& result);
    void AllResDownLoad();

    Subscription mStopped;
    /// Shared while the databases and the two lists are used, exclusive while they are replaced.
    mutable std::shared_mutex mStoreLock;
    /// Renewed at each start.
    BusyPatience mPatience;
    HeldWatch mInfoWatch;
    HeldWatch mDataWatch;
    sqlite3* m_info_db = nullptr;
    sqlite3* m_data_db_from_net = nullptr;
    TextMap<ResInfo> local_res_list;
    TextMap<ResInfo> remote_res_list;
    /// The stored "tmp_version"; a lookup on any thread may set it back.
    mutable std::atomic<int> m_temp_version = std::numeric_limits<int>::min();
    /// Records of lost files that the database would not let go, and those of impossible versions that have been told
    /// of, until it is opened again.
    mutable std::mutex mKeptRecordsLock;
    mutable std::set<std::pair<std::string, int>> mKeptRecords;
    mutable std::set<std::string, std::less<>> mImpossibleRecords;
    mutable std::atomic<bool> mImpossibleLocalVersionTold = false;

    bool bDownloadFile = false;
    uint64_t m_res_request_handle_count = 0;
    /// Who waits for each path, from its first request to its final result.
    TextMap<Waiters> m_res_request_map;
    std::vector<std::pair<std::string, Waiters>> mInterrupted;
    /// The request number of each path that a downloader has.
    TextMap<int> m_downloading_list2;
    RequestQueue m_unhandle_res_request_list;
    RequestQueue m_unhandle_back_res_request_list;
    TextMap<uint64_t> m_unhandle_res_key_of_backlist;
    std::deque<DownResInfo> m_finish_queue;
    /// How often everything was stopped; tells a delivery that one of its callbacks did so.
    int mStopCount = 0;
    std::unique_ptr<WWWDownloader2> m_downloader2;
    std::unique_ptr<WWWDownloader2> m_back_downloader2;
    std::string m_bvdb_res_name;

    std::vector<std::string> silencedownloadList;
    RoutineHandle silenceCoroutine;
    bool doNotUpToFullPkg = false;
    std::function<void()> allResDownloadCallback;
};

}  // namespace ferro
