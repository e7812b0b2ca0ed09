// The resource service's lists: the package's resources, the server's, and those still to be fetched.

#include <algorithm>

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/FileHelperEx.h"
#include "core/JsonHelper.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Numbers.h"
#include "update/ResService.h"
#include "update/download/DiffFileList.h"

namespace ferro {
namespace {

using ResList = TextMap<ResService::ResInfo>;

// Turns JSON texts into three lists, the shipped resources, the server's and the paths still to
// fetch, and answers version questions from them. The loaders parse first and hold mStoreLock
// exclusively only to move the shipped or the remote map in, while FindRemote copies an entry out
// under a shared lock. CheckIsNeedUpdate compares the remote version with the local one, so the
// remote list has to be loaded before it can ask for a download.
constexpr std::string_view kPackageList = "pack/rawpack/local_res.json";

/// None for a missing or empty file, and for a malformed one, which is logged.
template <class Convert>
auto ParseList(std::string_view name, const std::string& text, Convert convert)
    -> std::optional<decltype(convert(Json()))> {
    if (Trim(text).empty()) return std::nullopt;
    try {
        // The conversion runs inside the try as well, so the DataError that ToPaths throws for a
        // non-array also ends as none.
        return convert(JsonHelper::ToObject(text));
    } catch (const DataError& failure) {
        BLog::LogError("The list {0} is malformed: {1}", name, failure.what());
        return std::nullopt;
    }
}

ResList ToResList(const Json& json) {
    ResList list;
    list.reserve(json.AsObject().size());
    for (const auto& [path, entry] : json.AsObject()) {
        // The right side is evaluated before list[path] inserts, so place counts from 0: the third
        // entry gets 2. ReloadRemainFileJson sorts by it to restore the order in which the entries
        // were read.
        list[path] = {.size = ReadServerInt(entry["size"]),
                      .version = ReadServerInt(entry["version"]),
                      .md5 = entry["md5"].AsString(""),
                      .place = list.size()};
    }
    return list;
}

std::vector<std::string> ToPaths(const Json& json) {
    if (!json.IsArray()) throw DataError("an array of paths is expected");
    std::vector<std::string> paths;
    for (const Json& path : json.AsArray()) paths.push_back(path.AsString(""));
    return paths;
}

/// The version that a shipped file whose listed version is below 0 counts as: any download replaces it.
constexpr int kOldestVersion = 1;

/// A version below 0 would rank the file below one that was never downloaded, though the package holds it.
void RefuseNegativeVersions(ResList& list) {
    for (auto& [path, info] : list) {
        if (info.version >= 0) continue;
        BLog::LogError(
            "The list {0} gives {1} the version {2}, which is below 0; the package's copy counts as version {3}",
            kPackageList, path, info.version, kOldestVersion);
        info.version = kOldestVersion;
    }
}

}  // namespace

std::string ResService::GetRemoteListPath() {
    return fmt::format("/version/remote/{}_remote_file.json", Paths::GetResPlatform());
}

std::string ResService::GetRemainListPath() {
    return fmt::format("/version/remote/{}_remain_file.json", Paths::GetResPlatform());
}

void ResService::InitLocalVersionJson() {
    // A list that failed to load is still empty, so a later call tries again.
    if (!local_res_list.empty()) return;
    auto list = ParseList(kPackageList, FileHelperEx::ReadAllTextInShippedAsset(kPackageList), ToResList);
    if (list) RefuseNegativeVersions(*list);
    const std::unique_lock lock(mStoreLock);
    if (list) local_res_list = std::move(*list);
}

bool ResService::ReloadRemoteVersionJson() {
    const std::string path = GetRemoteListPath();
    auto list = ParseList(path, FileHelperEx::ReadAllText(path), ToResList);
    {
        const std::unique_lock lock(mStoreLock);
        // A failed read does not keep the old entries: the list becomes empty and the method
        // returns false.
        remote_res_list = std::move(list).value_or(ResList());
    }
    BLog::Log("reload remote version json finish: {0}", remote_res_list.size());
    return !remote_res_list.empty();
}

bool ResService::ReloadRemainFileJson() {
    bool wasRead = false;
    if (ignoreRemainJson) {
        if (remote_res_list.empty()) {
            BLog::LogWarning("ReloadRemainFileJson   loading remain.json from remote.json,but remote.json is empty.");
            ReloadRemoteVersionJson();
        }
        remainFileList.clear();
        for (const auto& [path, info] : remote_res_list) remainFileList.push_back(path);
        std::ranges::sort(remainFileList, {},
                          [this](const std::string& path) { return remote_res_list.at(path).place; });
        wasRead = !remainFileList.empty();
    } else {
        const std::string path = GetRemainListPath();
        auto list = ParseList(path, FileHelperEx::ReadAllText(path), ToPaths);
        // An empty array counts as read, meaning that nothing is left to fetch, whereas in the
        // branch above an empty result counts as not read.
        wasRead = list.has_value();
        remainFileList = std::move(list).value_or(std::vector<std::string>());
    }
    BLog::Log("ResService.ReloadRemainFileJson\tremainFileList.Length[{0}]", remainFileList.size());
    return wasRead;
}

std::vector<std::string> ResService::ReadResPriorityList() {
    try {
        const std::string path = fmt::format("/misc/{0}/res_priority.json", Paths::GetResPlatform());
        auto paths = ToPaths(JsonHelper::ToObject(FileHelperEx::ReadAllText(path)));
        BLog::Log("===>> read res_priority.json complete");
        return paths;
    } catch (const DataError& failure) {
        BLog::Log("===>> run into catch with error: {0}", failure.what());
        return {};
    }
}

void ResService::ClearList() {
    if (!ClientInfo::IsFullPackage()) return;
    BLog::Log("ResService clear  local res md5 and remote_res_list");
    const std::unique_lock lock(mStoreLock);
    // Swapping with a temporary gives up the string's buffer, which clear() would normally keep;
    // sizes and versions stay.
    for (auto& [path, info] : local_res_list) std::string().swap(info.md5);
    remote_res_list = {};
}

// Returns a copy, since a reload may replace the map once the lock is released. The path is looked
// up as given, so callers have to normalize it first.
std::optional<ResService::ResInfo> ResService::FindRemote(std::string_view path) const {
    const std::shared_lock lock(mStoreLock);
    const auto found = remote_res_list.find(path);
    if (found == remote_res_list.end()) return std::nullopt;
    return found->second;
}

int ResService::GetRemoteResVersion(std::string_view path) const {
    if (const auto remote = FindRemote(path)) return remote->version;
    BLog::LogWarning("GetRemoteResVersion error {0} not exist in remote_res_list  resLevel:{1}", path, GetLocalLevel());
    // Zero doubles as the mark for an unlisted path, and CheckIsNeedUpdate takes it as nothing to
    // fetch.
    return 0;
}

std::string ResService::GetRemoteResMd5(std::string_view path) const {
    return FindRemote(path).value_or(ResInfo()).md5;
}

int ResService::GetRemoteResSize(std::string_view path) const {
    return FindRemote(path).value_or(ResInfo()).size;
}

int ResService::GetLocalResVersion(std::string_view path) const {
    const auto [info, net, shipped] = GetVersions(path);
    // The first source that is not 0 wins, in this order: 0, 0 and 2 give 2. Three zeros give 0,
    // which is below any positive remote version.
    return info != 0 ? info : net != 0 ? net : shipped;
}

bool ResService::CheckIsNeedUpdate(std::string_view file) const {
    // The web check comes first, so that runtime neither looks up a version nor logs a missing
    // one.
    return !WebGL_Confing::IsWebglRuntime && CheckIsNeedUpdate(file, GetRemoteResVersion(Paths::NormalizePath(file)));
}

bool ResService::CheckIsNeedUpdate(std::string_view file, int remoteVersion) const {
    if (remoteVersion == 0) {
        BLog::Log("[KeyPath]CheckIsNeedUpdate remote version not exist   {0} ", file);
        return false;
    }
    // Equal versions need nothing: local 4 against remote 5 is true, 5 against 5 is false.
    return GetLocalResVersion(Paths::NormalizePath(file)) < remoteVersion;
}

int ResService::BatchEnsureFileList(const std::vector<std::string>& files, std::vector<std::string>& output) const {
    BLog::Log("[KeyPath] BatchEnsureFileList input_filelist_count[{0}]", files.size());
    // Summed as a double, because many int sizes added together could overflow an int.
    double sum = 0;
    for (const std::string& file : files) {
        if (!CheckIsNeedUpdate(file)) continue;
        // emplace_back returns the stored, normalized path, which is the form the size lookup
        // needs. Earlier entries of output are kept but not counted in the size.
        sum += GetRemoteResSize(output.emplace_back(Paths::NormalizePath(file)));
    }
    const int size = ToInteger(sum);
    BLog::Log("[KeyPath] BatchEnsureFileList output_filelist_count[{0}]  download_size[{1}]", output.size(), size);
    return size;
}

}  // namespace ferro
