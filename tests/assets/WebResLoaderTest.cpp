/*
 * Runs the browser variant's resource loading against local servers: the set of files fetched at
 * boot, single requests with their retries and time-outs, and bundles loaded through the batch
 * scheduler. The fixture serves a folder whose file names carry versions, and StartInitSet
 * supplies the version file that maps folders to those versions. Hooks collect errors and
 * progress, and a simulated clock makes long time-outs pass in a frame. A second server, which
 * sends more than it should, shows that a download is cut off at its bound.
 */
#include <gmock/gmock.h>

#include <thread>

#include "assets/batch/BatchManager.h"
#include "assets/loaders/AsyncResLoader.h"
#include "assets/web/WebResLoader.h"
#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/content/ZipArchive.h"
#include "platform/host/PackagedFiles.h"
#include "support/Frames.h"
#include "support/HttpServer.h"
#include "support/LogCapture.h"
#include "support/TcpServer.h"
#include "support/TempFolder.h"

namespace ferro {
namespace {

using testing::ElementsAre;
using Error = FirstScreenErrorState;

/// Answers each request, on a connection of its own, with `head` and then a body of `bodySize` bytes, or one without
/// end for 0, in chunks when asked. Past `kCap` it only trickles, so that a client without a bound cannot take the
/// test's memory. It notes how many bytes of body each connection took before the client left.
class OverlongServer {
public:
    // Well above the 60 MiB that the loosest case below allows, so a client without a bound is
    // seen to exceed it.
    static constexpr uint64_t kCap = 128 << 20;

    struct Answer {
        std::string head;
        bool chunked = false;
        uint64_t bodySize = 0;
    };

    explicit OverlongServer(Answer answer) {
        mServer.ServeEach([this, answer](TcpPeer& peer, const std::atomic<bool>& stopping) {
            const uint64_t sent = Serve(peer, answer, stopping);
            // The serving side adds to the list while the test reads it through Sent, so both take
            // the lock.
            const std::scoped_lock lock(mMutex);
            mSent.push_back(sent);
        });
    }

    std::string Url() const { return fmt::format("http://127.0.0.1:{}/", mServer.Port()); }

    std::vector<uint64_t> Sent() const {
        const std::scoped_lock lock(mMutex);
        return mSent;
    }

private:
    static uint64_t Serve(TcpPeer& peer, const Answer& answer, const std::atomic<bool>& stopping) {
        // Reads byte by byte up to the blank line that ends the request head; an empty read means
        // that the client has gone.
        for (std::string request; !request.ends_with("\r\n\r\n");) {
            const std::string byte = peer.Read(1);
            if (byte.empty()) return 0;
            request += byte;
        }
        // The heads end with the break of their last line, so one more makes the blank line that
        // starts the body.
        if (!peer.Write(answer.head + "\r\n")) return 0;
        const std::string piece(64 << 10, 'x');
        uint64_t sent = 0;
        while (!stopping && (answer.bodySize == 0 || sent < answer.bodySize)) {
            uint64_t size = sent < kCap ? piece.size() : 1;
            // The last piece is cut to fit: a body of 5000 bytes goes out as one piece of 5000,
            // not 65536.
            if (answer.bodySize > 0) size = std::min(size, answer.bodySize - sent);
            if (sent >= kCap) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::string_view bytes = std::string_view(piece).substr(0, size);
            // A chunk is its size in hexadecimal, a line break, the data and another break; a full
            // piece starts with "10000". A failed write means that the client has left, and that
            // piece is not counted.
            if (!peer.Write(answer.chunked ? fmt::format("{:x}\r\n{}\r\n", size, bytes) : std::string(bytes))) {
                return sent;
            }
            sent += size;
        }
        // A chunk of size zero ends a chunked body.
        if (answer.chunked) peer.Write("0\r\n\r\n");
        return sent;
    }

    TcpServer mServer;
    mutable std::mutex mMutex;
    std::vector<uint64_t> mSent;
};

// A bundle is a zip archive here; its single file is later asked for as "note", without the
// extension.
std::string SomeBundle() {
    return std::string(AsText(WriteZip({{"note.txt", ToBytes("hello")}})));
}

class WebResLoaderTest : public testing::Test {
protected:
    WebResLoaderTest() {
        Application::Options = {mServer.Url(), "", Variant::Browser};
        PackagedFiles::builtInFolder = mBuiltIn.Path();
        WebGL_Confing::Init();
        // Set after WebGL_Confing::Init, as the hooks below are set after WebResLoader::Init, so
        // that the test's values are the ones that stand.
        WebGL_Confing::LuaPakList = {"/scriptspak/android/a.pak", "/scriptspak/android/b.pak"};
        WebGL_Confing::getFetchedFile = WebResLoader::GetResData;
        WebResLoader::Init();
        WebResLoader::showError = [this](Error state, std::string_view) { mShown.push_back(state); };
        WebResLoader::showProgress = [this](float progress) { mProgress.push_back(progress); };

        mServer.ServeFolder(mSite.Path());
        for (const char* name :
             {"panel_setting_res_md5_3.lua", "effect_res_md5_3.json", "model_shader_res_md5_3.json"}) {
            // The number after "_res_md5_" must match the version that StartInitSet gives for the
            // folder: 3 for misc, 7 for scripts, 1 for model prefabs and 2 for fonts.
            mSite.Write(std::string("misc/android/") + name, R"({"shader": []})");
        }
        mSite.Write("scriptspak/android/a_res_md5_7.pak", "A");
        mSite.Write("scriptspak/android/b_res_md5_7.pak", "B");
        mSite.Write("assetbundle/android/model/prefab/circleshadow_prefab_res_md5_1.ferro3d", SomeBundle());
        mSite.Write("assetbundle/android/gui/Font/fzy_simplebold_res_md5_2.ferro3d", SomeBundle());
    }

    /// The version file's name is only known once it has been asked for, so a retry gets it.
    void StartInitSet(std::string_view versions = R"({"/misc/android": 3, "/scriptspak/android": "7",
                          "/assetbundle/android/model/prefab": 1, "/assetbundle/android/gui/Font": 2})") {
        // The default versions mix numbers and a string, "7" for the scripts, and both forms have
        // to work.
        WebResLoader::LoadWebglInitRes([this] { ++mFinished; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (mServer.Requests().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        // If no request came within the deadline, at() throws and fails the test here.
        const std::string path = mServer.Requests().at(0).path;
        EXPECT_THAT(path, testing::MatchesRegex("/version/remote/android_remote_file_v2_res_md5_[0-9]{12,14}.json"));
        // With empty versions the path stays unserved, which is how a test gets a missing version
        // file.
        if (!versions.empty()) mServer.Serve(path, {std::string(versions)});
    }

    [[nodiscard]] bool AwaitInitSet() {
        return RunUntil([&] { return mFinished > 0; });
    }

    void Fetch(const std::string& path) {
        const auto keep = [this](std::optional<Bytes> bytes, const std::string& info) {
            // Turns the outcome into one string: the body itself, or "none: " and the reason, so
            // that a test can compare either with a literal.
            mAnswer = bytes ? std::string(AsText(*bytes)) : "none: " + info;
        };
        ClientRoot::StartCoroutineFunc(WebResLoader::LoadFileFromWebRequest(path, keep, false, true));
    }

    TempFolder mSite, mBuiltIn;
    HttpServer mServer;
    LogCapture mLog;
    std::vector<Error> mShown;
    std::vector<float> mProgress;
    std::optional<std::string> mAnswer;
    int mFinished = 0;
};

TEST_F(WebResLoaderTest, TheInitSetArrivesThreeAtATimeUnderItsVersionedNames) {
    const char* const held[] = {"/scriptspak/android/a_res_md5_7.pak", "/scriptspak/android/b_res_md5_7.pak",
                                "/assetbundle/android/model/prefab/circleshadow_prefab_res_md5_1.ferro3d"};
    // The leading slash is dropped to get the path within the folder. These answers stay held back
    // until Release, so the three downloads stay under way.
    for (const char* path : held) mServer.Serve(path, {.body = mSite.Read(path + 1), .hold = true});
    StartInitSet();
    ASSERT_TRUE(RunUntil([&] { return mServer.Count(held[2]) == 1; }));
    const char* const last = "/assetbundle/android/gui/Font/fzy_simplebold_res_md5_2.ferro3d";
    // With three downloads held there is no room for a fourth, so the font must not be requested
    // during this second.
    EXPECT_FALSE(RunUntil([&] { return mServer.Count(last) > 0; }, std::chrono::seconds(1)));

    mServer.Release();
    ASSERT_TRUE(AwaitInitSet());
    // Two more frames would reveal a second call of the finish callback.
    RunFrames(2);
    EXPECT_EQ(mFinished, 1);
    EXPECT_THAT(mShown, testing::IsEmpty());
    // Eight reports, as many as the version file and the seven files that the fixture serves.
    ASSERT_EQ(mProgress.size(), 8);
    EXPECT_FLOAT_EQ(mProgress.front(), 0.1f);
    EXPECT_FLOAT_EQ(mProgress.back(), 1);
    EXPECT_EQ(WebResLoader::GetResData("/scriptspak/android/b.pak"), ToBytes("B"));
    // Taking a file removes it from the store, so a second request for it finds nothing. The key
    // is the path without a version.
    EXPECT_FALSE(WebResLoader::GetResData("/scriptspak/android/b.pak"));

    Ref<Bundle> preloaded;
    AsyncResLoader::LoadBundle(
        WebResLoader::GetCircleShadowPath("android"), [&](const Ref<Bundle>& bundle) { preloaded = bundle; },
        AssetPRI::DownloadPRI_Common);
    // No frame has run since LoadBundle, so the shadow bundle must already be there from the boot.
    EXPECT_TRUE(preloaded && preloaded->Contains("note"));
}

TEST_F(WebResLoaderTest, AnErrorPageIsNotTakenForAScriptPackage) {
    mServer.Serve("/scriptspak/android/a_res_md5_7.pak", {"<html>gone</html>", 404});
    StartInitSet();
    ASSERT_TRUE(AwaitInitSet());
    EXPECT_THAT(mShown, ElementsAre(Error::DownLoadLuaPakError));
    // One attempt and three retries. The error is shown once, after the last of them, and the boot
    // still finishes.
    EXPECT_EQ(mServer.Count("/scriptspak/android/a_res_md5_7.pak"), 4);
    EXPECT_FALSE(WebResLoader::GetResData("/scriptspak/android/a.pak"));
    EXPECT_FALSE(mLog.Has("success /scriptspak/android/a.pak"));
}

TEST_F(WebResLoaderTest, AMissingVersionFileIsShownAndTheBootGoesOn) {
    // Without scripts in the set, the version file is the only thing whose failure is shown.
    WebGL_Confing::LuaPakList.clear();
    StartInitSet("");
    ASSERT_TRUE(AwaitInitSet());
    EXPECT_THAT(mShown, ElementsAre(Error::DownLoadRemoteFileError));
    EXPECT_TRUE(
        mLog.Has("does not contain this url, will lead to not update resource, check it. /misc/android/effect"));
}

TEST_F(WebResLoaderTest, ADamagedVersionFileIsShown) {
    // Valid JSON, but a list where an object from folder to version is expected.
    StartInitSet("[1, 2]");
    ASSERT_TRUE(AwaitInitSet());
    EXPECT_EQ(mShown.at(0), Error::ParseRemoteFileError);
}

TEST_F(WebResLoaderTest, ScriptsOfTheBuiltInVersionAreNotFetchedAndAMissingOneStopsTheBoot) {
    // The same version as the remote scripts have, so they are read from the built-in folder. Only
    // a.pak is there; b.pak is the missing one.
    ClientInfo::ResourceLuaVersion = 7;
    mBuiltIn.Write("scriptspak/android/a.pak", "own");
    StartInitSet();
    // Waits for the seventh report because the finish callback never comes: the missing script
    // holds back the eighth.
    ASSERT_TRUE(RunUntil([&] { return mProgress.size() == 7; }));
    EXPECT_EQ(WebResLoader::GetResData("/scriptspak/android/a.pak"), ToBytes("own"));
    EXPECT_THAT(mShown, ElementsAre(Error::LoadResourceLuaPakError));
    EXPECT_EQ(mServer.Count("/scriptspak/android/a_res_md5_7.pak"), 0);
    EXPECT_EQ(mFinished, 0);
}

TEST_F(WebResLoaderTest, ASilentServerGetsFourAttemptsWithGrowingTimeOuts) {
    mServer.Serve("/quiet", {.hold = true});
    Fetch("quiet");
    int attempts = 0;
    for (const int seconds : {10, 20, 30, 40}) {
        ++attempts;
        ASSERT_TRUE(RunUntil([&] { return mServer.Count("/quiet") == attempts; }));
        // Stops half a second short of the time-out, where only the earlier attempts may have been
        // logged; the next half second completes it. The four attempts take 10 + 20 + 30 + 40 =
        // 100 simulated seconds.
        RunFrameOf(seconds - 0.5);
        EXPECT_EQ(mLog.Count("downloadedbytes"), attempts - 1);
        RunFrameOf(0.5);
        EXPECT_TRUE(mLog.Has(fmt::format("downloadedbytes = 0, timeout = {}", seconds)));
    }
    EXPECT_EQ(mAnswer, "none: InProgress");
}

TEST_F(WebResLoaderTest, AnAttemptThatIsReceivingGetsMoreTime) {
    // Sends three of the six bytes and then waits for Release.
    mServer.Serve("/slow", {.body = "123456", .stallAfter = 3});
    Fetch("slow");
    ASSERT_TRUE(RunUntil([&] { return mServer.Count("/slow") == 1; }));
    // The first bytes cannot be watched from here.
    EXPECT_FALSE(RunUntil([&] { return mAnswer.has_value(); }, std::chrono::seconds(2)));
    RunFrameOf(10);
    // 13.5 seconds have passed, more than the 10 that a silent first attempt gets. The bytes
    // received so far must have extended it, since the server sees just one request.
    RunFrameOf(3.5);
    mServer.Release();
    ASSERT_TRUE(RunUntil([&] { return mAnswer.has_value(); }));
    EXPECT_EQ(mAnswer, "123456");
    EXPECT_EQ(mServer.Count("/slow"), 1);
}

TEST_F(WebResLoaderTest, RetriesBypassTheContentNetwork) {
    HttpServer origin;
    // The first server has no such file, so the first attempt fails there. The retry goes to the
    // address in RemoteVersionUrl, under ShippedAssets, and the first server is not asked again.
    origin.Serve("/ShippedAssets/file", {"direct"});
    WebGL_Confing::IsLocalTest = false;
    ClientInfo::RemoteVersionUrl = origin.Url();
    Fetch("file");
    ASSERT_TRUE(RunUntil([&] { return mAnswer.has_value(); }));
    EXPECT_EQ(mAnswer, "direct");
    EXPECT_EQ(mServer.Count("/file"), 1);
}

TEST_F(WebResLoaderTest, TheSchedulerLoadsFromTheWebOrFromTheMiniGamesPackage) {
    // A path on the mini game's package list is read from the built-in folder, so the web server
    // must never see a request for it.
    const std::string_view packaged = WebGL_Confing::WXPackageResList[0];
    mBuiltIn.Write(packaged.substr(1), SomeBundle());
    mSite.Write("good.ferro3d", SomeBundle());
    mSite.Write("bad.ferro3d", "no archive");
    // The last two fail in different ways: one file arrives but is no archive, the other does not
    // exist. In both cases the batch still calls back, marked as invalid.
    const std::pair<std::string_view, bool> cases[] = {
        {"good.ferro3d", true}, {packaged, true}, {"/bad.ferro3d", false}, {"/absent.ferro3d", false}};

    BatchManager& manager = BatchManager::instance();
    for (const auto& [path, loads] : cases) {
        std::optional<bool> valid;
        const auto batch = manager.CreateBatchLoader(
            [&](Handle<WWWLoaderBatch> done) { valid = WWWLoaderBatch::CheckBatchValid(done); }, {}, true);
        manager.AddDependentLoaderToBatch(batch, path, AssetPRI::DownloadPRI_Layout);
        batch->CmpInsertElementToBatch();
        ASSERT_TRUE(RunUntil([&] {
            // The scheduler is advanced by hand on each poll; the batch makes its progress there.
            manager.OnLateUpdate();
            return valid.has_value();
        }));
        EXPECT_EQ(valid, loads) << path;
    }
    EXPECT_EQ(mServer.Count(packaged), 0);
}

TEST_F(WebResLoaderTest, AnAnswerIsHeldToItsContentLengthOrWithoutOneTo16MiB) {
    // 16 MiB are 16777216 bytes, the number in the expected message; the 20 MiB below are
    // 20971520.
    constexpr uint64_t kBound = 16 << 20;
    constexpr uint64_t kLength = 20 << 20;
    // What the kernel's buffers at both ends take beyond what the client holds.
    constexpr uint64_t kBuffered = 40 << 20;
    const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n";
    const std::string pastBound = "longer than 16777216 bytes";
    struct Case {
        std::string_view name;
        OverlongServer::Answer answer;
        uint64_t heldTo;
        std::string error;
    };
    const Case cases[] = {
        {"endless, in chunks", {chunked, true}, kBound, pastBound},
        {"endless, until the server closes", {"HTTP/1.0 200 OK\r\n"}, kBound, pastBound},
        {"endless, past a short length",
         {chunked + "Content-Length: 1000\r\n", true},
         1000,
         "longer than its Content-Length of 1000 bytes"},
        {"ended, past a short length",
         {chunked + "Content-Length: 1000\r\nConnection: close\r\n", true, 5000},
         5000,
         "longer than its Content-Length of 1000 bytes"},
        {"endless, past a length above 16 MiB",
         {chunked + fmt::format("Content-Length: {}\r\n", kLength), true},
         kLength,
         "longer than its Content-Length of 20971520 bytes"},
        {"endless, under a length above 256 MiB",
         {"HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n"},
         0,
         "Content-Length of 1000000000000 bytes is above 268435456"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        OverlongServer server(test.answer);
        const std::string path = fmt::format("/overlong{}", &test - cases);
        // The redirect makes requests countable on the first server while the body comes from the
        // overlong one. Each attempt passes through both, so the two counts can be compared.
        mServer.Serve(path, {.status = 302, .headers = {{"Location", server.Url()}}});
        mAnswer.reset();
        mLog.Clear();
        Fetch(path);
        ASSERT_TRUE(RunUntil([&] { return mAnswer.has_value(); }, std::chrono::seconds(20)));
        // Cut to 32 characters so that a body accepted by mistake would not print megabytes.
        EXPECT_EQ(mAnswer->substr(0, 32), "none: ConnectionError");
        EXPECT_EQ(mLog.Count("Retry WebRequest for"), 3);
        EXPECT_TRUE(mLog.Has(test.error));
        // A connection is noted only when its sending has ended, so the amounts are read once
        // there are as many as requests.
        ASSERT_TRUE(RunUntil([&] { return std::ssize(server.Sent()) == mServer.Count(path); }));
        // The loosest case allows 20 + 40 = 60 MiB. The length above 256 MiB is refused from the
        // head alone, so only the buffers may fill.
        for (const uint64_t sent : server.Sent()) EXPECT_LE(sent, test.heldTo + kBuffered);
    }
}

TEST_F(WebResLoaderTest, AnAnswerAbove16MiBOfItsOwnLengthArrivesWhole) {
    std::string content((16 << 20) + 5, 'y');
    // A different last byte shows that the end of the body arrived too, not just the right number
    // of bytes.
    content.back() = 'z';
    mServer.Serve("/large", {content});
    Fetch("large");
    ASSERT_TRUE(RunUntil([&] { return mAnswer.has_value(); }));
    EXPECT_EQ(mAnswer->size(), content.size());
    // Compared inside EXPECT_TRUE, which does not print both 16 MiB strings on failure.
    EXPECT_TRUE(*mAnswer == content);
}

}  // namespace
}  // namespace ferro
