/*
 * Sends messages as the host platform would and checks which of them reach Lua callbacks. A
 * message goes out through HostActivity, is handled while a frame runs, and ends in a callback
 * that notes its arguments as text. TakeNotes hands over that text and empties it. A login result
 * that comes before a script asks is kept, so it matters whether a note appears before or after
 * the next frame.
 */
#include "ShellFixture.h"
#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/CommonConst.h"
#include "platform/host/HostActivity.h"
#include "shell/bridge/PlatformMsgHandler.h"
#include "shell/bridge/PlatformSDK.h"
#include "shell/bridge/SoundRecorder.h"
#include "support/HttpServer.h"

namespace ferro {
namespace {

class HostBridgeTest : public ShellFixture {
protected:
    // The handler has to exist before the first message is sent, as it is the one that receives
    // them.
    HostBridgeTest() { PlatformMsgHandler::GetInstance(); }

    static std::string NotesAfter(std::string message, std::string argument) {
        HostActivity::SendMessage(std::move(message), std::move(argument));
        RunFrames(1);
        return TakeNotes();
    }

    PlatformSDK& mSdk = PlatformSDK::GetInstance();
};

TEST_F(HostBridgeTest, AnEarlyLoginResultWaitsForTheScriptsAndIsNeverLogged) {
    SetHost(R"({"loginResult": "second-secret"})");
    EXPECT_EQ(NotesAfter("LoginResult", "first-secret"), "");

    mSdk.OpenLogin(Note());
    // The kept result arrives without a frame in between. The empty notes one frame later show
    // that it was used in place of a new request.
    EXPECT_EQ(TakeNotes(), "first-secret");
    RunFrames(1);
    EXPECT_EQ(TakeNotes(), "") << "the host was not asked";

    mSdk.OpenLogin(Note());
    RunFrames(1);
    EXPECT_EQ(TakeNotes(), "second-secret");
    // The log gives the length instead of the text: "first-secret" has 12 characters.
    EXPECT_TRUE(mLog.Has("CallBack LoginResult, Data:12"));
    EXPECT_FALSE(mLog.Has("secret"));
}

TEST_F(HostBridgeTest, ALogoutDuringLoadingReopensTheLoginInsteadOfReachingTheScripts) {
    SetHost(R"({"loginResult": "again"})");
    CommonConst::IsIosShenhe = ClientInfo::login_in_loading = true;
    LuaScriptMgr::DoString("PlatformInterface = {CallScriptFunc = note}");

    EXPECT_EQ(NotesAfter("CallScriptFunc", "user logout"), "");
    // The logout took one frame, and the reopened login needs another for its answer. That answer
    // is kept, so OpenLogin delivers it at once.
    RunFrames(1);
    mSdk.OpenLogin(Note());
    EXPECT_EQ(TakeNotes(), "again");

    ClientRoot::mLoadMainLua = true;
    EXPECT_EQ(NotesAfter("DYJBHS", "user logout"), "user logout");
    EXPECT_EQ(NotesAfter("CallScriptFunc", ""), "");
}

TEST_F(HostBridgeTest, MessagesReachTheirCallbacks) {
    SetHost(R"({"answers": {"DoGetRequest": ""}})");
    PlatformMsgHandler::RequestThroughHost("http://127.0.0.1/", Note());
    SoundRecorder::GetInstance().m_record_finish_handler = SoundRecorder::GetInstance().m_volume_change_handler =
        Note();

    // The third value of a response counts characters, not bytes: 你好 gives 2, though it takes 6
    // bytes in UTF-8. Recording results are split at the @, and malformed ones call nothing and
    // log no error.
    const std::array<const char*, 3> cases[] = {
        {"HttpGetResponse", "你好", "1,你好,2,true"},
        {"HttpGetResponse", "error", "-1,,0,true"},
        {"SoundRecorderHelper_OnRecordFinish", "take.ogg@7", "true,take.ogg,7"},
        {"SoundRecorderHelper_OnRecordFinish", "error@3", "false,error,3"},
        {"SoundRecorderHelper_OnRecordFinish", "no code", ""},
        {"SoundRecorderHelper_VolumeChanged", "40", "40"},
        {"SoundRecorderHelper_VolumeChanged", "loud", ""},
        {"OnRestart", "", ""},
    };
    for (const auto& [message, argument, expected] : cases)
        EXPECT_EQ(NotesAfter(message, argument), expected) << argument;
    EXPECT_TRUE(mLog.Has("PlatformMsgHandler>>>>><<<<< OnRestart -> "));

    LuaScriptMgr::DoString("OnBackstageFlag = note");
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_EQ(TakeNotes(), "true;false");

    NotesAfter("QuitGame", "");
    EXPECT_EQ(Application::GetExitCode(), 0);
    EXPECT_THAT(mLog.Errors(), testing::IsEmpty());
}

TEST_F(HostBridgeTest, EachRequestThroughTheHostGetsItsOwnAnswer) {
    HttpServer server;
    server.Serve("/slow", {.body = "slow", .hold = true});
    server.Serve("/quick", {"quick"});
    LuaScriptMgr::DoString("function first(...) note('first', ...) end function second(...) note('second', ...) end");
    PlatformMsgHandler::RequestThroughHost(server.Url("/slow"), LuaScriptMgr::GetLuaFunction("first"));
    PlatformMsgHandler::RequestThroughHost(server.Url("/quick"), LuaScriptMgr::GetLuaFunction("second"));

    std::string notes;
    // TakeNotes empties what it returns, so each poll must add to notes or the text would be lost.
    const auto heard = [&] { return !(notes += TakeNotes()).empty(); };
    ASSERT_TRUE(RunUntil(heard));
    EXPECT_EQ(std::exchange(notes, ""), "second,1,quick,5,true");
    server.Release();
    ASSERT_TRUE(RunUntil(heard));
    // Two more frames give a repeated callback the chance to show itself.
    RunFrames(2);
    EXPECT_EQ(notes + TakeNotes(), "first,1,slow,4,true");
}

TEST_F(HostBridgeTest, APaymentIsSentAsTextsInAFixedOrder) {
    // Whole numbers are sent as quoted texts, while the exchange rate stays a bare number. The
    // money name is sent twice, as moneyName and mName, and the quote in extra is escaped.
    mSdk.OpenPay(1, 2, 3, 4, 5, 6, "u", "n", "s", "gold", 0.1f, "r", "\"", "a", "b", "c");
    EXPECT_TRUE(mLog.Has(R"(key=OpenPay, data={"chargeId":"1","amount":"2","price":"3","pid":"4","sid":"5","rid":"6",)"
                         R"("platformUserId":"u","platformUserName":"n","serverName":"s","moneyName":"gold",)"
                         R"("mName":"gold","exchange":0.1,"roleName":"r","extra":"\"","ext1":"a","ext2":"b",)"
                         R"("ext3":"c"})"));
}

TEST_F(HostBridgeTest, DeleteDirEmptiesOnlyFoldersOfTheWritableArea) {
    mFolders.writable.Write("old/deep/file", "");
    mFolders.package.Write("keep", "");
    NotesAfter("DeleteDir", mFolders.writable / "old/");
    NotesAfter("DeleteDir", mFolders.package / "");
    // The folder itself must survive, since is_empty throws on a path that does not exist.
    EXPECT_TRUE(std::filesystem::is_empty(mFolders.writable / "old"));
    EXPECT_TRUE(mFolders.package.Has("keep"));
}

}  // namespace
}  // namespace ferro
