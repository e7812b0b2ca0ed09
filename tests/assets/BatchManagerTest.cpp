/*
 * Checks how BatchManager starts loads, shares them between batches, calls batches back and closes
 * bundles, on a small package that each test fills. Request makes a batch, adds a loader for each
 * path and closes it; the completion callback notes the batch's name in called. Many tests then
 * run single frames and compare the names, so both the order and the frame of a callback count.
 * Limits, delays and modes are static values, set before the step that they should affect.
 */
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <random>

#include "assets/batch/BatchManager.h"
#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "core/DataEncrypt.h"
#include "core/Hashes.h"
#include "core/Paths.h"
#include "core/TextEncrypt.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/FrameLoop.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"
#include "support/HttpServer.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/RecordsDatabase.h"
#include "update/ResService.h"
#include "update/store/SQLTools.h"

namespace ferro {
namespace {

using enum AssetPRI;
using testing::ElementsAre;
using testing::IsEmpty;
using Batch = Handle<WWWLoaderBatch>;

constexpr bool kImmediate = true;

class BatchManagerTest : public testing::Test {
protected:
    BatchManagerTest() { EngineLog::SetConsoleEnabled(false); }

    /// The path of a bundle whose text asset "text" holds its name.
    std::string Add(const std::string& name) { return package.AddBundle(name, {{"text.txt", name}}); }

    /// Its completion appends the name to `called`, with "!" for an invalid batch, and keeps a valid one.
    Batch Request(const std::string& name, const std::vector<std::string>& paths,
                  AssetPRI priority = DownloadPRI_Common, bool immediate = false) {
        const Batch batch = manager.CreateBatchLoader(
            [this, name](Batch done) { called.push_back(WWWLoaderBatch::CheckBatchValid(done) ? name : name + "!"); },
            [this](Batch, const std::string& url) { notFound.push_back(url); }, immediate);
        batch->SetBatchName(name);
        for (const std::string& path : paths) manager.AddDependentLoaderToBatch(batch, path, priority);
        // Closes the batch; one left open is not called back. An immediate batch whose loads are
        // done can run its callback in here, before Request returns.
        batch->CmpInsertElementToBatch();
        return batch;
    }

    Batch RequestNew(const std::string& name, AssetPRI priority = DownloadPRI_Common) {
        return Request(name, {Add(name)}, priority, kImmediate);
    }

    static Handle<WWWLoader> LoaderOf(Batch batch) { return batch->dependentLoaderQueue().front(); }
    static std::string_view TextOf(Batch batch) { return LoaderOf(batch)->Load<TextAsset>("text")->GetText(); }

    std::vector<std::string> CalledInNextFrame() {
        // Drops what was called before, for instance during Request, so that the result holds this
        // one frame.
        called.clear();
        RunFrames(1);
        return called;
    }

    BundlePackage package;
    LogCapture log;
    BatchManager& manager = BatchManager::instance();
    std::vector<std::string> called;
    std::vector<std::string> notFound;
};

TEST_F(BatchManagerTest, TheEleventhCommonLoadWaits) {
    // Without a change to the limit, ten common loads run at once: ten batches are called in the
    // first frame and "10" in the second.
    for (int i = 0; i < 11; ++i) RequestNew(std::to_string(i));
    EXPECT_THAT(called, IsEmpty());
    EXPECT_EQ(CalledInNextFrame().size(), 10u);
    EXPECT_THAT(CalledInNextFrame(), ElementsAre("10"));
}

TEST_F(BatchManagerTest, WaitersStartByPriorityAndUrgentOnesBeyondTheCommonLimit) {
    CommonConst::MaxConcurrentWWWCnt = 1;
    CommonConst::MaxHighPriConcurrentWWWCnt = 2;
    RequestNew("first");
    RequestNew("low", DownloadPRI_Low);
    RequestNew("common1");
    RequestNew("high1", DownloadPRI_High);
    RequestNew("high2", DownloadPRI_High);
    RequestNew("common2");
    RequestNew("necessary", DownloadPRI_Necessary);
    // Shares the loader that "low" is waiting for. Its higher priority does not lift that loader,
    // so both end up last.
    const Batch joining = Request("joined", {Paths::GetAssetPath("low")}, DownloadPRI_Superlative, kImmediate);
    EXPECT_EQ(LoaderOf(joining)->assetPRIType(), DownloadPRI_Low);

    // One common load at a time, two with urgent ones: "first" takes the common slot and "high1"
    // the extra one. Then "necessary" and "high2" fill both. The common loads follow one by one in
    // the order they came, and the low one last.
    EXPECT_THAT(CalledInNextFrame(), ElementsAre("first", "high1"));
    EXPECT_THAT(CalledInNextFrame(), ElementsAre("necessary", "high2"));
    EXPECT_THAT(CalledInNextFrame(), ElementsAre("common1"));
    EXPECT_THAT(CalledInNextFrame(), ElementsAre("common2"));
    EXPECT_THAT(CalledInNextFrame(), ElementsAre("low", "joined"));
}

TEST_F(BatchManagerTest, OneQueuedBatchIsCalledBackEachFrameAndAFreedOneNever) {
    const std::string path = Add("a");
    Request("one", {path, path}, DownloadPRI_FromFile);
    const Batch dropped = Request("dropped", {path});
    Request("two", {path});
    Request("empty", {});
    WWWLoaderBatch::Release(dropped);
    manager.TryReleaseBatchImmediate(dropped);
    // Not closed in this test, so it must not be called back even though its path is already in
    // use by other batches.
    const Batch renter = manager.CreateBatchLoader([](Batch) { ADD_FAILURE() << "an open batch was called back"; });
    const std::vector<std::string> dependencies;
    EXPECT_FALSE(manager.AddDependentLoaderToBatch(renter, path, &dependencies, {}, DownloadPRI_Common, false));

    EXPECT_THAT(called, IsEmpty());
    // Queued batches are called one a frame. "dropped" was closed between "one" and "two" but
    // takes no frame of its own, and a batch without paths comes as invalid.
    EXPECT_THAT(CalledInNextFrame(), ElementsAre("one"));
    EXPECT_THAT(CalledInNextFrame(), ElementsAre("two"));
    EXPECT_THAT(CalledInNextFrame(), ElementsAre("empty!"));
    EXPECT_THAT(CalledInNextFrame(), IsEmpty());
    EXPECT_TRUE(log.Has("Batch Invalid:Batch name = empty "));
}

TEST_F(BatchManagerTest, ImmediateBatchesAreQueuedUntilTwoFramesAfterAResume) {
    const std::string path = Add("a");
    const auto callsBackAtOnce = [&] {
        called.clear();
        Request("", {path}, DownloadPRI_Layout, kImmediate);
        // A callback made inside Request shows here; a queued one shows after the frame. The count
        // of one rules out both a lost and a doubled call.
        const bool atOnce = !called.empty();
        RunFrames(1);
        EXPECT_EQ(called.size(), 1u);
        return atOnce;
    };
    EXPECT_TRUE(callsBackAtOnce());
    Application::SetPaused(true);
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(callsBackAtOnce());
    Application::SetPaused(false);
    // Each check runs one frame, so the first two after the resume still queue and the third is
    // immediate again.
    EXPECT_FALSE(callsBackAtOnce());
    EXPECT_FALSE(callsBackAtOnce());
    EXPECT_TRUE(callsBackAtOnce());
}

TEST_F(BatchManagerTest, OnePathIsReadOnceAndClosedAfterItsLastHolder) {
    const std::string green(AsText(Image{1, 1, {Color32::From(kGreen)}}.EncodePng()));
    const std::string path = package.AddBundle("a", {{"text.txt", "a"}, {"green.png", green}});
    const Batch first = Request("first", {path});
    const Batch second = Request("second", {path});
    RunFrames(2);
    EXPECT_THAT(called, ElementsAre("first", "second"));
    EXPECT_EQ(Bundle::GetAllOpen().size(), 1u);
    const Ref<TextAsset> text = LoaderOf(first)->Load<TextAsset>("text");
    const Ref<Material> material = MakeAsset<Material>(Shader::Find("Engine/Opaque"));
    material->SetMainTexture(LoaderOf(second)->Load<Texture2D>("green"));

    // The delay counts from the release of the last holder: ten frames after "first" let go the
    // bundle is still open for "second", and after that release it stays for 3 frames and closes
    // in the fourth.
    CommonConst::BundleDelayUnLoadFrame = 3;
    WWWLoaderBatch::Release(first);
    RunFrames(10);
    EXPECT_FALSE(first);
    WWWLoaderBatch::Release(second);
    RunFrames(3);
    EXPECT_EQ(Bundle::GetAllOpen().size(), 1u);
    RunFrames(1);
    EXPECT_THAT(Bundle::GetAllOpen(), IsEmpty());
    EXPECT_EQ(text->GetText(), "a");

    AddTestCamera();
    AddQuad(material);
    RunFrames(1);
    EXPECT_THAT(ScreenCentre(), IsColor(kGreen));
}

TEST_F(BatchManagerTest, TwoBundlesCloseEachFrameButAllDuringASceneChange) {
    std::vector<std::string> paths;
    for (int i = 0; i < 7; ++i) paths.push_back(Add(std::to_string(i)));
    WWWLoaderBatch::Release(Request("all", paths, DownloadPRI_FromFile, kImmediate));
    RunFrames(1);
    // Two of the seven are closed; the other five go together in the next frame once a scene is
    // loading.
    EXPECT_EQ(Bundle::GetAllOpen().size(), 5u);
    BatchManager::isLoadingScene = [] { return true; };
    RunFrames(1);
    EXPECT_THAT(Bundle::GetAllOpen(), IsEmpty());
}

TEST_F(BatchManagerTest, ALoaderInFlightIsNotRecycled) {
    CommonConst::MaxConcurrentWWWCnt = 1;
    RequestNew("busy");
    const Batch abandoned = RequestNew("slow");
    const Handle<WWWLoader> loader = LoaderOf(abandoned);
    WWWLoaderBatch::ClearBatch(abandoned);
    manager.TryReleaseBatchImmediate(abandoned);
    RunFrames(1);
    // "busy" has finished and the abandoned loader has started in its place. Its handle must stay
    // valid, so that "again" joins the same loader instead of starting a second one; "slow" itself
    // is not called.
    ASSERT_TRUE(loader && !loader->isDone());

    const Batch again = Request("again", {loader->url()}, DownloadPRI_Common, kImmediate);
    RunFrames(1);
    EXPECT_THAT(called, ElementsAre("busy", "again"));
    EXPECT_EQ(LoaderOf(again), loader);
}

TEST_F(BatchManagerTest, AFailedLoadMakesItsBatchesInvalidUntilItIsUnloaded) {
    package.AddFile("/damaged", "no bundle");
    Request("async", {Add("good"), "/damaged"});
    // Reads within the call, so it fails at once, before the file is added on the next line.
    // "joined" still meets the failed loader and is invalid too, which is why the failure is
    // logged once.
    Request("sync", {"/missing"}, DownloadPRI_FromFile, kImmediate);
    package.AddFile("/missing", MakeBundle({}));
    Request("joined", {"/missing"}, DownloadPRI_FromFile, kImmediate);
    // Gives the failed loader time to be unloaded; "afresh" then reads the file that exists by
    // now.
    RunFrames(5);
    Request("afresh", {"/missing"}, DownloadPRI_FromFile, kImmediate);

    EXPECT_THAT(called, ElementsAre("sync!", "joined!", "async!", "afresh"));
    EXPECT_EQ(log.Count("Load resource from file failed.\n->Resource Info:["), 1);
    EXPECT_EQ(log.Count("->Other Info:[], \n mBundleRequest.isDone: True"), 1);
    EXPECT_TRUE(log.Has("Batch name = async, one res in batch = /assetbundle/android/good"));
    EXPECT_EQ(manager.GetBatchCount(), 1);
}

TEST_F(BatchManagerTest, ThousandsOfStartsThatFailAtOnceNeitherNestNorExceedTheCap) {
    constexpr size_t kMissing = 10'000;
    CommonConst::MaxConcurrentWWWCnt = 1;
    CommonConst::MaxOneFrameCompleteWWWCount = 8000;
    // Holds the only slot, so that all the missing paths pile up behind it and fail one after
    // another once it is done.
    RequestNew("busy");
    const Batch batch = manager.CreateBatchLoader({});
    size_t done = 0;
    for (size_t i = 0; i < kMissing; ++i) {
        manager.AddDependentLoaderToBatch(
            batch, fmt::format("/{}", i), nullptr, [&](auto) { ++done; }, DownloadPRI_Common, false);
    }
    // This comes between the routines and the scheduler's tick, which starts the rest.
    size_t doneBeforeTick = 0;
    const Subscription probe = FrameLoop::At(Phase::Animation).Subscribe([&] { doneBeforeTick = done; });
    RunFrames(1);
    // With a cap of 8000 the routines stop after 8001, and the remaining 1999 follow from the tick
    // later in the same frame.
    EXPECT_EQ(doneBeforeTick, 8001u);
    EXPECT_EQ(done, kMissing);
}

TEST_F(BatchManagerTest, EncipheredBundlesLoadFromFilesAndFromTheDatabase) {
    TextEncrypt::Enabled = true;
    const auto encipher = [](Bytes stored) {
        const auto length = static_cast<uint32_t>(stored.size());
        DataEncrypt::EncryptHashTableData(stored, TextEncrypt::Key);
        // Each word goes in front of the one before, so the result begins with 8888, then 0, then
        // the plain length, and the enciphered data follows.
        for (const uint32_t word : {length, 0u, 8888u}) {
            const auto bytes = DataEncrypt::GetBytes(word);
            stored.insert(stored.begin(), bytes.begin(), bytes.end());
        }
        return stored;
    };
    const Bytes stored = encipher(ToBytes(MakeBundle({{"text.txt", "secret"}})));
    const Bytes damaged = encipher(ToBytes("no bundle"));

    sqlite3* db = nullptr;
    ASSERT_TRUE(OpenTestDatabase(db, ResService::GetDataDBPath()));
    const auto insert = [&](const char* path, const Bytes& data) {
        const std::string row =
            fmt::format("INSERT INTO update_file_info(path,version,data) VALUES(?,1,x'{:02x}')", fmt::join(data, ""));
        ASSERT_TRUE(SQLTools::ExecuteChange(db, row, {path}));
    };
    for (const char* path : {"/blob0", "/blob1"}) insert(path, stored);
    for (const char* path : {"/damaged_blob0", "/damaged_blob1"}) insert(path, damaged);
    SQLTools::CloseDB(db);
    ResService::GetInstance().Reset();
    for (const char* path : {"/file0", "/file1"}) package.AddFile(path, AsText(stored));
    for (const char* path : {"/damaged_file0", "/damaged_file1"}) package.AddFile(path, AsText(damaged));

    // Database and file, each once with the common priority and once with DownloadPRI_FromFile;
    // all four must give the same text.
    const Batch batches[] = {Request("", {"/blob0"}), Request("", {"/blob1"}, DownloadPRI_FromFile),
                             Request("", {"/file0"}), Request("", {"/file1"}, DownloadPRI_FromFile)};
    const Batch plain = Request("", {Add("plain")});
    for (const char* path : {"/damaged_blob0", "/damaged_file0"}) Request("", {path});
    for (const char* path : {"/damaged_blob1", "/damaged_file1"}) Request("", {path}, DownloadPRI_FromFile);
    RunFrames(1);
    for (const Batch batch : batches) EXPECT_EQ(TextOf(batch), "secret");
    EXPECT_EQ(TextOf(plain), "plain");
    // Deciphered in memory, a bundle that cannot be opened is still named.
    for (const char* name : {"blob0", "file0", "blob1", "file1"}) {
        EXPECT_EQ(log.Count(fmt::format("damaged_{}: Not a zip archive", name)), 1) << name;
    }
}

TEST_F(BatchManagerTest, AnOutOfDateBundleIsDownloadedFirst) {
    HttpServer server;
    ClientInfo::resRoot = ClientInfo::resRootBak = server.Url("/res");
    ResService& service = ResService::GetInstance();
    const std::string newer = MakeBundle({{"text.txt", "newer"}});
    const std::vector<std::string> paths = {Add("a"), Add("b"), Add("lost"), Add("endless")};
    Json list;
    for (const std::string& path : paths) {
        list.Set(path,
                 Json::Members{{"size", newer.size()}, {"version", 2}, {"md5", Hashes::MD5Buffer(AsBytes(newer))}});
        if (path != paths[2]) server.Serve("/res/" + path, {newer});
    }
    // Listed without a size, and streamed for ever.
    list.Set(paths[3], Json::Members{{"size", 0}, {"version", 2}, {"md5", Hashes::MD5Buffer(AsBytes(newer))}});
    // Sixteen copies of this 1 MiB body make 16777216 bytes, so the stream has to repeat it to
    // pass the limit named in the log.
    server.Serve("/res/" + paths[3],
                 {.body = std::string(1 << 20, 'x'), .trickle = std::chrono::milliseconds(5), .endless = true});
    package.writable.Write(ResService::GetRemoteListPath(), list.ToText());
    service.ReloadRemoteVersionJson();
    service.Start();

    CommonConst::MaxConcurrentWWWCnt = 1;
    const Batch updated = Request("updated", {paths[0], paths[1]});
    Request("lost", {paths[2]});
    Request("endless", {paths[3]});
    RequestNew("current");
    // There is one load slot, and three batches wait for downloads; that "current" comes in the
    // next frame shows that downloads do not take it.
    EXPECT_THAT(CalledInNextFrame(), ElementsAre("current"));

    ASSERT_TRUE(RunUntil([&] {
        service.Update(0);
        return called.size() == 4;
    }));
    EXPECT_THAT(called, testing::UnorderedElementsAre("current", "updated", "lost!", "endless!"));
    // Once for a batch, with the first path that needs a download: "b" is out of date too but is
    // not reported.
    EXPECT_THAT(notFound, ElementsAre(paths[0], paths[2], paths[3]));
    EXPECT_EQ(TextOf(updated), "newer");
    EXPECT_TRUE(log.Has("Download Resource Failed: " + paths[2]));
    EXPECT_TRUE(log.Has("Download Resource Failed: " + paths[3]));
    EXPECT_TRUE(log.Has(
        fmt::format("{} error the body of a file without a listed size is longer than 16777216 bytes", paths[3])));
    EXPECT_EQ(manager.wwwDownloadingAssetCnt(), 0);
}

TEST_F(BatchManagerTest, RandomUseAlsoFromCallbacksLeavesNothingBehind) {
    CommonConst::MaxConcurrentWWWCnt = CommonConst::MaxHighPriConcurrentWWWCnt = 2;
    std::vector<std::string> paths = {"/missing1", "/missing2"};
    for (int i = 0; i < 30; ++i) paths.push_back(Add(std::to_string(i)));

    std::mt19937 random(3);
    const auto below = [&](size_t count) { return random() % count; };
    std::vector<Batch> held;
    std::set<int> waiting;
    int actionsLeft = 6000;

    // A batch still waiting is cleared and one already called back is released. Its ID leaves
    // waiting here, so a callback that came later would fail the check in onComplete. One time in
    // four the batch is not freed at once but left to the manager.
    const auto letGo = [&](size_t index) {
        const Batch batch = held[index];
        held.erase(held.begin() + static_cast<ptrdiff_t>(index));
        const bool wasWaiting = waiting.erase(batch->GetBatchID()) > 0;
        wasWaiting ? WWWLoaderBatch::ClearBatch(batch) : WWWLoaderBatch::Release(batch);
        if (below(4) > 0) manager.TryReleaseBatchImmediate(batch);
    };
    std::function<void()> act = [&] {
        if (--actionsLeft < 0) return;
        // The more batches are held, the likelier one is let go: 3 in 12 with three held, and
        // certain with twelve, so no more than twelve are held.
        if (below(12) < held.size()) return letGo(below(held.size()));
        const auto onComplete = [&](Batch done) {
            // Fails for a second callback and for one of a batch that was let go.
            EXPECT_EQ(waiting.erase(done->GetBatchID()), 1u);
            for (const Handle<WWWLoader> loader : done->dependentLoaderQueue()) {
                if (loader->url().starts_with("/missing")) continue;
                // Each bundle's text is its own name, so this shows that the loader holds the
                // bundle of its URL.
                EXPECT_EQ(Paths::GetAssetPath(loader->Load<TextAsset>("text")->GetText()), loader->url());
            }
            act();
        };
        // Copied out of the vector, since callbacks add to and erase from held and a reference
        // could dangle.
        const Batch batch = held.emplace_back(manager.CreateBatchLoader(onComplete, {}, below(3) > 0));
        waiting.insert(batch->GetBatchID());
        for (size_t count = below(4); count > 0; --count) {
            const auto onLoader = [&](Handle<WWWLoader>) {
                if (below(4) == 0) act();
            };
            manager.AddDependentLoaderToBatch(batch, paths[below(paths.size())], nullptr, onLoader,
                                              static_cast<AssetPRI>(below(9)), false);
        }
        // A loader's callback may have let go of this very batch, which can leave the handle
        // empty.
        if (batch) batch->CmpInsertElementToBatch();
    };

    while (actionsLeft > 0) {
        act();
        if (below(2) == 0) RunFrames(1);
    }
    // No actions are left by now, so callbacks start nothing new and the set can run dry. The
    // batches still held are then released, not cleared.
    ASSERT_TRUE(RunUntil([&] { return waiting.empty(); }));
    while (!held.empty()) letGo(0);
    EXPECT_TRUE(RunUntil([&] { return manager.GetBatchCount() + manager.GetLoaderCount() == 0; }));
    EXPECT_THAT(Bundle::GetAllOpen(), IsEmpty());
    for (const char* trouble : {"callback:", "less than zero", "small than zero", "GiveBackObject"}) {
        EXPECT_FALSE(log.Has(trouble)) << trouble;
    }
}

}  // namespace
}  // namespace ferro
