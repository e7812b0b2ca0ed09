/*
 * Runs the download service, the batch manager and the zip loader against a local HTTP server and
 * a writable folder, and checks which content can be loaded afterwards. The fixture installs a
 * package at version 5, sets the remote version to 7 and turns the update loops by hand through
 * TickUntil and Unzip. Publish both lists and serves a file, while Offer only sets the server's
 * answer, so a test can make the two disagree. Outcomes are read from the callback's result, the
 * requests the server counted, the log and what Load returns.
 */
#include <gmock/gmock.h>
#include <sqlite3.h>

#include "core/ClientInfo.h"
#include "core/CommonConst.h"
#include "platform/engine/content/ZipArchive.h"
#include "support/Frames.h"
#include "support/RecordsDatabase.h"
#include "support/TcpServer.h"
#include "update/Installation.h"
#include "update/download/DownloadManager.h"
#include "update/download/WWWDownloader2.h"
#include "update/download/ZipLoader.h"
#include "update/store/SQLTools.h"

namespace ferro {
namespace {

using enum DownloadResult;
using namespace std::chrono_literals;
using testing::ElementsAre;
using UnzipResult = ZipLoader::UnzipResult;

// One byte over the resume threshold, so a body of this size is handled as a large file: tried
// once, and continued later if it was cut off.
constexpr size_t kLarge = WWWDownloader2::sizeAllowResumeDownload + 1;

class DownloadTest : public Installation {
protected:
    // The package holds /a with the text "shipped", which is what Load must return whenever an
    // update of it fails.
    DownloadTest() {
        Install({{"/a", {"shipped", 5}}}, 5, 0);
        ClientInfo::remoteResVersion = 7;
        service.Start();
    }

    // Puts back the time-out that some tests shorten. mUsualTimeOut was read while the fixture was
    // built, before the test body could change it.
    ~DownloadTest() override { service.ResDownloadTimeoutSecond = mUsualTimeOut; }

    // Turns the manager first and then the service in each round, so batches and single requests
    // both advance. The result is false if RunUntil gives up before done() holds.
    bool TickUntil(const std::function<bool()>& done) {
        return RunUntil([&] {
            DownloadManager::GetInstance().Update();
            service.Update(0);
            return done();
        });
    }

    DownloadResult Download(const Resources& files, FileType type = FileType::NormalFile) {
        return Download(ListOf(files), type);
    }

    /// A batch of the entries of a reply's list.
    DownloadResult Download(Json list, FileType type = FileType::NormalFile) {
        // UNHANDLE doubles as the sign that no answer has come yet, so the wait ends on any other
        // result.
        DownloadResult outcome = UNHANDLE;
        DownloadManager::GetInstance().AddBatchDownload(
            DiffFileList::FromJson(Json::Members{{"list", std::move(list)}}),
            [&](DownloadResult result, const auto&) { outcome = result; }, type);
        EXPECT_TRUE(TickUntil([&] { return outcome != UNHANDLE; }));
        return outcome;
    }

    // Writes each inner vector as one pack, numbered from /packs/0.zip, and extracts them in one
    // call. An empty vector becomes a file that is no archive, which is how a test asks for an
    // unreadable pack.
    UnzipResult Unzip(const std::vector<std::vector<ZipFile>>& packs) {
        std::vector<std::string> names;
        for (const auto& members : packs) {
            names.push_back(fmt::format("/packs/{}.zip", names.size()));
            folders.writable.Write(names.back(), members.empty() ? "no archive" : AsText(WriteZip(members)));
        }
        UnzipResult outcome = UnzipResult::Waiting;
        ZipLoader::GetInstance().UnzipFile(names, [&](UnzipResult result) { outcome = result; });
        EXPECT_TRUE(RunUntil([&] {
            ZipLoader::GetInstance().OnUpdate();
            return outcome != UnzipResult::Waiting;
        }));
        return outcome;
    }

    // Gives the range header of the latest request, or an empty string if it had none. At least
    // one request must have arrived, since back() needs an element.
    std::string LastRange() { return server.Requests().back().headers["range"]; }

private:
    const int mUsualTimeOut = service.ResDownloadTimeoutSecond;
};

TEST_F(DownloadTest, RequestsStartByPriorityAndShareOneTransferForAPath) {
    Publish({{"/a", {"A", 7}}, {"/b", {"B", 7}}, {"/c", {"C", 7}}, {"/d", {"D", 7}}});
    std::vector<int> told;
    const DownloadFileCompleteCallback first = [&](const DownResInfo&) { told.push_back(1); };
    service.CreateNewLoadQuest("/b", 5, {});
    service.CreateNewLoadQuest("/a", 7, first);
    service.CreateNewLoadQuest("/c", 5, {});
    service.CreateNewLoadQuest("/d", 1, {});
    // The same file as "/a", though asked for without the slash. It joins the waiting request and
    // lifts its priority from 7 to 4, ahead of /b and /c at 5.
    service.CreateNewLoadQuest("a", 4, [&](const DownResInfo&) { told.push_back(2); });
    // The same callback for the same path is not told twice, and the weaker priority 8 does not
    // push the transfer back.
    service.CreateNewLoadQuest("/a", 8, first);

    int started = 0;
    // A lower number goes first: 1, 4, then the two at 5 in the order they were asked for. Each
    // Update starts just one request.
    for (const char* path : {"/d", "/a", "/b", "/c"}) {
        service.Update(0);
        // The path keeps its own slash after that of the root, hence the double slash here and in
        // the paths counted on the server.
        EXPECT_TRUE(log.Has(fmt::format("Request Enqueue {}/main/{}?v=7", server.Url(), path))) << path;
        EXPECT_EQ(log.Count("Request Enqueue"), ++started);
    }
    ASSERT_TRUE(TickUntil([&] { return log.Count("HttpDownloadComplete") == 4; }));
    EXPECT_THAT(told, ElementsAre(1, 2));
    EXPECT_EQ(server.Count("/main//a"), 1);
    EXPECT_EQ(Load("/a"), "A");
}

TEST_F(DownloadTest, AFailingFileIsTriedOnceAtTheMainRootAndThreeTimesAtTheBackup) {
    Offer("/a", {"sorry", 500});
    EXPECT_EQ(Download({{"/a", {"new", 7}}}), FAILED);
    EXPECT_EQ(server.Count("/main//a"), 1);
    EXPECT_EQ(server.Count("/backup//a"), 3);

    // Without a backup root the three further tries go to the main root as well: 1 request from
    // before and 4 now make 5.
    ClientInfo::resRootBak = "";
    Offer("/a", {"odd"});
    EXPECT_EQ(Download({{"/a", {"new", 7}}}), MD5_NOT_MATCH);
    EXPECT_EQ(server.Count("/main//a"), 5);
    EXPECT_EQ(Load("/a"), "shipped");

    // "odd" is as long as the listed "new", so only the checksum tells them apart; with that check
    // off it is accepted.
    service.BCheckMd5 = false;
    EXPECT_EQ(Download({{"/a", {"new", 7}}}), SUCCESS);
    EXPECT_EQ(Load("/a"), "odd");
}

TEST_F(DownloadTest, AnOrdinaryFileThatTricklesFailsAfterTheTimeOutOfEachTryAndALargeOneDoesNot) {
    service.ResDownloadTimeoutSecond = 1;
    // Never a second without a byte, but ten bytes a second.
    const std::string content(40, 'x');
    Offer("/a", {.body = content, .trickle = std::chrono::milliseconds(100)});
    // 40 bytes at ten a second would need 4 seconds against a time-out of 1, so each of the four
    // tries is cut short.
    EXPECT_EQ(Download({{"/a", {content, 7}}}), FAILED);
    EXPECT_EQ(server.Count("/main//a") + server.Count("/backup//a"), 4);
    EXPECT_EQ(log.Count("/a error Request timeout"), 4);
    EXPECT_EQ(Load("/a"), "shipped");

    // A loader asks without a size, and a large file must still come through a slow line.
    const std::string large = Noise(kLarge);
    Publish({{"/a", {large, 7}}});
    Offer("/a", {.body = large, .trickle = std::chrono::milliseconds(200), .tricklePiece = 1 << 20});
    DownloadResult result = UNHANDLE;
    service.CreateNewLoadQuest("/a", 4, [&](const DownResInfo& done) { result = done.Result; });
    ASSERT_TRUE(TickUntil([&] { return result != UNHANDLE; }));
    EXPECT_EQ(result, SUCCESS);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the whole large body, as
    // EXPECT_EQ would.
    EXPECT_TRUE(Load("/a") == large);
}

TEST_F(DownloadTest, ABodyLongerThanItsListedSizeFailsAsSoonAsItPassesIt) {
    // With the checksum off, only the length can make these downloads fail.
    service.BCheckMd5 = false;
    const std::string small = "0123456789", large = Noise(kLarge);
    const struct {
        const char* path;
        std::string listed;
        HttpServer::Reply served;
    } cases[] = {
        {"/small", small, {small + "and more"}},
        {"/big", large, {large + Noise(1 << 20, 2)}},
        {"/endless", small, {.body = small, .endless = true}},
        {"/big-endless", large, {.body = Noise(1 << 20, 3), .endless = true}},
        {"/refused-endless", small, {.body = Noise(1 << 16, 4), .status = 500, .endless = true}},
    };
    for (const auto& [path, listed, served] : cases) {
        SCOPED_TRACE(path);
        Offer(path, served);
        EXPECT_EQ(Download({{path, {listed, 7}}}), FAILED);
        EXPECT_TRUE(Load(path) == "missing");
        std::error_code error;
        // Part of a large file may stay on the disk, but never more than its listed size.
        // file_size returns a huge number on error, so a file that is not there is counted as 0
        // below.
        const auto kept = std::filesystem::file_size(folders.writable / std::string(path + 1), error);
        EXPECT_LE(error ? 0 : kept, listed.size());
    }
    EXPECT_TRUE(log.Has(fmt::format("the body is longer than its listed size of {} bytes", small.size())));

    // A loader asks without a size: the server's list has it.
    Publish({{"/small", {small, 7}}});
    Offer("/small", {small + "and more"});
    DownloadResult result = UNHANDLE;
    service.CreateNewLoadQuest("/small", 4, [&](const DownResInfo& done) { result = done.Result; });
    ASSERT_TRUE(TickUntil([&] { return result != UNHANDLE; }));
    EXPECT_EQ(result, FAILED);
    EXPECT_EQ(Load("/small"), "missing");
}

TEST_F(DownloadTest, AnEndlessFileWithoutASizeFailsEachTryAtTheReplyBoundOrTheTimeOutAndAListedOneMayTakeLonger) {
    const struct {
        const char* path;
        HttpServer::Reply served;
        int timeOut;
        std::string error;
    } cases[] = {
        // 200 MB a second: past the bound long before the time-out.
        {"/flood", {.body = Noise(1 << 20), .trickle = 5ms, .endless = true}, 10, "longer than 16777216 bytes"},
        // 1.3 MB a second: far above the least speed, and far below the bound within the time-out.
        {"/stream", {.body = Noise(1 << 16), .trickle = 50ms, .endless = true}, 1, "error Request timeout"},
    };
    for (const auto& [path, served, timeOut, error] : cases) {
        SCOPED_TRACE(path);
        service.ResDownloadTimeoutSecond = timeOut;
        log.Clear();
        Offer(path, served);
        // Built by hand to carry a size of 0, which stands for an unknown one; only the general
        // reply bound and the time-out can then end the transfer.
        const Json unsized = Json::Members{{path, Json::Members{{"size", 0}, {"version", 7}, {"md5", Md5Of("")}}}};
        EXPECT_EQ(Download(unsized), FAILED);
        // Both files count as ordinary ones, so each of the four tries must log its own error.
        EXPECT_EQ(log.Count(error), 4);
        EXPECT_EQ(Load(path), "missing");
    }

    // A listed file has no time-out as a whole: one that comes slowly but steadily, 6 KB a second, takes longer.
    service.ResDownloadTimeoutSecond = 1;
    const std::string slow = Noise(10'000);
    // Ten pieces 150 ms apart take about 1.5 seconds, longer than the time-out of 1. The speed is
    // what saves it: the trickle of ten bytes a second in the earlier test fails.
    Offer("/slow", {.body = slow, .trickle = 150ms, .tricklePiece = 1'000});
    EXPECT_EQ(Download({{"/slow", {slow, 7}}}), SUCCESS);
    EXPECT_TRUE(Load("/slow") == slow);
}

TEST_F(DownloadTest, HeadersThatTrickleFailEachTryAfterTheTimeOutWhateverTheSize) {
    service.ResDownloadTimeoutSecond = 1;
    // One header line of 2 KB every 100 ms: 20 KB a second, but never an answer.
    TcpServer trickling;
    // The blank line that would end the headers is never sent. The loop ends when the server stops
    // or when the client hangs up and Write fails.
    trickling.ServeEach([](TcpPeer& peer, const std::atomic<bool>& stopping) {
        peer.Write("HTTP/1.1 200 OK\r\n");
        const std::string line = "X-Padding: " + std::string(2'000, 'x') + "\r\n";
        while (!stopping && peer.Write(line)) std::this_thread::sleep_for(100ms);
    });
    // Both roots point here, so the tries at the backup meet the same endless headers.
    ClientInfo::resRoot = ClientInfo::resRootBak = fmt::format("http://127.0.0.1:{}", trickling.Port());
    // An ordinary file is tried four times, a large one once.
    int tries = 0;
    for (const auto& [content, times] : {std::pair{std::string("small"), 4}, std::pair{Noise(kLarge), 1}}) {
        EXPECT_EQ(Download({{"/a", {content, 7}}}), FAILED);
        // The log is not cleared between the rounds, so the expected count runs on: 4 after the
        // small file, 5 after the large one.
        EXPECT_EQ(log.Count("/a error Request timeout"), tries += times);
    }
    EXPECT_EQ(Load("/a"), "shipped");
}

TEST_F(DownloadTest, EachKindOfFileGoesToItsPlaceAndNoneLeavesTheWritableArea) {
    const TempFolder outside;
    // Climbs out of the writable folder and into a second temporary folder beside it, where a
    // stray write would show up as x.
    const std::string escape = "/../" + std::filesystem::path(outside.Path()).filename().string() + "/x";
    for (const std::string& path : {escape, std::string("/data.bvdb"), std::string("/p.zip")}) Offer(path, {"body"});

    EXPECT_EQ(Download({{escape, {"body", 7}}}), FAILED);
    // The path is refused before anything is requested, not just when the file is written.
    EXPECT_TRUE(server.Requests().empty());
    // Listed so that the zip loader treats the member as wanted; the refusal must then come from
    // its path.
    Publish({{escape, {"body", 7}}});
    EXPECT_EQ(Unzip({{{escape.substr(1), ToBytes("body")}}}), UnzipResult::ResWriteError);
    EXPECT_FALSE(outside.Has("x"));

    // A .bvdb file replaces the data database at its own path instead of being stored under its
    // name.
    EXPECT_EQ(Download({{"/data.bvdb", {"body", 7}}}), SUCCESS);
    EXPECT_EQ(folders.writable.Read(ResService::GetDataDBPath()), "body");
    EXPECT_FALSE(folders.writable.Has("data.bvdb"));

    EXPECT_EQ(Download({{"/p.zip", {"body", 7}}}, FileType::ZipFile), SUCCESS);
    EXPECT_EQ(folders.writable.Read("p.zip"), "body");
    // A pack is stored under its name, but no version is recorded for it.
    EXPECT_EQ(service.GetLocalResVersion("/p.zip"), 0);
}

TEST_F(DownloadTest, NothingIsFetchedOrReplacedWhileAnotherProcessHoldsItsDatabase) {
    const std::string whole = Noise(kLarge, 2);
    // Gives /big a recorded version 6, an update that the failing download must leave whole.
    service.UpdateResData("/big", 6, Md5Of(whole), AsBytes(whole));
    sqlite3* data = nullptr;
    ASSERT_TRUE(OpenTestDatabase(data, ResService::GetDataDBPath()));
    SQLTools::CloseDB(data);
    const std::string database = folders.writable.Read(ResService::GetDataDBPath());
    Offer("/big", {Noise(kLarge, 3)});
    Offer("/data.bvdb", {"body"});

    const std::pair<std::string, Resources> cases[] = {
        {ResService::GetDataDBPath(), {{"/data.bvdb", {"body", 7}}}},
        {"pack/rawpack/update_res.bvdb", {{"/big", {Noise(kLarge, 3), 7}}}},
    };
    for (const auto& [held, files] : cases) {
        SCOPED_TRACE(held);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2((folders.writable / held).c_str(), &other, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // An exclusive SQLite transaction keeps other connections from writing to the database. It
        // lasts until sqlite3_close below, which rolls it back.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        service.Reset();
        EXPECT_EQ(Download(files), FAILED);
        sqlite3_close(other);
    }
    // The failure comes before any transfer, so nothing was fetched that could not be recorded.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(folders.writable.Read(ResService::GetDataDBPath()) == database);
    EXPECT_TRUE(folders.writable.Read("big") == whole);

    // With the lock gone, the record of /big must still be there for Load to find the old file.
    service.Reset();
    EXPECT_EQ(Load("/big").size(), whole.size());
}

TEST_F(DownloadTest, ALargeFileThatWasCutOffIsNeverLoadedAndResumes) {
    service.UpdateResData("/a", 6, "", AsBytes("older"));
    // Long enough to be flushed to the disk in stretches on the way.
    const std::string content = Noise(24 << 20);
    Offer("/a", {.body = content, .cutAfter = 1000});
    EXPECT_EQ(Download({{"/a", {content, 7}}}), FAILED);
    EXPECT_EQ(server.Requests().size(), 1);
    // The cut transfer has taken the place of the older update, so Load falls back to the package:
    // neither "older" nor the first 1000 bytes may come out.
    EXPECT_EQ(Load("/a"), "shipped");

    // A body that ends early, though in good order.
    Offer("/a", {content.substr(0, 3000)});
    EXPECT_EQ(Download({{"/a", {content, 7}}}), FAILED);
    // The request continues after the 1000 bytes on the disk. The server's shorter body adds 2000
    // more, so the next try starts at 3000.
    EXPECT_EQ(LastRange(), "bytes=1000-");

    Offer("/a", {content});
    EXPECT_EQ(Download({{"/a", {content, 7}}}), SUCCESS);
    EXPECT_EQ(LastRange(), "bytes=3000-");
    EXPECT_TRUE(Load("/a") == content);
    // a.version marks an unfinished file and holds the version its bytes belong to, so it must go
    // once the file is complete.
    EXPECT_FALSE(folders.writable.Has("a.version"));

    // Nor does the mark of one that was cut off stay when a loader fetches it in one piece.
    folders.writable.Write("a.version", "8");
    Publish({{"/a", {content, 8}}});
    service.CreateNewLoadQuest("/a", 4, {});
    EXPECT_TRUE(TickUntil([&] { return !folders.writable.Has("a.version"); }));
}

TEST_F(DownloadTest, WhoWaitedAtAStopIsServedOnceByTheNewLists) {
    Publish({{"/a", {"six", 6}}, {"/b", {"six", 6}}});
    std::vector<std::string> served;
    for (const char* path : {"/a", "/b"}) {
        service.CreateNewLoadQuest(path, 4, [&](const DownResInfo& result) {
            served.push_back(result.Result == SUCCESS ? Load(result.Path) : "failed");
        });
    }
    // Stopping does not answer the two waiting callers; they are kept for ResumeInterruptedQuests.
    service.StopDownloadOrWriteFile();

    service.Start();
    Publish({{"/a", {"fetched", 7}}, {"/b", {"updated", 7}}});
    // /b is already on the disk at the new version when the service resumes. It is therefore
    // served at once and without a request, ahead of /a, which has to be fetched.
    service.UpdateResData("/b", 7, "", AsBytes("updated"));
    service.ResumeInterruptedQuests();
    // A second call must find nobody left, or the callers would be served twice.
    service.ResumeInterruptedQuests();
    ASSERT_TRUE(TickUntil([&] { return served.size() >= 2; }));
    EXPECT_THAT(served, ElementsAre("updated", "fetched"));
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(DownloadTest, WhatIsLeftOfALargeFileIsOnlyUsedWhenItFits) {
    const std::string content = Noise(kLarge);
    struct Case {
        const char* name;
        std::string partial;
        const char* version;
        bool honourRange;
        DownloadResult result;
        // An empty string means a request without a range header, and nullopt means that no
        // request was made at all.
        std::optional<std::string> range;
    };
    // Each row is tried against version 7. A partial of version 6 is dropped and fetched from the
    // start. "wrong" has 5 bytes, so the request asks from byte 5. If the server sends the whole
    // file all the same, the old bytes must be replaced, not added to. If it honours the range,
    // the bad first bytes stay and the checksum fails.
    const Case cases[] = {
        {"another version", "stale", "6", true, SUCCESS, ""},
        {"the server sends it all", "wrong", "7", false, SUCCESS, "bytes=5-"},
        {"complete", content, "7", true, SUCCESS, std::nullopt},
        {"damaged", "wrong", "7", true, MD5_NOT_MATCH, "bytes=5-"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        folders.writable.Write("big", each.partial);
        folders.writable.Write("big.version", each.version);
        Offer("/big", {.body = content, .honourRange = each.honourRange});
        const size_t before = server.Requests().size();

        EXPECT_EQ(Download({{"/big", {content, 7}}}), each.result);
        EXPECT_EQ(server.Requests().size() > before ? std::optional(LastRange()) : std::nullopt, each.range);
        EXPECT_TRUE(Load("/big") == (each.result == SUCCESS ? content : "missing"));
        // A damaged file is removed, so a later try does not build on its bad bytes.
        EXPECT_EQ(folders.writable.Has("big"), each.result == SUCCESS);
    }
}

TEST_F(DownloadTest, AStopLeavesNothingOfTheOldRequestsEvenFromInsideACallback) {
    Publish({{"/a", {"six", 6}}, {"/b", {"B", 6}}});
    // The server holds this answer back until Release, so the transfer is still open when the
    // service stops.
    Offer("/a", {.body = "six", .hold = true});
    const auto never = [](const DownResInfo&) { ADD_FAILURE(); };
    bool stopped = false;
    service.CreateNewLoadQuest("/a", 0, never);
    ASSERT_TRUE(TickUntil([&] { return server.Count("/main//a") == 1; }));
    // Both requests for /b share one transfer. The first callback stops the service, after which
    // the second must not be called although its file has arrived.
    service.CreateNewLoadQuest("/b", 0, [&](const DownResInfo&) {
        service.StopDownloadOrWriteFile();
        stopped = true;
    });
    service.CreateNewLoadQuest("/b", 0, never);
    ASSERT_TRUE(TickUntil([&] { return stopped; }));

    // The old answer "six" is let go only now, after the stop; it must not be taken for the reply
    // to the new request.
    server.Release();
    Offer("/a", {"seven"});
    service.Start();
    EXPECT_EQ(Download({{"/a", {"seven", 7}}}), SUCCESS);
    EXPECT_EQ(Load("/a"), "seven");
}

TEST_F(DownloadTest, ABatchSkipsCurrentFilesAndSavesACheckpointEveryTwoHundred) {
    Resources files;
    // The three digits keep the names in numeric order when sorted as text, which the check for
    // /f400 relies on.
    for (int i = 0; i < 450; ++i) {
        // Without a version, a file that is there counts as current.
        files[fmt::format("/f{:03}", i)] = {"x", 0};
        folders.writable.Write(fmt::format("f{:03}", i), "x");
    }
    const std::string checkpoint = folders.writable / DownloadManager::kCheckpointPath;
    // A folder in the checkpoint's place makes writing it fail; the batch must succeed all the
    // same and leave the temporary version at 0.
    std::filesystem::create_directories(checkpoint);
    EXPECT_EQ(Download(files), SUCCESS);
    EXPECT_EQ(service.GetTempVersion(), 0) << "the checkpoint could not be written";

    std::filesystem::remove(checkpoint);
    EXPECT_EQ(Download(files), SUCCESS);
    EXPECT_EQ(service.GetTempVersion(), 7);
    const auto left = DiffFileList::FromJson(Json::Parse(folders.writable.Read(DownloadManager::kCheckpointPath)));
    // Checkpoints fall after 200 and 400 of the 450 files. The last one lists the 50 still to do,
    // beginning with /f400.
    ASSERT_EQ(left.list.size(), 50);
    EXPECT_EQ(left.list[0].path, "/f400");
    EXPECT_EQ(left.list[0].info.md5, Md5Of("x"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DownloadTest, ExtractionWritesWhatIsNewerAndRightAndReportsTheLastFailure) {
    Publish({{"/a", {"shipped", 5}}, {"/b", {"B", 7}}, {"/c", {"C", 7}}, {"/d/e", {"E", 7}}, {"/f", {"F", 7}}});
    // The member a is skipped because version 5 is already installed. c fails its checksum, but b
    // after it in the same pack is still written.
    EXPECT_EQ(Unzip({{{"a", ToBytes("ignored")}, {"c", ToBytes("wrong")}, {"b", ToBytes("B")}}}),
              UnzipResult::ResMd5Error);
    EXPECT_EQ(Load("/a") + Load("/b") + Load("/c"), "shippedBmissing");
    // Neither the rejected content nor the .incoming file beside it may be left behind.
    EXPECT_FALSE(folders.writable.Has("c") || folders.writable.Has("c.incoming"));

    // An unreadable pack ends the whole call, so c in the pack after it is not extracted.
    EXPECT_EQ(Unzip({{}, {{"c", ToBytes("C")}}}), UnzipResult::UnzipError);
    EXPECT_EQ(Load("/c"), "missing");

    folders.writable.Write("d", "a file where a folder is needed");
    // A write error ends only its own pack: f, which follows d/e, is left out, while c from the
    // next pack arrives. The error is still what gets reported.
    EXPECT_EQ(Unzip({{{"d/e", ToBytes("E")}, {"f", ToBytes("F")}}, {{"c", ToBytes("C")}}}), UnzipResult::ResWriteError);
    EXPECT_EQ(Load("/f") + Load("/c"), "missingC");
}

TEST_F(DownloadTest, APackMemberLongerThanItsListedSizeIsNotWritten) {
    service.BCheckMd5 = false;
    Publish({{"/b", {"B", 7}}, {"/c", {"C", 7}}});
    // b holds 1 MB against a listed size of 1 byte. A wrong size is reported as ResMd5Error even
    // with the checksum off, and c after it is still extracted.
    EXPECT_EQ(Unzip({{{"b", ToBytes(std::string(1 << 20, 'B'))}, {"c", ToBytes("C")}}}), UnzipResult::ResMd5Error);
    EXPECT_TRUE(Load("/b") + Load("/c") == "missingC");
    EXPECT_FALSE(folders.writable.Has("b") || folders.writable.Has("b.incoming"));
    EXPECT_TRUE(log.Has("ZipLoader res_size_error\tres[/b]\tremote_size[1]"));
}

class BackgroundDownloadTest : public DownloadTest {
protected:
    BackgroundDownloadTest() {
        CommonConst::BackGDownloadCntPerF = 1;
        Publish({{"/a", {"A", 7}}, {"/b", {"B", 7}}});
    }

    /// Runs a walk until `transfers` have ended, and a little longer.
    void Walk(int transfers) {
        // Clearing first makes the counts below those of this walk alone.
        log.Clear();
        service.StartDownLoadResSilence(2);
        ASSERT_TRUE(
            TickUntil([&] { return log.Has("Add all res") && log.Count("HttpDownloadComplete") == transfers; }));
        // One more update lets the service act on the end of the last transfer before a test looks
        // at the outcome.
        service.Update(0);
    }
};

TEST_F(BackgroundDownloadTest, ThePackageIsFullOnlyOnceTheListWasReadAndAllOfItHasArrived) {
    // No list of remaining files has been written yet, and its absence must not pass for having
    // nothing left to fetch.
    Walk(0);
    EXPECT_FALSE(ClientInfo::IsFullPackage());

    service.StopDownloadOrWriteFile();
    // Four entries make two transfers: the empty one is passed over, the spaces around /b are
    // trimmed and the second /a is not fetched again.
    folders.writable.Write(ResService::GetRemainListPath(), R"(["/a", "", " /b ", "/a"])");
    Walk(2);
    EXPECT_EQ(service.GetLocalLevel(), 40);
    EXPECT_EQ(Load("/a") + Load("/b"), "AB");
}

TEST_F(BackgroundDownloadTest, OneFailureKeepsThePackageSmall) {
    folders.writable.Write(ResService::GetRemainListPath(), R"(["/a", "/b"])");
    Offer("/b", {"sorry", 500});
    // One transfer for /a and four for /b, which is tried once at the main root and three times at
    // the backup, make 5.
    Walk(5);
    EXPECT_TRUE(log.Has("res download error  path[/b]   error[FAILED]"));
    EXPECT_FALSE(ClientInfo::IsFullPackage());
}

}  // namespace
}  // namespace ferro
