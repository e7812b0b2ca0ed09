// The resource service's life, its databases and the records in them.

#include "update/ResService.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <set>
#include <span>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/FileHelperEx.h"
#include "core/LuaLoader.h"
#include "core/Paths.h"
#include "core/TextEncrypt.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"
#include "update/download/WWWDownloader2.h"
#include "update/store/OutputFile.h"
#include "update/store/SQLTools.h"

namespace ferro {
namespace {

constexpr std::string_view kInfoDatabase = "pack/rawpack/update_res.bvdb";
/// The browser variant has no resources of its own and reports this version for them.
constexpr int kBrowserVersion = 137129;

constexpr std::string_view kLocalVersion = "local_version";
constexpr std::string_view kLocalLevel = "local_level";
constexpr std::string_view kOriginVersion = "origin_version";
constexpr std::string_view kOriginLevel = "origin_level";
constexpr std::string_view kTempVersion = "tmp_version";
constexpr std::string_view kInstalledNumber = "installed_number";
constexpr std::string_view kFirstGame = "first_game";
constexpr std::string_view kNeverDownloadSqlite = "never_download_sqlite";

template <class T>
std::optional<T> FirstValue(std::optional<DataTable> table) {
    if (!table || table->Rows.empty()) return std::nullopt;
    DataValue value = table->Rows[0].Take(table->Columns[0]);
    if (!std::holds_alternative<T>(value)) return std::nullopt;
    return std::get<T>(std::move(value));
}

template <class T>
std::optional<T> GetUpdateFileInfo(sqlite3* db, std::string_view file, std::string_view column) {
    if (!db) return std::nullopt;
    return FirstValue<T>(
        SQLTools::ExecuteQuery(db, fmt::format("SELECT {} FROM update_file_info WHERE path=?", column), {file}));
}

int GetLocalDBResVersion(sqlite3* db, std::string_view path) {
    return GetUpdateFileInfo<int32_t>(db, path, "version").value_or(0);
}

int ReadInfo(sqlite3* db, std::string_view key) {
    return FirstValue<int32_t>(
               SQLTools::ExecuteQuery(db, "SELECT info_value FROM client_info WHERE info_type=?", {key}))
        .value_or(0);
}

int ReadPackageNumber(std::string_view file) {
    const auto number = ParseInt(FileHelperEx::ReadAllTextInShippedAsset(file));
    if (number) return *number;
    // It is read again and again, and the package does not change while the game runs.
    static std::mutex reportedLock;
    static std::set<std::string, std::less<>> reported;
    const std::scoped_lock lock(reportedLock);
    if (reported.emplace(file).second) BLog::LogError("The package's {0} holds no number; 0 is taken for it", file);
    return 0;
}

// A version that this client can have stored is 0 or more and fits the 32 bits that it is read into. Any other counts
// as none, so that no impossible number reaches the local version or the server.
std::string PossibleVersion(std::string_view column) {
    return fmt::format("(typeof({0})='integer' AND {0} BETWEEN 0 AND 2147483647)", column);
}
const std::string kReadRecord =
    "SELECT version," + PossibleVersion("version") + " AS possible FROM update_file_info WHERE path=?";
const std::string kReadRecords =
    "SELECT path,version," + PossibleVersion("version") + " AS possible FROM update_file_info";
/// Of a file that was never whole, or of an impossible version.
const std::string kDropRecordOfNoFile =
    "DELETE FROM update_file_info WHERE path=? AND NOT (" + PossibleVersion("version") + " AND version<>0)";
const std::string kReadLocalVersion = "SELECT info_value," + PossibleVersion("info_value") +
                                      " AS possible,quote(info_value) AS shown FROM client_info WHERE info_type=?";

/// How many paths a line that tells of many records names.
constexpr size_t kPathsNamed = 5;

std::string FewOf(std::span<const std::string> paths) {
    const size_t named = std::min(paths.size(), kPathsNamed);
    return fmt::format("{}{}", fmt::join(paths.first(named), ", "), named < paths.size() ? ", ..." : "");
}

/// Runs a statement of a transaction; a failure is logged.
bool RunStatement(sqlite3* db, const char* sql) {
    if (SQLTools::ExecuteQueryNoResult(db, sql) == 0) return true;
    BLog::LogError("database write failed.\terror[{0}]", SQLTools::GetErrmsg(db));
    return false;
}

/// Whether the file that a record stands for is there. The data database is downloaded under a name of its own.
bool IsOnDisk(std::string_view path) {
    std::error_code error;
    return std::filesystem::is_regular_file(
        Paths::GetWritablePath(path.ends_with("bvdb") ? ResService::GetDataDBPath() : path), error);
}

}  // namespace

bool ResService::IsBeingFetched(std::string_view path) {
    std::error_code error;
    const std::string file = Paths::GetWritablePath(path.ends_with("bvdb") ? GetDataDBPath() : path);
    return std::filesystem::is_regular_file(WWWDownloader2::GetVersionFilePath(file), error);
}

ResService::ResService()
    : mPatience(std::chrono::milliseconds(SQLTools::kBusyTimeoutMs)),
      mInfoWatch(mPatience, std::string(kInfoDatabase)),
      mDataWatch(mPatience, "the data database"),
      m_downloader2(std::make_unique<WWWDownloader2>(*this)) {
    mStopped = Application::Stopped().Subscribe([this] { OnDestroy(); });
    InstallHooks();
}

ResService::~ResService() {
    OnDestroy();
}

void ResService::InstallHooks() {
    // They ask for the service of the moment, which outlives any one object in the slot.
    ClientInfo::GetResourceHooks() = {
        .getGlobalVersion = [] { return GetInstance().GetGlobalVersion(); },
        .setGlobalVersion = [](int version) { GetInstance().SetGlobalVersion(version); },
        .getLocalLevel = [] { return GetInstance().GetLocalLevel(); },
        .setLocalLevel = [](int level) { GetInstance().SetLocalLevel(level); },
        .needsDataDatabase = [] { return GetInstance().LacksDataDatabase(); },
    };
    LuaLoader::GetHooks().getFilePathWithVersion = [](const auto& path) {
        return GetInstance().GetFilePathWithVersion(path);
    };
}

ResService& ResService::GetInstance() {
    using Shared = Renewable<ResService, std::unique_ptr<ResService>>;
    return Shared::GetOnAnyThread([] { return std::unique_ptr<ResService>(new ResService()); });
}

void ResService::Reset() {
    CloseAllDB();
    // A new start, which may wait once more for another process.
    mPatience.Renew();
    mInfoWatch.Clear();
    sqlite3* db = nullptr;
    if (!SQLTools::OpenOrCreateDB(db, kInfoDatabase, true, mInfoWatch)) {
        BLog::LogError("open info db error");
    } else if (BOpenDatabaseWithSyncOff) {
        BLog::Log("[key-path]:Open Info DataBase With Sync Off");
        SQLTools::SetDBSyncModeOff(db);
    }
    {
        const std::unique_lock lock(mStoreLock);
        m_info_db = db;
    }
    // It may be a new database, which holds none of what the old one did.
    m_temp_version = std::numeric_limits<int>::min();
    {
        const std::scoped_lock lock(mKeptRecordsLock);
        mKeptRecords.clear();
        mImpossibleRecords.clear();
    }
    mImpossibleLocalVersionTold = false;
    OpenDataNetDB();
    InitLocalVersionJson();
    DropRecordsOfLostFiles();
}

void ResService::DropRecordsOfLostFiles() {
    if (WebGL_Confing::IsWebglRuntime) return;
    // Alone with the database: a rollback must not take another thread's record with it.
    const std::unique_lock lock(mStoreLock);
    const auto records = SQLTools::ExecuteQuery(m_info_db, kReadRecords);
    std::vector<std::string> lost;
    std::vector<int> versions;
    std::vector<std::string> impossible;
    std::vector<std::string> unfinished;
    for (const DataRow& record : records ? records->Rows : std::span<const DataRow>()) {
        const auto* path = std::get_if<std::string>(&record["path"]);
        if (!path) continue;
        if (record["possible"] != DataValue(1)) {
            impossible.push_back(*path);
        } else if (record["version"] == DataValue(0)) {
            unfinished.push_back(*path);
        } else if (!IsOnDisk(*path) || IsBeingFetched(*path)) {
            // A file that a large download has begun to replace is not the one recorded either.
            lost.push_back(*path);
            versions.push_back(std::get<int32_t>(record["version"]));
        }
    }
    ReportImpossibleRecords(impossible);
    if (lost.empty() && impossible.empty() && unfinished.empty()) return;
    if (!lost.empty()) {
        // Cleared by the user, or lost in a crash: the files count as never downloaded.
        BLog::LogWarning("[KeyPath] Downloaded files that are gone: {0}, as {1}; they are taken as not downloaded",
                         lost.size(), FewOf(lost));
    }
    std::vector<std::string> resumable;
    if (!unfinished.empty()) {
        // A large download that was cut off, or one that was refused: none is under way while the database opens,
        // and the version that the file was to have is not known, so it counts as never downloaded too.
        BLog::LogWarning(
            "[KeyPath] Records of {0} of version 0, which no whole file has: {1}, as {2}; they count as none",
            kInfoDatabase, unfinished.size(), FewOf(unfinished));
        for (std::string& path : unfinished) {
            (IsBeingFetched(path) ? resumable : impossible).push_back(std::move(path));
        }
    }
    // How new the file of such a record is cannot be told, so it is listed again from the copy that serves.
    for (const std::string& path : impossible) versions.push_back(ServedVersionWithoutRecord(path) + 1);
    // A batch that was cut off in a large file has not stored its version yet, so the list that resumes it, its
    // checkpoint's included, still names the file, which then goes on from the bytes that it has.
    impossible.insert(impossible.end(), resumable.begin(), resumable.end());
    if (DropRecords(lost, impossible, versions)) return;
    const std::scoped_lock keptLock(mKeptRecordsLock);
    for (size_t i = 0; i < lost.size(); ++i) mKeptRecords.emplace(lost[i], versions[i]);
}

int ResService::ServedVersionWithoutRecord(std::string_view path) const {
    const int net = GetLocalDBResVersion(m_data_db_from_net, path);
    const auto shipped = local_res_list.find(path);
    const int served = net != 0 ? net : shipped == local_res_list.end() ? 0 : shipped->second.version;
    return std::clamp(served, 0, std::numeric_limits<int>::max() - 1);
}

bool ResService::DropRecords(std::span<const std::string> lost, std::span<const std::string> impossible,
                             std::span<const int> versions) const {
    // One write to the disk for them all, and the older local version is stored with the drops or not at all. The
    // file is taken whole first, so that a reader of another process holds the start for one busy time-out at most,
    // after which the records stay; else each statement that spills to the file, and the commit, would wait in turn.
    if (!CanRecordLocked() || !RunStatement(m_info_db, "BEGIN EXCLUSIVE")) return false;
    // The oldest local version that they ask for; going back from version 1 asks for the package's.
    const int package = GetPackageVersion();
    const Relisting relisting =
        versions.empty() ? Relisting{} : ListAgainFrom(std::ranges::min(versions, {}, [package](int version) {
            return version > 1 ? version - 1 : package;
        }));
    bool stored = relisting.stored;
    for (size_t i = 0; stored && i < lost.size(); ++i) {
        stored = SQLTools::ExecuteChange(m_info_db, "DELETE FROM update_file_info WHERE path=? AND version=?",
                                         {lost[i], versions[i]});
    }
    for (size_t i = 0; stored && i < impossible.size(); ++i) {
        stored = SQLTools::ExecuteChange(m_info_db, kDropRecordOfNoFile, {impossible[i]});
    }
    if (stored && RunStatement(m_info_db, "COMMIT")) {
        // Told only once it holds: a rollback takes the older version back too.
        TellRelisting(relisting);
        return true;
    }
    SQLTools::ExecuteQueryNoResult(m_info_db, "ROLLBACK");
    // What the checkpoint's claim was is not known after a rollback; the next change of it is stored.
    m_temp_version = std::numeric_limits<int>::min();
    return false;
}

void ResService::ReportImpossibleRecords(std::span<const std::string> paths) const {
    std::vector<std::string> told;
    {
        const std::scoped_lock lock(mKeptRecordsLock);
        for (const std::string& path : paths) {
            if (mImpossibleRecords.emplace(path).second) told.push_back(path);
        }
    }
    if (told.empty()) return;
    BLog::LogWarning("[KeyPath] Records of {0} that hold no possible version: {1}, as {2}; they count as none",
                     kInfoDatabase, told.size(), FewOf(told));
}

void ResService::ForgetLostFile(std::string_view path, int version) const {
    {
        // A record that cannot be dropped is met at every lookup, and told of once.
        const std::scoped_lock lock(mKeptRecordsLock);
        if (mKeptRecords.contains(std::pair(std::string(path), version))) return;
    }
    // Cleared by the user, or lost in a crash: the file counts as never downloaded. A newer record, of a download
    // that has just ended, stays.
    BLog::LogWarning("[KeyPath] The downloaded file {0} is gone; it is taken as not downloaded", path);
    // The older local version comes first: a record dropped without it would leave the file out of every update.
    const Relisting relisting = ListAgainFrom(version);
    TellRelisting(relisting);
    if (relisting.stored && CanRecordLocked() &&
        SQLTools::ExecuteChange(m_info_db, "DELETE FROM update_file_info WHERE path=? AND version=?",
                                {path, version})) {
        return;
    }
    const std::scoped_lock lock(mKeptRecordsLock);
    mKeptRecords.emplace(path, version);
}

ResService::Relisting ResService::ListAgainFrom(int version) const {
    // A full package is sent only what is newer than the version it reports, so it reports one from before the
    // lost file. No checkpoint of an earlier batch may stand for the list either, as after a re-install.
    if (WebGL_Confing::IsWebglRuntime || version <= 0) return {};
    const int before = version - 1;
    const int stored = ReadLocalVersion();
    const int package = GetPackageVersion();
    const int local = stored != 0 ? stored : package;
    // A stored 0 stands for the package's version, which a local version that went back already may be older than.
    const int to = before != 0 ? before : package;
    Relisting relisting;
    if (to < local) {
        if (!StoreInfo(kLocalVersion, before)) return {.stored = false};
        relisting = {.from = local, .to = to, .storedLocalVersion = before};
    }
    // Even where the local version is older already: an interrupted batch's checkpoint may leave the file out.
    if (m_temp_version.exchange(-1) == -1) return relisting;
    if (StoreInfo(kTempVersion, -1)) {
        relisting.droppedCheckpoint = true;
        return relisting;
    }
    m_temp_version = std::numeric_limits<int>::min();
    relisting.stored = false;
    return relisting;
}

void ResService::TellRelisting(const Relisting& relisting) {
    if (relisting.storedLocalVersion) TellStored(kLocalVersion, *relisting.storedLocalVersion);
    if (relisting.droppedCheckpoint) TellStored(kTempVersion, -1);
    if (relisting.from == relisting.to) return;
    BLog::LogWarning("[KeyPath] Downloaded files are gone; the local version goes back from {0} to {1}", relisting.from,
                     relisting.to);
}

void ResService::TellStored(std::string_view key, int value) {
    BLog::Log("[KeyPath] set {0} with {1}", key, value);
}

void ResService::OnDestroy() {
    StopDownloadOrWriteFile();
    mInterrupted.clear();
    m_downloader2->OnDestroy();
    if (m_back_downloader2) m_back_downloader2->OnDestroy();
    CloseAllDB();
}

std::string ResService::GetDataDBPath() {
    return ROTEncrypt::Encode(fmt::format("pack/dbpack/{0}_data_res.bvdb", Paths::GetResPlatform()));
}

bool ResService::HasInfoDatabase() const {
    const std::shared_lock lock(mStoreLock);
    return m_info_db != nullptr;
}

void ResService::OpenDataNetDB() {
    if (m_data_db_from_net) {
        BLog::LogWarning("OpenDataNetDB\tData DB already opened.");
        return;
    }
    sqlite3* db = nullptr;
    mDataWatch.Clear();
    if (!SQLTools::OpenDB(db, Paths::GetWritablePath(GetDataDBPath()), mDataWatch)) {
        BLog::LogWarning("OpenDataNetDB open data db error");
    } else if (BOpenDatabaseWithSyncOff) {
        BLog::Log("[key-path]:Open Data DataBase With Sync Off");
        SQLTools::SetDBSyncModeOff(db);
    }
    const std::unique_lock lock(mStoreLock);
    m_data_db_from_net = db;
}

void ResService::CloseDataNetDB() {
    const std::unique_lock lock(mStoreLock);
    SQLTools::CloseDB(m_data_db_from_net);
}

void ResService::CloseAllDB() {
    const std::unique_lock lock(mStoreLock);
    SQLTools::CloseDB(m_info_db);
    SQLTools::CloseDB(m_data_db_from_net);
}

int ResService::GetDataNetDBInfo(std::string_view key) const {
    const std::shared_lock lock(mStoreLock);
    return ReadInfo(m_data_db_from_net, key);
}

bool ResService::VerifyDataDB() const {
    const int version = GetDataNetDBInfo("db_version");
    BLog::Log("Data DB Info\tdb_level[{0}]\tdb_version[{1}]\tdb_sql_level[{2}]", GetDataNetDBInfo("db_level"), version,
              GetDataNetDBInfo("db_sql_level"));
    return version > 0;
}

ResService::Versions ResService::GetVersions(std::string_view path) const {
    const std::shared_lock lock(mStoreLock);
    const auto shipped = local_res_list.find(path);
    return {.info = GetRecordedVersion(path),
            .net = GetLocalDBResVersion(m_data_db_from_net, path),
            .shipped = shipped == local_res_list.end() ? 0 : shipped->second.version};
}

int ResService::GetRecordedVersion(std::string_view path) const {
    const auto record = SQLTools::ExecuteQuery(m_info_db, kReadRecord, {path});
    if (!record || record->Rows.empty()) return 0;
    if (record->Rows[0]["possible"] != DataValue(1)) {
        ReportImpossibleRecords(std::array{std::string(path)});
        return 0;
    }
    const int version = std::get<int32_t>(record->Rows[0]["version"]);
    // Whatever the record says, a file with the side file of a large download beside it is not whole. The download,
    // or the next start, sees to the record.
    if (version == 0 || IsBeingFetched(path)) return 0;
    if (IsOnDisk(path)) return version;
    // Gone while the game runs: by the next start no record is left to tell of it, unless it could not be dropped.
    ForgetLostFile(path, version);
    return 0;
}

std::optional<Bytes> ResService::GetDataFromNetDB(std::string_view path) const {
    const std::shared_lock lock(mStoreLock);
    return GetUpdateFileInfo<Bytes>(m_data_db_from_net, path, "data");
}

bool ResService::UpdateRes(std::string_view path, int version, std::string_view md5) {
    const std::shared_lock lock(mStoreLock);
    return RecordLocked(path, version, md5);
}

bool ResService::RecordLocked(std::string_view path, int version, std::string_view md5) const {
    // A file written while its record cannot be stored would be served by the old record, as the file it replaced.
    return CanRecordLocked() &&
           SQLTools::ExecuteChange(m_info_db, "INSERT OR REPLACE INTO update_file_info(path,version,md5) VALUES(?,?,?)",
                                   {path, version, md5});
}

bool ResService::UpdateResData(std::string_view path, int version, std::string_view md5, ByteView content) {
    const std::string file = Paths::GetWritablePath(path);
    // The records that are checked are the ones written to: no new start can open others in between.
    const std::shared_lock lock(mStoreLock);
    if (!CanRecordLocked()) {
        BLog::LogError("[KeyPath] {0} is not written, as its record cannot be stored", path);
        return false;
    }
    if (StaysInWritableArea(path) && StagedFile::Write(file, content)) return RecordLocked(path, version, md5);
    BLog::LogError("write to file failed\t\tpath[{0}]\tdstPath[{1}]", path, file);
    return false;
}

bool ResService::CanRecord() const {
    const std::shared_lock lock(mStoreLock);
    return CanRecordLocked();
}

bool ResService::CanRecordLocked() const {
    return m_info_db && !mInfoWatch.IsHeld();
}

bool ResService::AreRecordsHeld() const {
    return mInfoWatch.IsHeld();
}

bool ResService::CanStoreDownload(std::string_view path) const {
    const bool isDataDatabase = Paths::NormalizePath(path).ends_with("bvdb");
    return CanRecord() && !(isDataDatabase && mDataWatch.IsHeld());
}

int ResService::GetClientInfo(std::string_view key) const {
    const std::shared_lock lock(mStoreLock);
    return ReadInfo(m_info_db, key);
}

void ResService::SetClientInfo(std::string_view key, int value) {
    const std::shared_lock lock(mStoreLock);
    if (StoreInfo(key, value)) TellStored(key, value);
}

bool ResService::StoreInfo(std::string_view key, int value) const {
    return CanRecordLocked() &&
           SQLTools::ExecuteChange(m_info_db, "INSERT OR REPLACE INTO client_info(info_type,info_value) VALUES(?,?)",
                                   {key, value});
}

std::optional<int> ResService::ReadStoredInfo(std::string_view key) const {
    auto stored = SQLTools::ExecuteQuery(m_info_db, "SELECT info_value FROM client_info WHERE info_type=?", {key});
    if (!stored) return std::nullopt;
    return FirstValue<int32_t>(std::move(stored)).value_or(0);
}

bool ResService::LacksDataDatabase() const {
    std::optional<int> never;
    {
        const std::shared_lock lock(mStoreLock);
        never = ReadStoredInfo(kNeverDownloadSqlite);
    }
    // A data database that another process holds is there, and so may be the mark of one that is not wanted.
    return never && *never != 1 && !mDataWatch.IsHeld() && !VerifyDataDB();
}

int ResService::ReadLocalVersion() const {
    const auto stored = SQLTools::ExecuteQuery(m_info_db, kReadLocalVersion, {kLocalVersion});
    if (!stored || stored->Rows.empty()) return 0;
    const DataRow& row = stored->Rows[0];
    if (row["possible"] == DataValue(1)) return std::get<int32_t>(row["info_value"]);
    // Sent as it is, it would have the server list too little, or nothing. Read again and again, it is told of once.
    if (!mImpossibleLocalVersionTold.exchange(true)) {
        const auto* shown = std::get_if<std::string>(&row["shown"]);
        BLog::LogWarning("[KeyPath] The local version stored in {0} is no possible version: {1}; it counts as none",
                         kInfoDatabase, shown ? *shown : "");
    }
    return 0;
}

int ResService::GetPackageVersion() {
    return ReadPackageNumber("version/version.txt");
}

int ResService::GetPackageLevel() {
    return ReadPackageNumber("version/level.txt");
}

int ResService::GetGlobalVersion() const {
    if (WebGL_Confing::IsWebglRuntime) return kBrowserVersion;
    int stored = 0;
    {
        const std::shared_lock lock(mStoreLock);
        stored = ReadLocalVersion();
    }
    return stored != 0 ? stored : GetPackageVersion();
}

void ResService::SetGlobalVersion(int version) {
    SetClientInfo(kLocalVersion, version);
}

int ResService::GetLocalLevel() const {
    std::optional<int> level;
    {
        const std::shared_lock lock(mStoreLock);
        level = ReadStoredInfo(kLocalLevel);
    }
    if (level || WebGL_Confing::IsWebglRuntime) return level.value_or(0);
    // Unknown, as the records cannot be read: 0 would have a full package taken for a small one.
    return GetPackageLevel();
}

void ResService::SetLocalLevel(int level) {
    SetClientInfo(kLocalLevel, level);
}

int ResService::GetOriginVersion() const {
    return GetClientInfo(kOriginVersion);
}

void ResService::SetOriginVersion(int version) {
    SetClientInfo(kOriginVersion, version);
}

int ResService::GetOriginLevel() const {
    return GetClientInfo(kOriginLevel);
}

void ResService::SetOriginLevel(int level) {
    SetClientInfo(kOriginLevel, level);
}

int ResService::GetTempVersion() {
    return m_temp_version = GetClientInfo(kTempVersion);
}

void ResService::SetTempVersion(int version) {
    if (m_temp_version.exchange(version) == version) return;
    bool stored = false;
    {
        const std::shared_lock lock(mStoreLock);
        stored = StoreInfo(kTempVersion, version);
    }
    if (stored) {
        TellStored(kTempVersion, version);
    } else {
        // What is stored is not known now; the next change is written.
        m_temp_version = std::numeric_limits<int>::min();
    }
}

int ResService::getInstallNumber() const {
    return GetClientInfo(kInstalledNumber);
}

void ResService::SetInstallNumber(int number) {
    if (number >= 0) SetClientInfo(kInstalledNumber, number);
}

bool ResService::CheckFirstEnterGame() const {
    return GetClientInfo(kFirstGame) == 0;
}

void ResService::SetFirstEnterGameFlag(bool flag) {
    SetClientInfo(kFirstGame, flag ? 0 : 1);
}

bool ResService::NeverDownloadSqlite() const {
    return GetClientInfo(kNeverDownloadSqlite) == 1;
}

void ResService::OnUpdateFinish() {
    BLog::Log("ResService.OnUpdateFinish");
    if (!ClientInfo::IsFullPackage()) {
        ReloadRemoteVersionJson();
        ReloadRemainFileJson();
    }
    SetClientInfo(kNeverDownloadSqlite, 1);
}

}  // namespace ferro
