/*
 * Converts the download list between JSON and memory. FromJson passes numbers through the checked
 * readers, which throw on a value out of range, then settles each path and keeps its first
 * appearance. ToJson writes the same keys, so FromJson can read back what it wrote. Add and
 * Contains take a path as it is given, so callers must pass it already settled.
 */
#include "update/download/DiffFileList.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "core/Paths.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

/// Far beyond any device, yet small enough for sums of sizes not to overflow.
constexpr int64_t kLargestSize = int64_t{1} << 42;

int64_t ReadNumber(const Json& value) {
    if (!value.IsString()) return value.AsInt64(0);
    if (const auto number = ParseInt64(value.AsString())) return *number;
    throw DataError("not a whole number: " + value.AsString());
}

/// One pass leaves a "//" of a "///", and every later step would then know the file by another name.
std::string SettledPath(std::string_view path) {
    std::string settled = Paths::NormalizePath(path);
    while (settled.find("//") != std::string::npos) settled = Paths::NormalizePath(settled);
    return settled;
}

}  // namespace

int32_t ReadServerInt(const Json& value) {
    const int64_t number = ReadNumber(value);
    // The check goes before the cast, which would wrap silently: 4294967297 would become 1.
    if (!std::in_range<int32_t>(number)) throw DataError("number out of range: " + value.ToText());
    return static_cast<int32_t>(number);
}

int64_t ReadServerSize(const Json& value) {
    const int64_t size = ReadNumber(value);
    // The limit itself still passes: 4398046511104 is accepted, one more throws.
    if (size < 0 || size > kLargestSize) throw DataError("not a file size: " + value.ToText());
    return size;
}

DiffFileList DiffFileList::FromJson(const Json& json) {
    DiffFileList result;
    result.size = ReadServerSize(json["size"]);
    // Any number other than 1 means ordinary files.
    result.file_type = ReadServerInt(json["file_type"]) == 1 ? FileType::ZipFile : FileType::NormalFile;

    // Many servers cannot tell an empty map from an empty array.
    const Json& files = json["list"];
    // The size and type read above are kept.
    if (files.IsArray() && files.AsArray().empty()) return result;

    std::unordered_set<std::string> seen;
    for (const auto& [name, entry] : files.AsObject()) {
        if (!entry.IsObject()) throw DataError("no description for " + name);
        std::string path = SettledPath(name);
        // Two names that settle to one path count once, and the first wins. The total stays the
        // server's own figure and is not lowered for the one left out. The set holds a copy, so
        // the path can still be moved into the list.
        if (!seen.insert(path).second) continue;
        result.list.push_back({std::move(path),
                               {.priority = ReadServerInt(entry["priority"]),
                                .md5 = entry["md5"].AsString(""),
                                .version = ReadServerInt(entry["version"]),
                                .size = ReadServerSize(entry["size"])}});
    }
    return result;
}

Json DiffFileList::ToJson() const {
    Json::Members files;
    for (const auto& [path, info] : list) {
        files.emplace_back(
            path, Json::Members{
                      {"priority", info.priority}, {"md5", info.md5}, {"version", info.version}, {"size", info.size}});
    }
    // The type goes out as the number of its enum value, 1 for packs, which is what FromJson
    // compares with.
    return Json::Members{{"list", std::move(files)}, {"size", size}, {"file_type", static_cast<int>(file_type)}};
}

std::vector<std::string> DiffFileList::GetPaths() const {
    std::vector<std::string> paths;
    for (const Entry& entry : list) paths.push_back(entry.path);
    return paths;
}

// Compares exact text, entry by entry, so the cost grows with the list.
bool DiffFileList::Contains(std::string_view path) const {
    return std::ranges::find(list, path, &Entry::path) != list.end();
}

// Does not look for the path first: adding one twice would list it twice and count its size twice.
void DiffFileList::Add(std::string path, DataInfo info) {
    size += info.size;
    list.push_back({std::move(path), std::move(info)});
}

}  // namespace ferro
