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
#include "support/TempFolder.h"

namespace ferro {
namespace {

using testing::ElementsAre;
using Error = FirstScreenErrorState;

std::string SomeBundle() {
    return std::string(AsText(WriteZip({{"note.txt", ToBytes("hello")}})));
}

class WebResLoaderTest : public testing::Test {
protected:
    WebResLoaderTest() {
        Application::Options = {mServer.Url(), "", Variant::Browser};
        PackagedFiles::builtInFolder = mBuiltIn.Path();
        WebGL_Confing::Init();
        WebGL_Confing::LuaPakList = {"/scriptspak/android/a.pak", "/scriptspak/android/b.pak"};
        WebGL_Confing::getFetchedFile = WebResLoader::GetResData;
        WebResLoader::Init();
        WebResLoader::showError = [this](Error state, std::string_view) { mShown.push_back(state); };
        WebResLoader::showProgress = [this](float progress) { mProgress.push_back(progress); };

        mServer.ServeFolder(mSite.Path());
        for (const char* name :
             {"panel_setting_res_md5_3.lua", "effect_res_md5_3.json", "model_shader_res_md5_3.json"}) {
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
        WebResLoader::LoadWebglInitRes([this] { ++mFinished; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (mServer.Requests().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        const std::string path = mServer.Requests().at(0).path;
        EXPECT_THAT(path, testing::MatchesRegex("/version/remote/android_remote_file_v2_res_md5_[0-9]{12,14}.json"));
        if (!versions.empty()) mServer.Serve(path, {std::string(versions)});
    }

    [[nodiscard]] bool AwaitInitSet() {
        return RunUntil([&] { return mFinished > 0; });
    }

    void Fetch(const std::string& path) {
        const auto keep = [this](std::optional<Bytes> bytes, const std::string& info) {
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
    for (const char* path : held) mServer.Serve(path, {.body = mSite.Read(path + 1), .hold = true});
    StartInitSet();
    ASSERT_TRUE(RunUntil([&] { return mServer.Count(held[2]) == 1; }));
    const char* const last = "/assetbundle/android/gui/Font/fzy_simplebold_res_md5_2.ferro3d";
    EXPECT_FALSE(RunUntil([&] { return mServer.Count(last) > 0; }, std::chrono::seconds(1)));

    mServer.Release();
    ASSERT_TRUE(AwaitInitSet());
    RunFrames(2);
    EXPECT_EQ(mFinished, 1);
    EXPECT_THAT(mShown, testing::IsEmpty());
    ASSERT_EQ(mProgress.size(), 8);
    EXPECT_FLOAT_EQ(mProgress.front(), 0.1f);
    EXPECT_FLOAT_EQ(mProgress.back(), 1);
    EXPECT_EQ(WebResLoader::GetResData("/scriptspak/android/b.pak"), ToBytes("B"));
    EXPECT_FALSE(WebResLoader::GetResData("/scriptspak/android/b.pak"));

    Ref<Bundle> preloaded;
    AsyncResLoader::LoadBundle(
        WebResLoader::GetCircleShadowPath("android"), [&](const Ref<Bundle>& bundle) { preloaded = bundle; },
        AssetPRI::DownloadPRI_Common);
    EXPECT_TRUE(preloaded && preloaded->Contains("note"));
}

TEST_F(WebResLoaderTest, AnErrorPageIsNotTakenForAScriptPackage) {
    mServer.Serve("/scriptspak/android/a_res_md5_7.pak", {"<html>gone</html>", 404});
    StartInitSet();
    ASSERT_TRUE(AwaitInitSet());
    EXPECT_THAT(mShown, ElementsAre(Error::DownLoadLuaPakError));
    EXPECT_EQ(mServer.Count("/scriptspak/android/a_res_md5_7.pak"), 4);
    EXPECT_FALSE(WebResLoader::GetResData("/scriptspak/android/a.pak"));
    EXPECT_FALSE(mLog.Has("success /scriptspak/android/a.pak"));
}

TEST_F(WebResLoaderTest, AMissingVersionFileIsShownAndTheBootGoesOn) {
    WebGL_Confing::LuaPakList.clear();
    StartInitSet("");
    ASSERT_TRUE(AwaitInitSet());
    EXPECT_THAT(mShown, ElementsAre(Error::DownLoadRemoteFileError));
    EXPECT_TRUE(
        mLog.Has("does not contain this url, will lead to not update resource, check it. /misc/android/effect"));
}

TEST_F(WebResLoaderTest, ADamagedVersionFileIsShown) {
    StartInitSet("[1, 2]");
    ASSERT_TRUE(AwaitInitSet());
    EXPECT_EQ(mShown.at(0), Error::ParseRemoteFileError);
}

TEST_F(WebResLoaderTest, ScriptsOfTheBuiltInVersionAreNotFetchedAndAMissingOneStopsTheBoot) {
    ClientInfo::ResourceLuaVersion = 7;
    mBuiltIn.Write("scriptspak/android/a.pak", "own");
    StartInitSet();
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
        RunFrameOf(seconds - 0.5);
        EXPECT_EQ(mLog.Count("downloadedbytes"), attempts - 1);
        RunFrameOf(0.5);
        EXPECT_TRUE(mLog.Has(fmt::format("downloadedbytes = 0, timeout = {}", seconds)));
    }
    EXPECT_EQ(mAnswer, "none: InProgress");
}

TEST_F(WebResLoaderTest, AnAttemptThatIsReceivingGetsMoreTime) {
    mServer.Serve("/slow", {.body = "123456", .stallAfter = 3});
    Fetch("slow");
    ASSERT_TRUE(RunUntil([&] { return mServer.Count("/slow") == 1; }));
    // The first bytes cannot be watched from here.
    EXPECT_FALSE(RunUntil([&] { return mAnswer.has_value(); }, std::chrono::seconds(2)));
    RunFrameOf(10);
    RunFrameOf(3.5);
    mServer.Release();
    ASSERT_TRUE(RunUntil([&] { return mAnswer.has_value(); }));
    EXPECT_EQ(mAnswer, "123456");
    EXPECT_EQ(mServer.Count("/slow"), 1);
}

TEST_F(WebResLoaderTest, RetriesBypassTheContentNetwork) {
    HttpServer origin;
    origin.Serve("/ShippedAssets/file", {"direct"});
    WebGL_Confing::IsLocalTest = false;
    ClientInfo::RemoteVersionUrl = origin.Url();
    Fetch("file");
    ASSERT_TRUE(RunUntil([&] { return mAnswer.has_value(); }));
    EXPECT_EQ(mAnswer, "direct");
    EXPECT_EQ(mServer.Count("/file"), 1);
}

TEST_F(WebResLoaderTest, TheSchedulerLoadsFromTheWebOrFromTheMiniGamesPackage) {
    const std::string_view packaged = WebGL_Confing::WXPackageResList[0];
    mBuiltIn.Write(packaged.substr(1), SomeBundle());
    mSite.Write("good.ferro3d", SomeBundle());
    mSite.Write("bad.ferro3d", "no archive");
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
            manager.OnLateUpdate();
            return valid.has_value();
        }));
        EXPECT_EQ(valid, loads) << path;
    }
    EXPECT_EQ(mServer.Count(packaged), 0);
}

}  // namespace
}  // namespace ferro
