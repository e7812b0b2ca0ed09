/*
 * Calls the host by text keys and checks the text it answers and the messages it sends later. The
 * fixture points the package and writable folders into a temporary folder and collects messages as
 * "name:argument". Messages arrive while frames run, not inside the call, so the tests step frames
 * before they compare the list.
 */
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/base/Text.h"
#include "platform/host/HostActivity.h"
#include "support/Frames.h"
#include "support/HttpServer.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace ferro {
namespace {

using testing::AnyOf;
using testing::ElementsAre;

class HostActivityTest : public testing::Test {
protected:
    HostActivityTest() {
        Application::Options.packagePath = mFolder / "package";
        Application::Options.writablePath = mFolder / "writable";
        // Writing a file makes the writable folder exist before a test asks about it.
        mFolder.Write("writable/present", "");
    }

    static std::string Ask(std::string_view key, std::string_view data = "") {
        return HostActivity::CallPlatformFunc(key, data);
    }

    static std::string Export(std::string_view source, std::string_view destination, bool overwrite) {
        const Json request =
            Json::Members{{"sourceFileName", source}, {"desFileName", destination}, {"overwrite", overwrite}};
        return Ask("ExportResourceFile2OtherPath", request.ToText());
    }

    TempFolder mFolder;
    LogCapture mLog;
    std::vector<std::string> mMessages;
    // Declared last, so it is destroyed before the list that its callback fills.
    Subscription mListener = HostActivity::Messages().Subscribe(
        [this](const std::string& name, const std::string& argument) { mMessages.push_back(name + ":" + argument); });
};

TEST_F(HostActivityTest, AnswersHaveTheFormsThatCallersParse) {
    for (const char* key : {"GetNativeHeapAllocateSize", "GetNativeHeapFreeSize", "GetNativeHeapSize", "GetDPI",
                            "GetBatteryLevel", "IsOpenObb"}) {
        // Any whole number passes here, even zero or less, while the answers in the next group
        // must be positive.
        EXPECT_TRUE(ParseInt64(Ask(key))) << key;
    }
    for (const char* key : {"GetVailMemory", "GetSDCardAvailaleSize", "GetScreenWidth", "GetScreenHeight",
                            "GetScreenMetricsWidth", "GetScreenMetricsHeight", "GetInches"}) {
        EXPECT_GT(ParseDouble(Ask(key)), 0) << key;
    }
    for (const char* key : {"IsWifiConnected", "Is2GConnected", "Is3GConnected", "Is4GConnected"}) {
        EXPECT_THAT(Ask(key), AnyOf("True", "False")) << key;
    }
    EXPECT_EQ(Ask("CheckSDCardUsable"), "True");
    EXPECT_EQ(Ask("GetOrientation"), "landscape");
    EXPECT_NE(Ask("GetDeviceId"), "");

    // An unknown key is no failure for the caller: it gets empty text, and the key is logged.
    EXPECT_EQ(Ask("NoSuchKey"), "");
    EXPECT_TRUE(mLog.Has("NoSuchKey"));
}

TEST_F(HostActivityTest, SettingsDecideWhatTheMachineCannot) {
    Settings::Replace(Json::Parse(R"({"host": {"channel": "78", "network": "3g", "loginResult": "token",
        "payResult": "paid", "answers": {"GetDPI": 320, "OwnKey": "own"}}})"));
    EXPECT_EQ(Ask("GetChanelId"), "78");
    EXPECT_EQ(Ask("Is3GConnected") + Ask("IsWifiConnected"), "TrueFalse");
    // A number in the settings is answered as text, and OwnKey shows that keys can be added there.
    EXPECT_EQ(Ask("GetDPI") + Ask("OwnKey"), "320own");

    Ask("OpenLogin");
    Ask("OpenPay", "{}");
    EXPECT_THAT(mMessages, ElementsAre()) << "no message arrives inside the call";
    RunFrames(1);
    EXPECT_THAT(mMessages, ElementsAre("LoginResult:token", "CallScriptFunc:paid"));
}

TEST_F(HostActivityTest, ListsReadsAndExportsPackagedFiles) {
    for (const char* name : {"b.pak", "a.pak", "notes.txt"}) mFolder.Write(fmt::format("package/s/{}", name), name);
    // Names come sorted and joined by commas, without the text file; a missing folder gives empty
    // text.
    EXPECT_EQ(Ask("GetPakFiles", "s/"), "a.pak,b.pak");
    EXPECT_EQ(Ask("GetPakFiles", "missing/"), "");
    EXPECT_EQ(HostActivity::ReadBytesFromAssets4K("s/a.pak"), ToBytes("a.pak"));

    EXPECT_EQ(Export("s/a.pak", "copy/x.pak", false), "True");
    // Without overwrite the existing file is kept, yet the answer is still True.
    EXPECT_EQ(Export("s/b.pak", "copy/x.pak", false), "True");
    EXPECT_EQ(mFolder.Read("writable/copy/x.pak"), "a.pak");
    // An absolute destination inside the writable folder names the same file as the relative one.
    EXPECT_EQ(Export("s/b.pak", mFolder / "writable/copy/x.pak", true), "True");
    EXPECT_EQ(Export("s/missing.pak", "copy/x.pak", true), "False");
    EXPECT_EQ(mFolder.Read("writable/copy/x.pak"), "b.pak");
}

TEST_F(HostActivityTest, PathsCannotLeaveTheirFolders) {
    mFolder.Write("package/file", "packaged");
    mFolder.Write("outside", "private");
    EXPECT_FALSE(HostActivity::ReadBytesFromAssets4K("x/../../outside"));
    EXPECT_FALSE(HostActivity::ReadBytesFromAssets4K(mFolder / "outside"));
    // Taken from the writable folder, this path leads to the private file, which must keep its
    // text.
    EXPECT_EQ(Export("file", "../outside", true), "False");
    EXPECT_EQ(mFolder.Read("outside"), "private");
}

TEST_F(HostActivityTest, FetchesAndPicksInTheBackground) {
    HttpServer server;
    server.Serve("/news", {"fresh"});
    std::vector<std::string> tickets;
    for (const char* path : {"/news", "/missing"}) {
        const size_t before = mMessages.size();
        tickets.push_back(Ask("DoGetRequest", server.Url(path)));
        // Waiting for each reply before the next request fixes the order of the messages.
        ASSERT_TRUE(RunUntil([&] { return mMessages.size() > before; }));
    }
    // The reply repeats the ticket, so a caller can tell which request it belongs to; a failed one
    // carries "error" for the body.
    EXPECT_NE(tickets[0], "");
    EXPECT_NE(tickets[0], tickets[1]);

    // Asked before a photo is set, this ends with an empty name. With one set, the packaged file
    // is copied to the cache and the message carries only its file name.
    Ask("OpenCamera");
    Settings::Replace(Json::Parse(R"({"host": {"pickedPhoto": "faces/me.jpg"}})"));
    mFolder.Write("package/faces/me.jpg", "smile");
    Ask("OpenPhotoLibrary");
    RunFrames(1);
    EXPECT_THAT(mMessages, ElementsAre("HttpGetResponseFor:" + tickets[0] + "\nfresh",
                                       "HttpGetResponseFor:" + tickets[1] + "\nerror",
                                       "ImagePicker_OnPickFinish:", "ImagePicker_OnPickFinish:me.jpg"));
    EXPECT_EQ(mFolder.Read("writable/cache/me.jpg"), "smile");
}

TEST_F(HostActivityTest, NotificationsRepeatAndReplaceOneAnother) {
    for (const char* content : {"stale", "harvest"}) {
        Ask("ScheduleNotification",
            fmt::format(R"({{"idx":"1","delayMinutes":"1","title":"t","content":"{}","periodMinutes":"2"}})", content));
    }
    // Steps of 61 s reach 61, 122 and 183 s. The notification is due at 60 s and again 120 s
    // later, at 180, which gives 1, 1 and 2. The second schedule has the same idx and so replaces
    // the first.
    for (const int expected : {1, 1, 2}) {
        RunFrameOf(61);
        EXPECT_EQ(mLog.Count("harvest"), expected);
    }
    EXPECT_FALSE(mLog.Has("stale"));
}

}  // namespace
}  // namespace ferro
