#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>

#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "core/LuaLoader.h"
#include "net/ConfuseParamUtil.h"
#include "platform/engine/base/Settings.h"
#include "server/UpdateServer.h"
#include "support/Frames.h"
#include "support/RecordsDatabase.h"
#include "update/UpdateRun.h"
#include "update/download/DownloadManager.h"
#include "update/screen/UILoadPanel.h"
#include "update/screen/UpdateRes.h"
#include "update/store/SQLTools.h"

namespace ferro {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

/// How long a start may wait for records that another process holds: the one busy time-out, and some more.
constexpr auto kMostWait = std::chrono::seconds(8);

/// Another process on the device, in the midst of a transaction on the records.
class HeldRecords {
public:
    HeldRecords(const ClientFolders& folders, const char* transaction) {
        const std::string file = folders.writable / "pack/rawpack/update_res.bvdb";
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &mDb, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(mDb, transaction, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    HeldRecords(const HeldRecords&) = delete;
    HeldRecords& operator=(const HeldRecords&) = delete;
    ~HeldRecords() { sqlite3_close(mDb); }

private:
    sqlite3* mDb = nullptr;
};

class UpdateFlowTest : public UpdateRun {
protected:
    UpdateFlowTest() { Install({{"/a", {"old", 5}}}); }

    void ExpectUpdated(const std::string& outcome) {
        EXPECT_EQ(outcome, "finished");
        EXPECT_EQ(service.GetGlobalVersion(), 7);
        EXPECT_EQ(Load("/a") + Load("/b"), "newadded");
    }

    void ExpectError(const std::string& outcome, int code) {
        EXPECT_THAT(outcome, EndsWith(fmt::format("   code({})", code)));
        EXPECT_EQ(service.GetGlobalVersion(), 5);
        EXPECT_EQ(reloads, 0);
    }

    /// As a batch from 5 to 7 leaves it when it is cut off: the checkpoint is written by the caller.
    void InterruptBatch() {
        service.SetFirstEnterGameFlag(false);
        service.SetOriginVersion(5);
        service.SetOriginLevel(40);
        service.SetLocalLevel(40);
        service.SetGlobalVersion(5);
        service.SetTempVersion(7);
    }

    /// A checkpoint that lists only /b as still to fetch.
    std::string CheckpointOfB() const {
        return Json(Json::Members{{"list", ListOf({{"/b", files.at("/b")}})}}).ToText();
    }

    const Resources files = {{"/a", {"new", 7}}, {"/b", {"added", 6}}};
};

TEST_F(UpdateFlowTest, AFullPackageFetchesWhatChangedAndNothingTheNextTime) {
    ClientInfo::DitchName = "shop";
    Announce({.files = files, .settings = "android_update_url = 'there', is_shenhe = '1', login_in_loading = 1"});
    ExpectUpdated(Start());
    EXPECT_THAT(server.Requests()[0].target,
                HasSubstr("?ditch_name=shop&os_type=android&local_res_version=5&level=40&real_local_res_version=5"));
    EXPECT_EQ(server.Requests().size(), 3);
    EXPECT_EQ(ClientInfo::forceUpdateUrl, "there");
    EXPECT_TRUE(ClientInfo::IsCheckServer && !ClientInfo::login_in_loading);
    EXPECT_EQ(Eval("MobileTable.remote_version"), "7");
    EXPECT_TRUE(std::exchange(controller.bHasUpdate, false));

    ExpectUpdated(Start());
    EXPECT_EQ(server.Requests().size(), 4);
    EXPECT_FALSE(controller.bHasUpdate);
    EXPECT_EQ(reloads, 2);
}

TEST_F(UpdateFlowTest, AFullPackageFetchesAgainWhatWasLostFromTheDisk) {
    Announce({.files = files});
    ExpectUpdated(Start());
    size_t requests = server.Requests().size();
    for (const bool whileRunning : {false, true}) {
        SCOPED_TRACE(whileRunning ? "lost while the game ran" : "lost while it was closed");
        for (const char* path : {"a", "b"}) std::filesystem::remove(folders.writable / path);
        if (whileRunning) {
            EXPECT_EQ(Load("/a") + Load("/b"), "oldmissing");
        }

        ExpectUpdated(Start());
        EXPECT_THAT(server.Requests()[requests].target, HasSubstr("&local_res_version=5&"));
        EXPECT_EQ(server.Requests().size(), requests + 3);
        requests = server.Requests().size();
    }
}

TEST_F(UpdateFlowTest, AFileWhoseRecordHoldsAnImpossibleVersionIsFetchedAgain) {
    Announce({.files = files});
    ExpectUpdated(Start());
    sqlite3* db = nullptr;
    ASSERT_TRUE(OpenTestDatabase(db, "pack/rawpack/update_res.bvdb"));
    ASSERT_EQ(SQLTools::ExecuteQueryNoResult(db, "UPDATE update_file_info SET version=-2147483648 WHERE path='/b'"), 0);
    SQLTools::CloseDB(db);
    std::filesystem::remove(folders.writable / "b");
    EXPECT_EQ(Load("/b"), "missing");

    // Nothing tells how new the file was, so the update starts from what serves for it: nothing, so the package.
    size_t requests = server.Requests().size();
    ExpectUpdated(Start());
    EXPECT_THAT(server.Requests()[requests].target, HasSubstr("&local_res_version=5&"));
    EXPECT_TRUE(log.Has("goes back from 7 to 5"));
    requests = server.Requests().size();
    ExpectUpdated(Start());
    EXPECT_THAT(server.Requests()[requests].target, HasSubstr("&local_res_version=7&"));
}

TEST_F(UpdateFlowTest, AFullPackageInZipModeFetchesTheListThatExtractionNeeds) {
    Announce({.packs = {{"/1.zip", {Pack(files), 7}}}});
    ExpectError(Start(), 40);

    // The list of the first attempt is still there, and must not be taken for this one's.
    Announce({.files = files, .packs = {{"/1.zip", {Pack(files), 7}}}});
    ExpectUpdated(Retry());
    EXPECT_TRUE(folders.writable.Has("1.zip"));
}

TEST_F(UpdateFlowTest, EachFailureEndsInItsErrorAndALaterAttemptSucceeds) {
    const std::string good = Prepare({.files = files});
    const auto withStatus = [&](const char* status) { return ReplaceAll(good, R"("status":"0")", status); };
    const auto answer = [](const char* key, const char* text) {
        SetHost({{"network", "wifi"}, {"answers", Json::Members{{key, text}}}});
    };
    const std::pair<int, std::function<void()>> failures[] = {
        {22,
         [&] {
             Offer("/b", {"sorry", 500});
         }},
        {71, [&] { Offer("/b", {"other"}); }},
        {31, [&] { Offer("/b", {"other"}), ClientInfo::LoginMode = 1; }},
        {20, [&] { server.Serve("/config", {withStatus(R"("status":1)")}); }},
        {24, [&] { server.Serve("/config", {withStatus(R"("status":2)")}); }},
        {21, [&] { Announce({.files = files, .settings = "force_update = 2"}); }},
        {61, [&] { answer("GetSDCardAvailaleSize", "7"); }},
        {62, [&] { answer("CheckSDCardUsable", "False"); }},
        {60,
         [&] {
             SetHost({{"network", "none"}});
         }},
    };
    for (const auto& [code, cause] : failures) {
        Announce({.files = files});
        SetHost({{"network", "wifi"}});
        cause();
        ExpectError(controller.IsUpdateError() ? Retry() : Start(), code);
    }
    EXPECT_EQ(Eval("told.popPlatformUpdateAlertView[1]"), "true");

    SetHost({{"network", "4g"}});
    TickUpdate(0);
    ExpectUpdated(Outcome());
    EXPECT_EQ(Eval("told.ShowPlatformErrTips[1]"), "");
}

TEST_F(UpdateFlowTest, AFullDiskLeavesTheOldFileInUse) {
    const std::string content = Noise(2 << 20);
    Announce({.files = {{"/a", {content, 7}}}});
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1 << 20, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_EQ(Start(), "No download   code(22)");
    EXPECT_EQ(Load("/a"), "old");
    EXPECT_FALSE(folders.writable.Has("a") || folders.writable.Has("a.incoming"));

    limit.rlim_cur = RLIM_INFINITY;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_EQ(Retry(), "finished");
    EXPECT_TRUE(Load("/a") == content);
}

TEST_F(UpdateFlowTest, ATrickleEndsTheUpdateAfterTheTimeOutOfEachTryWhileASteadySlowLineFinishesIt) {
    using namespace std::chrono_literals;
    constexpr int kTries = 4;
    constexpr std::chrono::seconds kTimeOut(2);
    service.ResDownloadTimeoutSecond = kTimeOut.count();

    // Never silent for the time-out, and forty seconds for each try if nothing stopped it.
    Announce({.files = files});
    Offer("/b", {.body = std::string(40, 'x'), .trickle = 1s});
    const auto begun = std::chrono::steady_clock::now();
    ExpectError(Start(), 22);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, kTries * kTimeOut + 4s);
    EXPECT_EQ(log.Count("/b error Request timeout"), kTries);

    // 30 KB a second, which takes five seconds for the file.
    const std::string large = Noise(150'000);
    Announce({.files = {{"/a", {"new", 7}}, {"/b", {large, 6}}}});
    Offer("/b", {.body = large, .trickle = 100ms, .tricklePiece = 3'000});
    EXPECT_EQ(Retry(), "finished");
    EXPECT_TRUE(Load("/b") == large);
}

TEST_F(UpdateFlowTest, ASilentServerIsAskedFiveTimesAndItsLateRepliesAreIgnored) {
    for (const char* path : {"/config", "/config2"})
        server.Serve(path, {.body = Prepare({.files = files}), .hold = true});
    StartUpdate();
    TickUpdate(0);
    std::vector<float> askedAt;
    float now = 0;
    for (; !controller.IsUpdateError() && now < 100; now += 0.5f) {
        if (log.Count("mobile config  :") > std::ssize(askedAt)) askedAt.push_back(now);
        TickUpdate(0.5f);
        if (now == 4) {
            EXPECT_EQ(Eval("told.ShowPlatformTopTips[1]"), "Asking..");
        }
    }
    EXPECT_THAT(askedAt, testing::ElementsAre(0, 1.5, 15.5, 31, 46.5));
    EXPECT_EQ(now, 62);
    ExpectError(Outcome(), 20);

    server.Release();
    ASSERT_TRUE(TickUntil([&] { return log.Count("MobileConfigCallBack nCode: 200") == 5; }));
    ExpectError(Outcome(), 20);
    EXPECT_EQ(server.Count("/config2"), 1);
    ExpectUpdated(Retry());
}

TEST_F(UpdateFlowTest, MalformedRepliesAreWaitedOutAndTwoMissingPagesAreNot) {
    StartUpdate();
    TickUpdate(0);
    TickUpdate(1.5f);
    ExpectError(Outcome(), 20);

    const std::string good = Prepare({.files = files});
    for (const std::string& reply : {std::string("<html>"), ReplaceAll(good, "zip_mode", "mode"),
                                     ReplaceAll(good, "MobileTable =", "MobileTable = fail()"),
                                     ReplaceAll(good, "remote_version = 7", "remote_version = 1e300")}) {
        log.Clear();
        server.Serve("/config", {reply});
        controller.ToShowPanel();
        ASSERT_TRUE(TickUntil([&] { return log.Has("http请求更新失败"); })) << reply;
        EXPECT_EQ(ClientInfo::remoteResVersion, 0);
    }
    server.Serve("/config2", {good});
    TickUpdate(1.5f);
    ExpectUpdated(Outcome());
}

TEST_F(UpdateFlowTest, AReplyWithAFieldOfTheWrongKindIsRefusedAndEndsInItsError) {
    const std::string good = Prepare({.files = files});
    const auto script = [](const char* field) { return fmt::format("remote_version = 7, {},", field); };
    const auto diffList = [](const char* value) {
        return fmt::format(R"("diff_file_list":{},"other":{{"list":)", value);
    };
    const std::pair<std::string, std::string> wrongKinds[] = {
        {"remote_version = 7,", script("remote_version = 'abc'")},
        {"remote_version = 7,", script("remote_version = { 7 }")},
        {"remote_version = 7,", script("force_update = 7")},
        {"remote_version = 7,", script("force_update = -1")},
        {"remote_version = 7,", script("force_update = 'soon'")},
        {"remote_version = 7,", script("open_urlrewrite = {}")},
        {"remote_version = 7,", script("res_root = { 'there' }")},
        {R"("diff_file_list":{"list":)", diffList("5")},
        {R"("diff_file_list":{"list":)", diffList(R"("all")")},
        {R"("diff_file_list":{"list":)", diffList(R"(["/a"])")},
        {R"("zip_mode":0)", R"("zip_mode":5)"},
        {R"("zip_mode":0)", R"("zip_mode":false)"},
    };
    StartUpdate();
    for (const auto& [from, to] : wrongKinds) {
        SCOPED_TRACE(to);
        log.Clear();
        const std::string reply = ReplaceAll(good, from, to);
        ASSERT_NE(reply, good);
        for (const char* path : {"/config", "/config2"}) server.Serve(path, {reply});
        controller.ToShowPanel();
        const auto hasEnded = [&] { return controller.IsUpdateError() || controller.IsUpdateFinish(); };
        ASSERT_TRUE(TickUntil([&] { return log.Has("http请求更新失败") || hasEnded(); }));
        // Like any malformed reply, it is waited out.
        for (int second = 0; second < 100 && !hasEnded(); ++second) TickUpdate(1);
        ExpectError(Outcome(), 20);
        EXPECT_EQ(ClientInfo::remoteResVersion, 0);
        EXPECT_EQ(ClientInfo::UpdateOption, ForceUpdateOption::NO_UPDATE);
    }

    // What servers send in their own ways.
    server.Serve("/config", {ReplaceAll(good, "remote_version = 7,",
                                        "remote_version = '7', force_update = '0', is_shenhe = true,")});
    controller.ToShowPanel();
    ExpectUpdated(Outcome());
    EXPECT_TRUE(ClientInfo::IsCheckServer);
}

TEST_F(UpdateFlowTest, AnObfuscatedRequestGoesToTheGateway) {
    const std::string key(32, 'k'), vector(16, 'v');
    Settings::Replace(Json::Members{{"host", Json::Members{{"network", "wifi"}}},
                                    {"keys", Json::Members{{"link_key", key}, {"link_iv", vector}}}});
    ClientInfo::IsPrivateCfuLink = ClientInfo::IsTimeCfuLink = true;
    server.Serve("/gateway_v2",
                 {std::string(AsText(ConfuseParamUtil::AESEncrypt(Prepare({.files = files}), key, vector)))});
    ExpectUpdated(Start());
    EXPECT_THAT(ConfuseParamUtil::AESDecrypt(AsBytes(server.Requests()[0].body), key, vector),
                HasSubstr(R"("local_res_version":"5")"));
    EXPECT_FALSE(log.Has("local_res_version=5"));
    EXPECT_TRUE(log.Has("local_res_version=***"));
}

TEST_F(UpdateFlowTest, ACheckpointIsResumedUnlessItIsDamagedOrFromBeforeAReinstall) {
    Announce({.files = files});
    const std::string onlyB = CheckpointOfB();
    const auto interruptWith = [&](const std::string& checkpoint) {
        InterruptBatch();
        // As though neither had been fetched.
        sqlite3* db = nullptr;
        ASSERT_TRUE(OpenTestDatabase(db, "pack/rawpack/update_res.bvdb"));
        ASSERT_EQ(SQLTools::ExecuteQueryNoResult(db, "DELETE FROM update_file_info WHERE path IN ('/a','/b')"), 0);
        SQLTools::CloseDB(db);
        folders.writable.Write(DownloadManager::kCheckpointPath, checkpoint);
    };
    interruptWith(onlyB);
    EXPECT_EQ(Start(), "finished");
    EXPECT_EQ(server.Count("/main//a"), 0);

    for (const std::string& damaged : {onlyB.substr(0, 20), std::string("{}")}) {
        interruptWith(damaged);
        ExpectUpdated(Start());
    }
    EXPECT_EQ(log.Count("tmp_download.json is broken"), 2);

    interruptWith(onlyB);
    folders.package.Write("version/version.txt", "6\n");
    ExpectUpdated(Start());
    EXPECT_EQ(service.getInstallNumber(), 1);
    EXPECT_EQ(service.GetTempVersion(), -1);
    EXPECT_EQ(Eval("#told.ClosePlatformSimpletipsPanel"), "0");

    service.CloseAllDB();
    folders.writable.Write("pack/rawpack/update_res.bvdb", Noise(9000));
    ExpectUpdated(Start());
}

TEST_F(UpdateFlowTest, AFileLostFromAnInterruptedBatchIsFetchedAgainThoughTheLocalVersionIsOlderAlready) {
    Announce({.files = files});
    // The batch to 7 fetched /a and was cut off; its checkpoint holds only /b, and then /a goes from the disk.
    InterruptBatch();
    service.UpdateResData("/a", 7, Md5Of("new"), AsBytes("new"));
    folders.writable.Write(DownloadManager::kCheckpointPath, CheckpointOfB());
    std::filesystem::remove(folders.writable / "a");

    ExpectUpdated(Start());
    EXPECT_EQ(server.Count("/main//a"), 1);
}

TEST_F(UpdateFlowTest, AStartWithoutTheRecordsLeavesTheCheckpointOfAnInterruptedBatchForTheNextStart) {
    // More files than a batch keeps a checkpoint after.
    Resources many = files;
    for (int i = 0; i < 200; ++i) many[fmt::format("/many/{}", i)] = {"many", 7};
    Announce({.files = many});
    InterruptBatch();
    folders.writable.Write(DownloadManager::kCheckpointPath, Json(Json::Members{{"list", ListOf(many)}}).ToText());
    service.CloseAllDB();
    {
        // Another process holds the records, so this start could record none of what it fetched.
        const HeldRecords other(folders, "BEGIN EXCLUSIVE");
        ExpectError(Start(), 10);
        EXPECT_EQ(log.Count("in use by another process"), 1);
        EXPECT_EQ(server.Count("/main//a"), 0);
    }

    // The next start resumes the batch that its records name, and fetches what they lack.
    ExpectUpdated(Start());
    for (const auto& [path, file] : many) EXPECT_EQ(Load(path), file.content) << path;
}

TEST_F(UpdateFlowTest, AStartWhoseRecordsAnotherProcessHoldsFetchesAndChangesNothingTillTheyAreFree) {
    Announce({.files = files});
    ExpectUpdated(Start());
    const size_t requests = server.Requests().size();
    {
        const HeldRecords other(folders, "BEGIN EXCLUSIVE");
        EXPECT_THAT(Start(), EndsWith("   code(10)"));
        EXPECT_EQ(log.Count("Another process holds the game's records"), 1);
        // What the records say is not known: the package speaks for itself, and no file is fetched.
        EXPECT_THAT(server.Requests()[requests].target,
                    HasSubstr("&local_res_version=5&level=40&real_local_res_version=5&real_level=40&"));
        EXPECT_EQ(server.Requests().size(), requests + 1);
        EXPECT_EQ(folders.writable.Read("a") + folders.writable.Read("b"), "newadded");
    }

    ExpectUpdated(Retry());
    EXPECT_EQ(server.Count("/main//a"), 1);
}

TEST_F(UpdateFlowTest, WhileAnotherProcessReadsTheRecordsAStartWithNothingToFetchGoesOnAfterOneTimeOut) {
    Announce({.files = files});
    ExpectUpdated(Start());
    // A record of a lost file, which the start would drop.
    service.UpdateRes("/gone", 3, "");
    const HeldRecords reader(folders, "BEGIN; SELECT count(*) FROM client_info");
    log.Clear();
    const auto start = std::chrono::steady_clock::now();
    ExpectUpdated(Start());
    EXPECT_LT(std::chrono::steady_clock::now() - start, kMostWait);
    EXPECT_EQ(log.Count("waits for it no more"), 1);
}

TEST_F(UpdateFlowTest, AFirstStartWhileAnotherProcessReadsTheRecordsStopsAfterOneTimeOutAndExportsNothing) {
    Announce({.files = files});
    {
        const HeldRecords reader(folders, "BEGIN; SELECT count(*) FROM client_info");
        const auto start = std::chrono::steady_clock::now();
        ExpectError(Start(), 10);
        EXPECT_LT(std::chrono::steady_clock::now() - start, kMostWait);
        EXPECT_EQ(log.Count("waits for it no more"), 1);
        EXPECT_FALSE(log.Has("ExportLuaPak"));
        EXPECT_TRUE(server.Requests().empty());
    }
    ExpectUpdated(Retry());
}

TEST_F(UpdateFlowTest, WithoutWifiThePlayerDecides) {
    ClientInfo::nowifi_download_tips = true;
    SetHost({{"network", "4g"}});
    Announce({.files = files});
    const auto answer = [&](bool agreed) {
        ASSERT_TRUE(TickUntil([] { return UpdateRes::confirmCallback != nullptr; }));
        TickUpdate(100);
        UpdateRes::Confirm(agreed);
        UpdateRes::Confirm(!agreed);
    };
    StartUpdate();
    answer(false);
    EXPECT_EQ(Eval("told.ShowConfirmUpdateButton[2]"), "8");
    EXPECT_EQ(Eval("told.ShowPlatformTopTips[1]"), "Cancelled");
    EXPECT_TRUE(controller.IsUpdateError());

    UILoadPanel::Get().RestartResUpdate();
    answer(true);
    ExpectUpdated(Outcome());
}

TEST_F(UpdateFlowTest, ASkippedUpdateAndReviewModeCommitNoVersion) {
    service.SetGlobalVersion(6);
    CommonConst::IsIosShenhe = true;
    controller.Init();
    controller.ToUpdateFinish();
    controller.ToUpdateFinish();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(service.GetGlobalVersion(), 6);
    EXPECT_TRUE(log.Has("ExportLuaPak count"));

    Announce({.files = files, .settings = "force_update = 2, update_after_login = 1"});
    EXPECT_EQ(Start(), "finished");
    EXPECT_EQ(service.GetGlobalVersion(), 5);
    EXPECT_EQ(Load("/a"), "old");
}

TEST_F(UpdateFlowTest, ASmallPackageFetchesItsListsAndThenGrowsToAFullOne) {
    // Even one that was built at the server's version.
    folders.package.Write("version/version.txt", "7");
    folders.package.Write("version/level.txt", "10");
    Announce({.files = files, .isDeferred = true});
    EXPECT_EQ(Start(), "finished");
    EXPECT_EQ(server.Requests()[0].params.at("level"), "0");
    EXPECT_THAT(service.remainFileList, testing::ElementsAre("/a", "/b"));
    EXPECT_EQ(Load("/a"), "old");

    service.StartDownLoadResSilence(2);
    EXPECT_TRUE(TickUntil([&] { return service.GetLocalLevel() == 40; }));
    ExpectUpdated(Outcome());
}

TEST_F(UpdateFlowTest, TheSampleServersScriptPackageIsTheOneThatRuns) {
    const std::string path = "/scriptspak/android/game.pak";
    const auto scripts = [](const char* text) { return Pack({{"/lua_source/main.lua", {text}}}); };
    folders.package.Write(path.substr(1), scripts("return 'old'"));
    const Resources release = {{path, {scripts("return 'new'"), 7}}, {"/big", {Noise(11 << 20), 7}}};
    const TempFolder served;
    for (const auto& [name, resource] : release) served.Write(name.substr(1), resource.content);
    served.Write("version/version.txt", "7");
    served.Write("version/remote/android_remote_file.json", ListOf(release).ToText());
    served.Write("version/remote/android_remain_file.json", "[]");
    const UpdateServer sample(served.Path(), 0);
    ClientInfo::ConfigUrl = sample.GetConfigUrl();
    folders.writable.Write("big", release.at("/big").content.substr(0, 1000));
    folders.writable.Write("big.version", "7");

    LuaLoader& loader = LuaLoader::GetInstance();
    loader.Init();
    EXPECT_EQ(Start(), "finished");
    EXPECT_EQ(service.GetDownloadSizeForSpeed(), (11 << 20) - 1000 + release.at(path).content.size());
    EXPECT_TRUE(loader.ReloadPak());
    EXPECT_EQ(Eval("require 'main'"), "new");
}

TEST_F(UpdateFlowTest, TheBarClimbsInStepsAndNeverFalls) {
    UILoadPanel& panel = UILoadPanel::Get();
    panel.OpenView();
    const auto shownAfter = [&](float target, double seconds) {
        panel.SetProcess(target);
        RunFrameOf(seconds);
        return Eval("string.format('%.2f', (told.SetPlatformProcess or {0})[1])");
    };
    EXPECT_EQ(shownAfter(0.3f, 0.04), "0.00");
    EXPECT_EQ(shownAfter(0.3f, 0.04), "0.26");
    EXPECT_EQ(shownAfter(0.3f, 0.06), "0.30");
    EXPECT_EQ(shownAfter(0.1f, 0.06), "0.30");
    EXPECT_EQ(shownAfter(1.5f, 0.06), "0.30");
    for (int i = 0; i < 5; ++i) shownAfter(1, 0.06);
    EXPECT_EQ(log.Count("Loading Process 100% Finish!"), 1);

    panel.OpenView();
    EXPECT_TRUE(log.Has("Attemp Open Loading View twice"));
}

}  // namespace
}  // namespace ferro
