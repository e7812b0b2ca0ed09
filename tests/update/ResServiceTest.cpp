#include <gmock/gmock.h>
#include <sqlite3.h>

#include <chrono>
#include <limits>
#include <thread>

#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "core/Paths.h"
#include "platform/engine/base/Application.h"
#include "support/RecordsDatabase.h"
#include "update/Installation.h"
#include "update/store/SQLTools.h"

namespace ferro {
namespace {

using enum LocalResourceStatus;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kInfoDatabase = "pack/rawpack/update_res.bvdb";
// How long 20,000 records of lost files may hold a start: far below the many seconds that a write to the disk for each
// of them takes. The sanitizers make every query and allocation several times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr auto kMostTime = std::chrono::seconds(10);
#else
constexpr auto kMostTime = std::chrono::seconds(3);
#endif

/// A connection of its own to the records, as another process, a full disk or a planted file reaches them.
class RecordsConnection {
public:
    RecordsConnection() { OpenTestDatabase(mDb, kInfoDatabase); }
    ~RecordsConnection() { Close(); }
    RecordsConnection(const RecordsConnection&) = delete;
    RecordsConnection& operator=(const RecordsConnection&) = delete;

    /// Whether the statements ran.
    bool Run(const std::string& sql) const { return mDb && SQLTools::ExecuteQueryNoResult(mDb, sql.c_str()) == 0; }
    /// The paths that have records, in no particular order.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        const std::optional<DataTable> table = SQLTools::ExecuteQuery(mDb, "SELECT path FROM update_file_info");
        for (size_t row = 0; table && row < table->Rows.size(); ++row) {
            paths.push_back(std::get<std::string>((*table)[row]["path"]));
        }
        return paths;
    }
    sqlite3* Get() const { return mDb; }
    void Close() { SQLTools::CloseDB(mDb); }

private:
    sqlite3* mDb = nullptr;
};

/// A connection to the records of its own, as another process on the device would have: the two take turns only by the
/// file's locks. It does not wait for them.
class AnotherProcess {
public:
    explicit AnotherProcess(const std::string& file) {
        sqlite3_open_v2(file.c_str(), &mDb, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~AnotherProcess() { sqlite3_close(mDb); }
    AnotherProcess(const AnotherProcess&) = delete;
    AnotherProcess& operator=(const AnotherProcess&) = delete;

    bool Run(const char* sql) const { return sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* mDb = nullptr;
};

/// How long a start may wait for a database that another process holds: the one busy time-out, and some more.
constexpr auto kMostWait = std::chrono::seconds(5) + kMostTime;

class ResServiceTest : public Installation {
protected:
    /// A data database, as a server would build it, in which each path holds "blob".
    void WriteDataDatabase(const std::map<std::string, int>& versions) {
        sqlite3* db = nullptr;
        ASSERT_TRUE(OpenTestDatabase(db, ResService::GetDataDBPath()));
        for (const auto& [path, version] : versions) {
            SQLTools::ExecuteChange(db,
                                    "INSERT INTO update_file_info(path,version,data) VALUES(?,?,CAST('blob' AS BLOB))",
                                    {path, version});
        }
        SQLTools::ExecuteQueryNoResult(db, "INSERT INTO client_info VALUES('db_version',3)");
        SQLTools::CloseDB(db);
    }
};

TEST_F(ResServiceTest, TheNewestSourceAnswersAndTiesGoToTheLaterDownload) {
    struct Case {
        std::string path;
        int written, inDatabase, shipped;
        LocalResourceStatus status;
        const char* content;
        int version;
    };
    const Case cases[] = {
        {"/unknown", 0, 0, 0, RESOURCE_NOT_FOUND, "missing", 0},
        {"/shipped", 0, 0, 5, READ_SHIPPEDASSETS, "package", 5},
        {"/it's updated", 6, 0, 5, READ_PERSISTENTDATA, "file", 6},
        {"/all-equal", 5, 5, 5, READ_PERSISTENTDATA, "file", 5},
        {"/blob-equals-package", 4, 5, 5, READ_DATABASE_FROM_NET, "blob", 4},
        {"/reinstalled", 6, 7, 9, READ_SHIPPEDASSETS, "package", 6},
    };
    Resources shipped;
    std::map<std::string, int> blobs;
    for (const Case& each : cases) {
        if (each.shipped != 0) shipped[each.path] = {"package", each.shipped};
        if (each.inDatabase != 0) blobs[each.path] = each.inDatabase;
    }
    WriteDataDatabase(blobs);
    Install(shipped);
    EXPECT_TRUE(service.VerifyDataDB());

    for (const Case& each : cases) {
        SCOPED_TRACE(each.path);
        if (each.written != 0) service.UpdateResData(each.path, each.written, "md5", AsBytes("file"));
        EXPECT_EQ(service.GetLocalResourceStatus(each.path.substr(1)), each.status);
        EXPECT_EQ(Load(each.path), each.content);
        EXPECT_EQ(service.GetLocalResVersion(each.path), each.version);
    }

    service.BResReadOutSide = true;
    EXPECT_EQ(service.GetLocalResourceStatus("/reinstalled"), READ_PERSISTENTDATA);
    EXPECT_EQ(service.GetLocalResourceStatus("/shipped"), READ_SHIPPEDASSETS);
}

TEST_F(ResServiceTest, ALoaderGetsAPathForFilesAndBytesForTheRest) {
    WriteDataDatabase({{"/blob", 6}});
    Install({{"/a", {"package", 5}}, {"/scriptspak/android/a.pak", {"scripts", 5}}});

    EXPECT_EQ(service.GetResLoadInfo("a").GetPathForLoadfromfile(), folders.package / "a");
    EXPECT_EQ(service.GetFilePathWithVersion("/scriptspak/android/a.pak"),
              folders.writable / "scriptspak_source/android/a.pak");
    service.UpdateResData("/scriptspak/android/a.pak", 6, "", AsBytes("newer"));
    EXPECT_EQ(service.GetFilePathWithVersion("/scriptspak/android/a.pak"),
              folders.writable / "scriptspak/android/a.pak");

    ResLoadInfo blob = service.GetResLoadInfo("/blob");
    EXPECT_EQ(blob.GetPathForLoadfromfile(), "");
    EXPECT_TRUE(log.Has("res is in database, cannot load with path!\tres[/blob]"));
    EXPECT_EQ(*blob.GetData(), ToBytes("blob"));
    service.CloseDataNetDB();
    EXPECT_EQ(*blob.GetData(), ToBytes("blob"));

    ResLoadInfo missing = service.GetResLoadInfo("/nothing");
    EXPECT_EQ(missing.GetData(), nullptr);
    EXPECT_EQ(missing.ToString(), "\nres_name:/nothing,\nres_status:RESOURCE_NOT_FOUND");

    CommonConst::OpenOBB = true;
    EXPECT_FALSE(service.GetResLoadInfo("/a").CanLoadWithPath());
}

TEST_F(ResServiceTest, ARecordOfAFileThatIsGoneIsDroppedAndThePackageAnswersUntilTheNextUpdate) {
    const std::string scripts = "/scriptspak/android/game.pak";
    WriteDataDatabase({});
    Install({{"/a", {"package", 5}}, {scripts, {"scripts", 5}}});
    for (const std::string& path : {std::string("/a"), scripts}) {
        service.UpdateResData(path, 6, "", AsBytes("newer"));
        std::filesystem::remove(folders.writable / path.substr(1));
    }
    // Its file is the data database.
    service.UpdateRes("/data.bvdb", 6, "");

    EXPECT_TRUE(service.CheckIsNeedUpdate(scripts, 6));
    EXPECT_EQ(service.GetFilePathWithVersion(scripts), folders.writable / "scriptspak_source/android/game.pak");
    for (int lookup = 0; lookup < 2; ++lookup) {
        EXPECT_EQ(service.GetLocalResourceStatus("/a"), READ_SHIPPEDASSETS);
        EXPECT_EQ(Load("/a"), "package");
    }
    EXPECT_TRUE(service.CheckIsNeedUpdate("/a", 6));
    EXPECT_EQ(service.GetLocalResVersion("/data.bvdb"), 6);
    EXPECT_EQ(log.Count("taken as not downloaded"), 2);

    // The record is dropped, not just passed over: a file that comes back unrecorded is not trusted.
    folders.writable.Write("a", "stray");
    service.Reset();
    EXPECT_EQ(Load("/a"), "package");

    service.CloseDataNetDB();
    std::filesystem::remove(folders.writable / ResService::GetDataDBPath());
    EXPECT_EQ(service.GetLocalResVersion("/data.bvdb"), 0);
}

TEST_F(ResServiceTest, RecordsOfFilesThatWentWhileTheGameWasClosedAreDroppedAndListedAgainByTheNextUpdate) {
    Install({{"/a", {"package", 1}}}, 1);
    service.SetGlobalVersion(9);
    service.SetTempVersion(9);
    for (const auto& [path, version] : {std::pair("/a", 4), {"/b", 6}, {"/kept", 3}}) {
        service.UpdateResData(path, version, "", AsBytes("downloaded"));
    }
    std::filesystem::remove(folders.writable / "a");
    std::filesystem::remove(folders.writable / "b");

    service.Reset();
    EXPECT_EQ(log.Count("taken as not downloaded"), 1);
    // A full package is sent what is newer than its version: the lost files again, and no checkpoint stands for them.
    EXPECT_EQ(service.GetGlobalVersion(), 3);
    EXPECT_EQ(service.GetTempVersion(), -1);
    EXPECT_EQ(Load("/a"), "package");
    EXPECT_EQ(service.GetLocalResVersion("/kept"), 3);
    EXPECT_TRUE(service.CheckIsNeedUpdate("/b", 6));

    // Nothing more is lost: nothing changes.
    service.SetGlobalVersion(9);
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 9);
    EXPECT_EQ(log.Count("taken as not downloaded"), 1);
}

TEST_F(ResServiceTest, AFileThatGoesWhileTheGameRunsIsListedAgainByTheNextUpdateToo) {
    Install({{"/a", {"package", 1}}}, 1);
    service.SetGlobalVersion(9);
    service.SetTempVersion(9);
    service.UpdateResData("/a", 6, "", AsBytes("downloaded"));
    std::filesystem::remove(folders.writable / "a");

    // A loader meets the gap long before the next start, which then finds no record left to miss.
    EXPECT_EQ(Load("/a"), "package");
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 5);
    EXPECT_EQ(service.GetTempVersion(), -1);
    EXPECT_EQ(log.Count("taken as not downloaded"), 1);
}

TEST_F(ResServiceTest, ALostFileWhoseRecordCannotBeDroppedIsReportedOnceAndTheVersionStays) {
    Install({{"/a", {"package", 1}}}, 1);
    service.SetGlobalVersion(9);
    service.UpdateResData("/a", 6, "", AsBytes("downloaded"));
    std::filesystem::remove(folders.writable / "a");
    // Another connection holds the write lock, as a full disk or a read-only file would refuse the write.
    RecordsConnection other;
    ASSERT_TRUE(other.Run("BEGIN IMMEDIATE"));

    for (int lookup = 0; lookup < 3; ++lookup) EXPECT_EQ(Load("/a"), "package");
    EXPECT_EQ(log.Count("taken as not downloaded"), 1);
    EXPECT_EQ(log.Errors().size(), 1);
    EXPECT_FALSE(log.Has("goes back"));
    other.Close();
    EXPECT_EQ(service.GetGlobalVersion(), 9);

    // The record still tells of the loss, and the next start drops it.
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 5);
    EXPECT_EQ(Load("/a"), "package");
}

TEST_F(ResServiceTest, ALostFileKeepsItsRecordWhileTheOlderLocalVersionCannotBeStored) {
    Install({{"/a", {"package", 1}}}, 1);
    service.SetGlobalVersion(9);
    for (const auto& [path, version] : {std::pair("/a", 6), {"/b", 7}}) {
        service.UpdateResData(path, version, "", AsBytes("downloaded"));
    }
    // The versions cannot be written while the records can still be dropped.
    RecordsConnection other;
    ASSERT_TRUE(
        other.Run("CREATE TRIGGER refused BEFORE INSERT ON client_info BEGIN SELECT RAISE(ABORT,'refused'); END"));
    log.Clear();

    std::filesystem::remove(folders.writable / "a");
    EXPECT_EQ(Load("/a"), "package");
    std::filesystem::remove(folders.writable / "b");
    service.Reset();
    EXPECT_EQ(log.Count("taken as not downloaded"), 2);
    EXPECT_EQ(service.GetGlobalVersion(), 9);
    // Nothing tells of a version that was not stored.
    service.SetLocalLevel(40);
    EXPECT_EQ(service.GetLocalLevel(), 0);
    EXPECT_FALSE(log.Has("[KeyPath] set "));

    // Without the records the next update would never list the files again.
    other.Run("DROP TRIGGER refused");
    other.Close();
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 5);
    EXPECT_TRUE(service.CheckIsNeedUpdate("/b", 7));
}

TEST_F(ResServiceTest, ASweepThatTheDatabaseRefusesHalfwayChangesNothingAndTellsOfNoOlderVersion) {
    Install({{"/a", {"package", 1}}}, 1);
    service.SetGlobalVersion(9);
    service.SetTempVersion(9);
    for (const auto& [path, version] : {std::pair("/a", 6), {"/b", 7}}) {
        service.UpdateResData(path, version, "", AsBytes("downloaded"));
    }
    // The older version can be stored, and the second record cannot be dropped.
    RecordsConnection other;
    ASSERT_TRUE(
        other.Run("CREATE TRIGGER refused BEFORE DELETE ON update_file_info "
                  "WHEN old.path='/b' BEGIN SELECT RAISE(ABORT,'refused'); END"));
    std::filesystem::remove(folders.writable / "a");
    std::filesystem::remove(folders.writable / "b");

    log.Clear();
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 9);
    EXPECT_EQ(service.GetTempVersion(), 9);
    EXPECT_FALSE(log.Has("goes back"));
    EXPECT_FALSE(log.Has("[KeyPath] set "));
    EXPECT_EQ(other.Paths().size(), 2);
    // The records that stay are told of once, and serve no more.
    EXPECT_EQ(Load("/a") + Load("/b"), "packagemissing");
    EXPECT_EQ(log.Count("taken as not downloaded"), 1);

    other.Run("DROP TRIGGER refused");
    other.Close();
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 5);
    EXPECT_TRUE(log.Has("goes back from 9 to 5"));
    EXPECT_TRUE(log.Has("[KeyPath] set local_version with 5"));
    EXPECT_TRUE(log.Has("[KeyPath] set tmp_version with -1"));
}

TEST_F(ResServiceTest, ARecordOfAnImpossibleVersionCountsAsNoneAndIsListedAgainFromTheCopyThatServes) {
    // What no int of 0 up can hold, as a damaged or planted database may have it.
    const std::pair<const char*, const char*> records[] = {
        {"/least", "-2147483648"}, {"/negative", "-5"}, {"/wide", "4294967302"},
        {"/fraction", "6.5"},      {"/text", "'six'"},  {"/none", "NULL"},
    };
    Resources shipped;
    for (const auto& [path, version] : records) shipped[path] = {"package", 3};
    Install(shipped, 1);
    service.SetGlobalVersion(9);
    service.SetTempVersion(9);
    folders.writable.Write("negative", "kept on the disk");
    RecordsConnection other;
    for (const auto& [path, version] : records) {
        ASSERT_TRUE(
            other.Run(fmt::format("INSERT INTO update_file_info(path,version) VALUES('{}',{})", path, version)));
    }

    service.Reset();
    EXPECT_EQ(log.Count("possible version"), 1);
    EXPECT_TRUE(log.Has("possible version: 6, as /least"));
    for (const auto& [path, version] : records) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Load(path), "package");
        EXPECT_EQ(service.GetLocalResVersion(path), 3);
        EXPECT_TRUE(service.CheckIsNeedUpdate(path, 4));
    }
    // How new the files were is not known, so the next update lists all that is newer than the package's copies.
    EXPECT_EQ(service.GetGlobalVersion(), 3);
    EXPECT_EQ(service.GetTempVersion(), -1);
    EXPECT_THAT(other.Paths(), testing::IsEmpty());
    other.Close();

    // Dropped, they are met no more; a download records the file anew.
    service.SetGlobalVersion(9);
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 9);
    EXPECT_EQ(log.Count("possible version"), 1);
    service.UpdateResData("/least", 4, "", AsBytes("downloaded"));
    EXPECT_EQ(Load("/least"), "downloaded");
}

TEST_F(ResServiceTest, ARecordOfVersionZeroIsDroppedAtStartAndListedAgainFromTheCopyThatServes) {
    Install({{"/shipped", {"package", 3}}, {"/gone", {"package", 4}}}, 1);
    service.SetGlobalVersion(9);
    service.SetTempVersion(9);
    // No whole file has version 0, whether it is on the disk or not.
    service.UpdateResData("/shipped", 0, "", AsBytes("downloaded"));
    service.UpdateRes("/gone", 0, "");

    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 3);
    EXPECT_EQ(service.GetTempVersion(), -1);
    EXPECT_EQ(Load("/shipped"), "package");
    EXPECT_EQ(log.Count("of version 0"), 1);
    EXPECT_THAT(RecordsConnection().Paths(), testing::IsEmpty());

    // A file that only a download brought is listed again from the package's version.
    service.UpdateResData("/new", 0, "", AsBytes("downloaded"));
    service.Reset();
    EXPECT_EQ(Load("/new"), "missing");
    EXPECT_EQ(service.GetGlobalVersion(), 1);
    EXPECT_EQ(log.Count("of version 0"), 2);

    service.SetGlobalVersion(9);
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 9);
}

TEST_F(ResServiceTest, ALargeFileCutOffInItsBatchLosesItsRecordOfVersionZeroButNotTheBatchsCheckpoint) {
    Install({{"/big", {"package", 3}}}, 1);
    service.SetGlobalVersion(5);
    service.SetTempVersion(9);
    // As a batch to 9 leaves a large file when it is cut off: the bytes so far, the version that they are of, and a
    // record that no loader is sent to. The list that resumes the batch names the file, so nothing need go back.
    service.UpdateRes("/big", 0, "");
    folders.writable.Write("big", "partial");
    folders.writable.Write("big.version", "9");

    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 5);
    EXPECT_EQ(service.GetTempVersion(), 9);
    EXPECT_FALSE(log.Has("goes back"));
    EXPECT_EQ(log.Count("of version 0"), 1);
    EXPECT_EQ(Load("/big"), "package");
    EXPECT_THAT(RecordsConnection().Paths(), testing::IsEmpty());
    // The download goes on from what it has.
    EXPECT_EQ(folders.writable.Read("big") + folders.writable.Read("big.version"), "partial9");
}

TEST_F(ResServiceTest, AStoredLocalVersionThatIsNoPossibleVersionCountsAsNoneOnceAStart) {
    Install({}, 4);
    for (const char* stored : {"-7", "2147483648", "'x'", "1.5", "NULL"}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(RecordsConnection().Run(
            fmt::format("INSERT OR REPLACE INTO client_info VALUES('local_version',{})", stored)));
        log.Clear();
        service.Reset();
        for (int read = 0; read < 3; ++read) EXPECT_EQ(ClientInfo::localResVersion(), 4);
        EXPECT_EQ(log.Count("local version stored"), 1);
    }

    // A lost file takes the local version back from the package's.
    service.UpdateRes("/lost", 3, "");
    ASSERT_TRUE(RecordsConnection().Run("INSERT OR REPLACE INTO client_info VALUES('local_version',-7)"));
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 2);

    service.SetGlobalVersion(std::numeric_limits<int>::max());
    EXPECT_EQ(service.GetGlobalVersion(), std::numeric_limits<int>::max());
}

TEST_F(ResServiceTest, ALocalVersionOlderThanThePackagesIsNeverRaisedByAFileThatOnlyThePackagePrecedes) {
    // The stored 0 that would go back from version 1 stands for the package's 5, which is newer than what serves /a.
    Install({{"/a", {"package", 3}}}, 5);
    service.SetGlobalVersion(9);
    ASSERT_TRUE(RecordsConnection().Run(
        "INSERT INTO update_file_info(path,version) VALUES('/a',-2147483648),('/c',-2147483648)"));
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 3);
    EXPECT_TRUE(log.Has("goes back from 9 to 3"));

    // A lost download of version 1, met at start or by a loader, leaves the older version as it is.
    service.SetGlobalVersion(3);
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart);
        service.UpdateResData("/b", 1, "", AsBytes("downloaded"));
        std::filesystem::remove(folders.writable / "b");
        if (atStart) service.Reset();
        EXPECT_EQ(Load("/b"), "missing");
        EXPECT_EQ(service.GetGlobalVersion(), 3);
    }
    EXPECT_FALSE(log.Has("goes back from 3"));
}

TEST_F(ResServiceTest, ARecordOfAnImpossibleVersionThatTurnsUpWhileTheGameRunsCountsAsNoneAndIsToldOfOnce) {
    Install({{"/a", {"package", 3}}}, 1);
    service.SetGlobalVersion(9);
    service.UpdateResData("/a", 6, "", AsBytes("downloaded"));
    ASSERT_TRUE(RecordsConnection().Run("UPDATE update_file_info SET version=-2147483648"));

    for (int lookup = 0; lookup < 3; ++lookup) {
        EXPECT_EQ(Load("/a"), "package");
        EXPECT_EQ(service.GetLocalResVersion("/a"), 3);
    }
    EXPECT_EQ(log.Count("possible version: 1, as /a"), 1);
    EXPECT_EQ(service.GetGlobalVersion(), 9);
}

TEST_F(ResServiceTest, ManyRecordsOfLostFilesAreDroppedTogetherAndToldOfInOneLine) {
    constexpr int kLost = 20000;
    Install({}, 1);
    service.SetGlobalVersion(9);
    service.UpdateResData("/kept", 2, "", AsBytes("downloaded"));
    RecordsConnection other;
    ASSERT_TRUE(other.Run("BEGIN"));
    for (int i = 0; i < kLost; ++i) {
        SQLTools::ExecuteChange(other.Get(), "INSERT INTO update_file_info(path,version) VALUES(?,?)",
                                {fmt::format("/lost/{}.png", i), 4 + i % 3});
    }
    ASSERT_TRUE(other.Run("COMMIT"));

    const auto start = std::chrono::steady_clock::now();
    service.Reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, kMostTime);

    EXPECT_EQ(log.Count("taken as not downloaded"), 1);
    EXPECT_TRUE(log.Has("are gone: 20000, as /lost/0.png, /lost/1.png"));
    EXPECT_EQ(service.GetGlobalVersion(), 3);
    EXPECT_THAT(other.Paths(), ElementsAre("/kept"));
}

TEST_F(ResServiceTest, ANegativeVersionInThePackagesListIsRefusedAndThePackagesCopyServes) {
    Install({{"/a", {"package", 5}}, {"/b", {"package", -1}}});
    EXPECT_THAT(log.Errors(), ElementsAre(AllOf(HasSubstr("pack/rawpack/local_res.json"), HasSubstr("/b"))));
    // The package still holds the file, and serves it until any download replaces it.
    EXPECT_EQ(Load("/b"), "package");
    EXPECT_EQ(service.GetFilePathWithVersionForLoadFromFile("/b", service.GetLocalResourceStatus("/b")),
              folders.package / "b");
    EXPECT_TRUE(service.CheckIsNeedUpdate("/b", 2));
    service.UpdateResData("/b", 1, "", AsBytes("downloaded"));
    EXPECT_EQ(Load("/b"), "downloaded");
    EXPECT_EQ(Load("/a"), "package");
}

TEST_F(ResServiceTest, APackageVersionOrLevelThatHoldsNoNumberIsReportedOnceAndReadsAsZero) {
    Install();
    folders.package.Write("version/version.txt", "seven");
    folders.package.Write("version/level.txt", "");
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(service.GetGlobalVersion(), 0);
        EXPECT_EQ(ResService::GetPackageLevel(), 0);
    }
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("version/version.txt"), HasSubstr("version/level.txt")));

    folders.package.Write("version/version.txt", " 8\n");
    EXPECT_EQ(service.GetGlobalVersion(), 8);
    EXPECT_EQ(log.Errors().size(), 2);
}

TEST_F(ResServiceTest, OnlyWhatTheServerListsAsNewerNeedsAnUpdate) {
    Install({{"/same", {"1", 7}}, {"/old", {"1", 5}}, {"/unlisted", {"1", 5}}});
    Publish({{"/same", {"1", 7}}, {"/old", {"123", 7}}, {"/new", {"12345", 7}}});

    std::vector<std::string> needed;
    EXPECT_EQ(service.BatchEnsureFileList({"new", "same", "unlisted", "//old"}, needed), 8);
    EXPECT_THAT(needed, ElementsAre("/new", "/old"));
    EXPECT_TRUE(log.Has("GetRemoteResVersion error /unlisted not exist in remote_res_list"));

    service.ignoreRemainJson = true;
    service.OnUpdateFinish();
    EXPECT_THAT(service.remainFileList, ElementsAre("/new", "/old", "/same"));
    EXPECT_TRUE(service.NeverDownloadSqlite());

    ClientInfo::SetIsFullPackage(true);
    service.ClearList();
    EXPECT_FALSE(service.CheckIsNeedUpdate("/new"));
}

TEST_F(ResServiceTest, RecordsOutliveTheConnection) {
    Install();
    EXPECT_EQ(ClientInfo::localResVersion(), 5);
    EXPECT_TRUE(service.CheckFirstEnterGame());
    ClientInfo::SetLocalResVersion(7);
    service.SetFirstEnterGameFlag(false);
    service.SetInstallNumber(2);
    service.SetInstallNumber(-1);
    service.SetTempVersion(7);
    service.SetTempVersion(7);
    EXPECT_EQ(log.Count("[KeyPath] set tmp_version with 7"), 1);

    service.CloseAllDB();
    EXPECT_EQ(service.getInstallNumber(), 0);
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 7);
    EXPECT_EQ(service.GetClientInfo("first_game"), 1);
    EXPECT_EQ(service.getInstallNumber(), 2);
}

TEST_F(ResServiceTest, ADamagedOrHalfCreatedDatabaseIsSetAsideForANewOne) {
    for (const std::string& damage : {Noise(5000), std::string()}) {
        service.CloseAllDB();
        folders.writable.Write(kInfoDatabase, damage);
        Install();
        EXPECT_EQ(folders.writable.Read(std::string(kInfoDatabase) + ".broken"), damage);
        EXPECT_EQ(service.GetLocalLevel(), 0);
        service.SetLocalLevel(40);
        EXPECT_EQ(service.GetLocalLevel(), 40);
    }

    folders.writable.Write(ResService::GetDataDBPath(), Noise(5000));
    service.OpenDataNetDB();
    EXPECT_FALSE(service.VerifyDataDB());
}

TEST_F(ResServiceTest, ADatabaseThatAnotherProcessHoldsIsLeftAsItIsForTheNextStart) {
    Install({{"/a", {"package", 1}}}, 1);
    service.SetGlobalVersion(9);
    service.UpdateResData("/a", 6, "", AsBytes("downloaded"));
    // A lost file, whose record a start that could write would drop.
    service.UpdateResData("/b", 7, "", AsBytes("downloaded"));
    std::filesystem::remove(folders.writable / "b");
    service.CloseAllDB();
    const std::string records = folders.writable.Read(kInfoDatabase);

    {
        AnotherProcess other(folders.writable / kInfoDatabase);
        ASSERT_TRUE(other.Run("BEGIN EXCLUSIVE"));
        log.Clear();
        const auto start = std::chrono::steady_clock::now();
        service.Reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, kMostWait);
        // This start goes without the records, as without any database.
        EXPECT_EQ(Load("/a"), "package");
        service.SetGlobalVersion(10);
        EXPECT_EQ(log.Count("in use by another process"), 1);
        EXPECT_FALSE(log.Has("not valid"));
        EXPECT_FALSE(log.Has("taken as not downloaded"));
    }
    EXPECT_FALSE(folders.writable.Has(std::string(kInfoDatabase) + ".broken"));
    EXPECT_TRUE(folders.writable.Read(kInfoDatabase) == records) << "the records changed";

    service.Reset();
    EXPECT_EQ(Load("/a"), "downloaded");
    EXPECT_EQ(service.GetGlobalVersion(), 6);
    EXPECT_EQ(log.Count("in use by another process"), 1);
}

TEST_F(ResServiceTest, AReaderInAnotherProcessHoldsTheDropOfManyRecordsForOneTimeOutAtMost) {
    constexpr int kLost = 10000;
    Install({}, 1);
    service.SetGlobalVersion(9);
    {
        // With paths of a real game's length, dropping them all takes more than the cache holds.
        RecordsConnection records;
        ASSERT_TRUE(records.Run("BEGIN"));
        for (int i = 0; i < kLost; ++i) {
            SQLTools::ExecuteChange(
                records.Get(), "INSERT INTO update_file_info(path,version) VALUES(?,?)",
                {fmt::format("/assetbundle/android/ui/atlas/{}/{:080}.ferro3d", i % 50, i), 4 + i % 3});
        }
        ASSERT_TRUE(records.Run("COMMIT"));
    }
    service.CloseAllDB();

    {
        AnotherProcess reader(folders.writable / kInfoDatabase);
        ASSERT_TRUE(reader.Run("BEGIN; SELECT count(*) FROM update_file_info"));
        const auto start = std::chrono::steady_clock::now();
        service.Reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, kMostWait);
        EXPECT_EQ(service.GetGlobalVersion(), 9);
        EXPECT_FALSE(log.Has("goes back"));
    }
    // The records stay, and tell the next start of the loss.
    EXPECT_EQ(RecordsConnection().Paths().size(), kLost);
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 3);
    EXPECT_THAT(RecordsConnection().Paths(), testing::IsEmpty());
}

TEST_F(ResServiceTest, AStartWhoseRecordsAnotherProcessHoldsChangesNoFileAndTakesThePackagesLevelAndScripts) {
    const std::string scripts = "/scriptspak/android/game.pak";
    Install({{"/a", {"package", 1}}, {scripts, {"scripts", 1}}}, 1, 40);
    service.SetGlobalVersion(9);
    service.SetLocalLevel(40);
    service.UpdateResData("/a", 6, "", AsBytes("downloaded"));
    service.CloseAllDB();
    AnotherProcess other(folders.writable / kInfoDatabase);
    ASSERT_TRUE(other.Run("BEGIN EXCLUSIVE"));
    // A package that would ask for a data database, were it known to lack one.
    folders.package.Write("version/level.txt", "-1");
    service.Reset();

    // Neither is known, and the package's stand in for them: never 0.
    EXPECT_EQ(ClientInfo::ResLevel(), -1);
    EXPECT_EQ(ClientInfo::localResVersion(), 1);
    EXPECT_EQ(ClientInfo::AllowDownloadSqlite(), 0);
    // What could not be recorded is not written either.
    EXPECT_FALSE(service.UpdateResData("/a", 7, "", AsBytes("unrecorded")));
    EXPECT_FALSE(service.UpdateRes("/a", 0, ""));
    EXPECT_EQ(folders.writable.Read("a"), "downloaded");
    // Whether the copies that an earlier start exported are of this package is not known either.
    EXPECT_EQ(service.GetFilePathWithVersion(scripts), folders.package / "scriptspak/android/game.pak");
    EXPECT_EQ(service.GetFilePathWithVersionForLoadFromFile(scripts, READ_SHIPPEDASSETS),
              Paths::GetReadOnlyPathForLoadFromFile(scripts));
}

TEST_F(ResServiceTest, ADataDatabaseThatAnotherProcessHoldsIsNotClaimedMissingAndServesAgainOnceFree) {
    WriteDataDatabase({{"/blob", 6}});
    // A level that asks for a data database where there is none.
    Install({}, 1, -1);
    service.SetLocalLevel(-1);
    {
        AnotherProcess other(folders.writable / ResService::GetDataDBPath());
        ASSERT_TRUE(other.Run("BEGIN EXCLUSIVE"));
        service.Reset();
        EXPECT_EQ(ClientInfo::AllowDownloadSqlite(), 0);
        EXPECT_EQ(Load("/blob"), "missing");
    }
    service.Reset();
    EXPECT_EQ(Load("/blob"), "blob");
}

TEST_F(ResServiceTest, AStartWaitsForRecordsThatAnotherProcessHoldsOneTimeOutInAllAndNotOnceAStopIsAsked) {
    Install({{"/a", {"package", 1}}}, 1);
    service.UpdateResData("/a", 6, "", AsBytes("downloaded"));
    service.UpdateRes("/lost", 4, "");
    service.CloseAllDB();
    AnotherProcess reader(folders.writable / kInfoDatabase);
    ASSERT_TRUE(reader.Run("BEGIN; SELECT count(*) FROM update_file_info"));

    // The drop of the lost record, and each write after it, would wait in turn.
    log.Clear();
    auto start = std::chrono::steady_clock::now();
    service.Reset();
    for (int key = 0; key < 4; ++key) service.SetClientInfo(fmt::format("key{}", key), key);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kMostWait);
    EXPECT_EQ(log.Count("waits for it no more"), 1);
    // Reading still works.
    EXPECT_EQ(service.GetLocalResVersion("/a"), 6);

    // A stop request ends a wait at once.
    std::jthread stop([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Application::Quit();
    });
    start = std::chrono::steady_clock::now();
    service.Reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    stop.join();
    Application::CancelQuit();

    ASSERT_TRUE(reader.Run("COMMIT"));
    service.Reset();
    EXPECT_EQ(service.GetClientInfo("key0"), 0);
    EXPECT_THAT(RecordsConnection().Paths(), ElementsAre("/a"));
}

TEST_F(ResServiceTest, AFileWithAVersionFileBesideItIsNeverServedAsWholeAndIsListedAgain) {
    Install({{"/big", {"package", 3}}}, 1);
    service.SetGlobalVersion(9);
    service.UpdateResData("/big", 7, Md5Of("whole"), AsBytes("whole"));
    // As a fetch that no record withdrew leaves it when the line drops.
    folders.writable.Write("big", "who");
    folders.writable.Write("big.version", "8");

    EXPECT_EQ(Load("/big"), "package");
    EXPECT_EQ(service.GetLocalResVersion("/big"), 3);
    // Nor where the writable area is read first.
    service.BResReadOutSide = true;
    EXPECT_EQ(service.GetLocalResourceStatus("/big"), READ_SHIPPEDASSETS);
    EXPECT_EQ(Load("/big"), "package");
    EXPECT_EQ(service.GetResLoadInfo("/big").GetPathForLoadfromfile(), Paths::GetReadOnlyPathForLoadFromFile("/big"));
    service.BResReadOutSide = false;
    service.Reset();
    EXPECT_EQ(service.GetGlobalVersion(), 6);
    EXPECT_THAT(RecordsConnection().Paths(), testing::IsEmpty());
    EXPECT_EQ(Load("/big"), "package");
}

TEST_F(ResServiceTest, ATableWithoutAColumnThatTheClientUsesIsDamaged) {
    const char* tables[] = {
        "DROP TABLE update_file_info; CREATE TABLE update_file_info(path TEXT, version TEXT)",
        "DROP TABLE client_info; CREATE TABLE client_info(info_type TEXT, value INTEGER)",
    };
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        Install();
        service.CloseAllDB();
        ASSERT_TRUE(RecordsConnection().Run(table));
        service.Reset();
        EXPECT_TRUE(folders.writable.Has(std::string(kInfoDatabase) + ".broken"));
        EXPECT_TRUE(service.UpdateRes("/a", 6, ""));
        service.SetLocalLevel(40);
        EXPECT_EQ(service.GetLocalLevel(), 40);
        service.CloseAllDB();
        std::filesystem::remove(folders.writable / kInfoDatabase);
        std::filesystem::remove(folders.writable / (std::string(kInfoDatabase) + ".broken"));
    }

    // Without its blobs, the data database serves nothing.
    WriteDataDatabase({{"/blob", 6}});
    sqlite3* db = nullptr;
    ASSERT_TRUE(OpenTestDatabase(db, ResService::GetDataDBPath()));
    SQLTools::ExecuteQueryNoResult(db, "ALTER TABLE update_file_info DROP COLUMN data");
    SQLTools::CloseDB(db);
    Install();
    EXPECT_FALSE(service.VerifyDataDB());
}

TEST(SQLToolsTest, AQueryKeepsEachValuesType) {
    const ClientFolders folders;
    sqlite3* db = nullptr;
    ASSERT_TRUE(OpenTestDatabase(db, "a.bvdb"));
    auto table = SQLTools::ExecuteQuery(db, "SELECT 1 AS i, 2.5 AS d, ? AS t, x'00ff' AS b, NULL AS n", {"a'b"});
    EXPECT_FALSE(SQLTools::ExecuteQuery(db, "SELECT nonsense"));
    SQLTools::CloseDB(db);

    const DataRow& row = table.value()[0];
    EXPECT_EQ(row["i"], DataValue(1));
    EXPECT_EQ(row["d"], DataValue(2.5));
    EXPECT_EQ(row["t"], DataValue(std::string("a'b")));
    EXPECT_EQ(row["b"], DataValue(Bytes{0, 255}));
    EXPECT_EQ(row["n"], row["absent"]);
    EXPECT_THROW(table->AddRow({1}), std::invalid_argument);
}

}  // namespace
}  // namespace ferro
