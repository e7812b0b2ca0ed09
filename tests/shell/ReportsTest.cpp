#include "ShellFixture.h"
#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "core/Hashes.h"
#include "shell/bridge/PlatformMsgHandler.h"
#include "shell/device/TDevice.h"
#include "shell/diagnostics/StatHelper.h"
#include "support/HttpServer.h"
#include "support/OwnProcess.h"

namespace ferro {
namespace {

using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Pair;

class ReportsTest : public ShellFixture {
protected:
    ReportsTest() {
        SetHost(R"({"deviceId": "d1", "deviceModel": "Desk One", "network": "3g"})");
        mServer.Serve("/in", {"thanks"});
        ClientInfo::DitchName = "shop";
        ClientInfo::StaticUrl = ClientInfo::upLoad_clientLog_url = ClientInfo::error_url = mServer.Url("/in");
    }

    std::vector<HttpServer::Request> AwaitRequests(int count) {
        EXPECT_TRUE(RunUntil([&] { return mServer.Count("/in") >= count; }));
        return mServer.Requests();
    }

    HttpServer mServer;
};

TEST_F(ReportsTest, LaunchRecordsCarryTheDeviceExceptInReviewMode) {
    CommonConst::IsIosShenhe = true;
    PlatformMsgHandler::WebLog("in_review");
    CommonConst::IsIosShenhe = false;
    PlatformMsgHandler::WebLog("init_loading");
    EXPECT_EQ(AwaitRequests(1).at(0).target,
              "/in?ditch_name=shop&client_uid=d1&static_deviceid=d1&client_type=Desk%20One&system_type=android"
              "&game_type=android&ac=init_loading");
    EXPECT_FALSE(mLog.Has("in_review"));
}

TEST_F(ReportsTest, TheLastRunsLogsAreUploadedOnceAndCutToTheLimit) {
    // A run uploads each of these logs once.
    test::InOwnProcess([&] {
        const std::string file = mFolders.writable.Write("last_log_1.log", std::string(5'000'000, 'x'));
        mFolders.writable.Write("deeper/last_log_2.log", "");
        TDevice::GetInstance().PostUploadLog("ann");
        TDevice::GetInstance().PostUploadLog("ann");
        EXPECT_EQ(mLog.Count("PlatformMsgHandler PostData"), 1);

        auto parts = AwaitRequests(1).at(0).parts;
        EXPECT_TRUE(parts["clientLog"].content == file + "\n" + std::string(4'194'304, 'x'));
        EXPECT_EQ(parts["clientLog"].fileName, "clientLog.dat");
        const std::pair<const char*, const char*> fields[] = {
            {"appName", "Ostrakand"},  {"appVersion", "0"},          {"engineVersion", "137129"},
            {"ferroVersion", "1.0.0"}, {"client_uid", "d1"},         {"deviceInfo", "Desk One"},
            {"ditch_name", "shop"},    {"fileType", "log"},          {"game", "dodizedo"},
            {"netType", "3g"},         {"problemMsg", "log upload"}, {"platUserName", "ann"}};
        for (const auto& [name, value] : fields) EXPECT_EQ(parts[name].content, value) << name;
        EXPECT_TRUE(RunUntil([&] { return mLog.Has("Status Code: 200"); }));
    });
}

TEST_F(ReportsTest, OnlyChannel78UploadsWhenUploadsAreOff) {
    // A run uploads each of these logs once.
    test::InOwnProcess([&] {
        mFolders.writable.Write("last_log_1.log", "old");
        Settings::Replace(Json::Members{{"log_report_url", mServer.Url("/in")}});
        ClientInfo::upLoad_clientLog_url = mServer.Url("/elsewhere");
        ClientInfo::upLoad_last_clientLog_flag = false;
        TDevice::GetInstance().PostUploadLog("ann");
        EXPECT_TRUE(mLog.Has("upload log ===> False Open"));

        ClientInfo::DitchName = "78";
        TDevice::GetInstance().PostUploadLog("ann");
        EXPECT_EQ(AwaitRequests(1).size(), 1u);
    });
}

TEST_F(ReportsTest, TheSystemLogIsUploadedWholeAndOnce) {
    // A run uploads each of these logs once.
    test::InOwnProcess([&] {
        TDevice::GetInstance().PostUploadLogcat("ann");
        EXPECT_TRUE(mLog.Has("not exists, can not upload logcat"));
        mFolders.writable.Write("Documents/last_logcat.log", "system lines");
        TDevice::GetInstance().PostUploadLogcat("ann");
        TDevice::GetInstance().PostUploadLogcat("ann");
        EXPECT_TRUE(mLog.Has("logcat has already uploaded"));

        auto parts = AwaitRequests(1).at(0).parts;
        EXPECT_EQ(parts["fileType"].content + ": " + parts["clientLog"].content, "logcat: system lines");
    });
}

TEST_F(ReportsTest, AWorkersErrorIsReportedFromTheMainThread) {
    StatHelper::ListenToLog();
    StatHelper::m_upload_lua_error = true;
    std::thread([] { BLog::LogError("the disk is full"); }).join();

    auto params = AwaitRequests(1).at(0).params;
    EXPECT_THAT(params["msg"], HasSubstr("the disk is full"));
    EXPECT_THAT(params, IsSupersetOf({Pair("sys_type", "Desk One"), Pair("res_ver", "137129"),
                                      Pair("code_type", "runtime"), Pair("code_ver", "0000")}));
    EXPECT_NE(params["cur_time"], "");
    EXPECT_TRUE(RunUntil([&] { return mLog.Has("upload error log success"); }));
}

TEST_F(ReportsTest, LongErrorsAreToldApartByTheirBeginning) {
    for (const size_t length : {250, 300, 200}) StatHelper::Instance().upLoadError("lua", std::string(length, 'e'));
    std::set<std::pair<size_t, std::string>> reports;
    for (auto request : AwaitRequests(2)) reports.emplace(request.params["msg"].size(), request.params["error_id"]);
    const auto key = [](size_t length) { return Hashes::MD5Buffer(AsBytes(std::string(length, 'e'))); };
    EXPECT_THAT(reports, testing::ElementsAre(Pair(200, key(200)), Pair(250, key(199))));
}

TEST_F(ReportsTest, TheWindowGetsTheFirstSixErrorsOfTheScripts) {
    StatHelper::SetNeedShowErrorWindow(true);
    StatHelper::AlertWindow(BLog::kRuntimeAlert, "native", true);
    for (int i = 1; i <= 7; ++i) StatHelper::AlertWindow(BLog::kScriptAlert, std::to_string(i), true);
    std::string shown;
    for (; StatHelper::NeedShowErrorWindow(); StatHelper::RemoveFirstErrorInfo())
        shown += StatHelper::GetFirstErrorInfo();
    EXPECT_EQ(shown, "123456");
}

}  // namespace
}  // namespace ferro
