/*
 * Measures two costs of the resource service: downloading a large file, and looking up a file's
 * status among many records. The download runs against a local server and is compared with bare
 * libcurl plus an MD5 pass, with the extra memory reported too. The look-ups compare a large
 * installation with a small one, each written to temporary folders before the service is reset.
 * Both use the one ResService instance, so each benchmark resets it before use.
 */
#include <curl/curl.h>
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "core/ClientInfo.h"
#include "core/Hashes.h"
#include "platform/engine/base/Json.h"
#include "server/UpdateServer.h"
#include "support/ClientFolders.h"
#include "support/Measure.h"
#include "support/RecordsDatabase.h"
#include "update/ResService.h"
#include "update/store/SQLTools.h"

namespace ferro {
namespace {

constexpr int kFileMebibytes = 256;

/// A figure of /proc/self/status, such as "VmRSS:".
double MemoryMebibytes(std::string_view label) {
    // Reads word by word, so the label must include its colon. A line "VmRSS: 2048 kB" gives 2,
    // and a label that is not found gives 0.
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word && word != label) continue;
    double kibibytes = 0;
    status >> kibibytes;
    return kibibytes / 1024;
}

void FetchWithBareCurl(const std::string& url, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // With no write callback set, libcurl writes to this pointer as a FILE.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Closing flushes the last buffered bytes, which must be on disk before the caller hashes the
    // file. The caller's comparison of hashes also reveals a failed transfer.
    std::fclose(file);
}

/// Against libcurl writing the file and MD5 reading it again. The ratio should stay below 1.25, and the extra memory
/// below 16 MiB.
void DownloadLargeFile(benchmark::State& state) {
    const ClientFolders folders;
    const TempFolder served;
    served.Write("version/version.txt", "7");
    {
        std::ofstream file(served / "large", std::ios::binary);
        // One mebibyte at a time, each filled with a byte value of its own. The block around it
        // closes the file before it is served and hashed.
        for (int i = 0; i < kFileMebibytes; ++i) file << std::string(1 << 20, static_cast<char>(i));
    }
    const UpdateServer server(served.Path(), 0);
    ClientInfo::resRoot = ReplaceAll(server.GetConfigUrl(), "/config", "/res");

    DownResInfo request;
    request.Path = "/large";
    request.OutputPath = folders.writable / "large";
    request.size = int64_t{kFileMebibytes} << 20;
    request.version = 7;
    request.md5 = Hashes::Md5file(served / "large");
    DownloadResult result = DownloadResult::UNHANDLE;
    // Holds a reference to the local result, which must therefore outlive each quest.
    request.Callback = [&](const DownResInfo& finished) { result = finished.Result; };

    // The peak so far is forgotten.
    std::ofstream("/proc/self/clear_refs") << 5;
    const double memoryBefore = MemoryMebibytes("VmRSS:");
    ResService& service = ResService::GetInstance();
    service.Reset();
    service.BCheckMd5 = true;
    service.Start();
    CompareWithBaseline(
        state,
        [&] {
            // Reset before the quest is queued, because the loop below waits for the callback to
            // change this value.
            result = DownloadResult::UNHANDLE;
            service.CreateNewLoadQuest(request);
            for (; result == DownloadResult::UNHANDLE; service.Update(0)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (result != DownloadResult::SUCCESS) state.SkipWithError("the download failed");
        },
        [&] {
            const std::string copy = folders.writable / "bare";
            // Each round starts without the previous copy, so an old file cannot pass for a new
            // download.
            std::filesystem::remove(copy);
            FetchWithBareCurl(ClientInfo::resRoot + "/large", copy);
            if (Hashes::Md5file(copy) != request.md5) state.SkipWithError("the baseline failed");
        });
    // The highest resident size since the reset, less the size at the start. It covers the
    // baseline's runs as well.
    state.counters["extra_MiB"] = MemoryMebibytes("VmHWM:") - memoryBefore;
    service.OnDestroy();
}
BENCHMARK(DownloadLargeFile)->Iterations(5)->Unit(benchmark::kMillisecond);

// The one spelling of a record's path, used for the database, the package's list and the look-ups,
// so that they match.
std::string PathOf(int record) {
    return fmt::format("/assetbundle/android/models/{}.ferro3d", record);
}

/// Gives the service an installation with that many files, recorded in the package's list and in the database alike.
void Install(const ClientFolders& folders, int records) {
    sqlite3* db = nullptr;
    OpenTestDatabase(db, "pack/rawpack/update_res.bvdb");
    // One transaction for all rows; otherwise SQLite would commit each insert separately, which is
    // very slow for 100,000 of them.
    SQLTools::ExecuteQueryNoResult(db, "BEGIN");
    Json::Members list;
    for (int i = 0; i < records; ++i) {
        const std::string path = PathOf(i);
        // The database has version 7 and the package's list version 5, and the look-ups expect
        // READ_PERSISTENTDATA for every record.
        SQLTools::ExecuteChange(db, "INSERT INTO update_file_info(path,version,md5) VALUES(?,7,hex(randomblob(16)))",
                                {path});
        list.emplace_back(path, Json::Members{{"version", 5}});
        // A record of a file that is gone is dropped when the service starts.
        folders.writable.Write(path.substr(1), "");
    }
    SQLTools::ExecuteQueryNoResult(db, "COMMIT");
    SQLTools::CloseDB(db);
    folders.package.Write("pack/rawpack/local_res.json", Json(std::move(list)).ToText());
}

/// With 100,000 records against 1,000; the ratio should stay below 2.
void LocateAmongManyRecords(benchmark::State& state) {
    constexpr int kLookUps = 20'000;
    ResService& service = ResService::GetInstance();
    const auto secondsAmong = [&](int records) {
        const ClientFolders folders;
        Install(folders, records);
        service.Reset();
        std::vector<double> times;
        for (int round = 0; round < 7; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kLookUps; ++i) {
                // 7919 shares no factor with either record count, so the stride jumps about
                // without repeating early: among 1,000 records it visits 0, 919, 838 and so on,
                // and each record 20 times. The largest product, about 158 million, fits an int.
                const auto status = service.GetLocalResourceStatus(PathOf(i * 7919 % records));
                if (status != LocalResourceStatus::READ_PERSISTENTDATA) state.SkipWithError("a record was not found");
            }
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        // Closes the databases while their folders still exist; the folders go when this lambda
        // returns.
        service.CloseAllDB();
        // The fastest of seven rounds is the one least disturbed by other work. The result is
        // seconds for one look-up.
        return std::ranges::min(times) / kLookUps;
    };
    for (auto _ : state) {
        // The package's list is read once in a process, so the larger one serves both.
        const double many = secondsAmong(100'000);
        const double few = secondsAmong(1'000);
        state.counters["ours_us"] = many * 1e6;
        state.counters["baseline_us"] = few * 1e6;
        state.counters["ratio"] = many / few;
    }
}
// The iteration's own time includes writing both installations, so the cost of a look-up is found
// in the counters.
BENCHMARK(LocateAmongManyRecords)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ferro
