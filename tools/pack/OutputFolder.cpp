#include "OutputFolder.h"

#include <fmt/format.h>

#include <set>

#include "platform/engine/base/Files.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

// Hidden, so that packing this folder again does not take it in.
constexpr const char* kRecordName = ".ferro-pack.json";

using Record = std::map<std::string, std::set<std::string>>;

Record ReadRecord(const fs::path& file) {
    Record record;
    const std::optional<Bytes> content = ReadFile(file);
    if (!content) return record;
    try {
        const Json written = Json::Parse(AsText(*content));
        for (const auto& [kind, paths] : written.AsObject()) {
            for (const Json& path : paths.AsArray()) record[kind].insert(path.AsString());
        }
    } catch (const DataError& failure) {
        throw DataError(fmt::format("{}: {}", file.string(), failure.what()));
    }
    return record;
}

void WriteRecord(const Record& record, const fs::path& file) {
    Json::Members members;
    for (const auto& [kind, paths] : record) {
        members.emplace_back(kind, Json::Array(paths.begin(), paths.end()));
    }
    ReplaceFile(file, ToBytes(Json(std::move(members)).ToText(1)));
}

/// The parts of a path that a run may have written: a regular file below the folder, reached through no link.
std::optional<std::vector<std::string_view>> OwnFile(const fs::path& folder, std::string_view path) {
    if (!path.starts_with('/')) return std::nullopt;
    const std::vector<std::string_view> parts = Split(path.substr(1), '/');
    fs::path file = folder;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty() || parts[i] == "." || parts[i] == "..") return std::nullopt;
        file /= parts[i];
        std::error_code failure;
        const fs::file_status status = fs::symlink_status(file, failure);
        if (i + 1 < parts.size() ? !fs::is_directory(status) : !fs::is_regular_file(status)) return std::nullopt;
    }
    return parts;
}

/// Removes the file and then each folder on its way that it leaves empty, the output folder aside.
void Remove(const fs::path& folder, const std::vector<std::string_view>& parts) {
    std::vector<fs::path> way{folder};
    for (const std::string_view part : parts) way.push_back(way.back() / part);
    fs::remove(way.back());
    for (size_t i = way.size() - 2; i > 0 && fs::is_empty(way[i]); --i) fs::remove(way[i]);
}

}  // namespace

void WriteOutputs(const Outputs& outputs, const fs::path& folder, const std::string& kind) {
    const fs::path recordFile = folder / kRecordName;
    Record record = ReadRecord(recordFile);
    const std::set<std::string> earlier = std::exchange(record[kind], {});
    const auto isStale = [&](const std::string& path) {
        return !outputs.contains(path) &&
               std::ranges::none_of(record, [&](const auto& other) { return other.second.contains(path); });
    };
    std::set<std::string> stale;
    std::ranges::copy_if(earlier, std::inserter(stale, stale.end()), isStale);

    // Until the run is over the record names both, so that a run cut short leaves nothing behind unnamed.
    std::set<std::string>& written = record[kind];
    for (const auto& [path, content] : outputs) written.insert(path);
    written.insert(stale.begin(), stale.end());
    WriteRecord(record, recordFile);

    for (const std::string& path : stale) {
        if (const auto parts = OwnFile(folder, path)) Remove(folder, *parts);
        written.erase(path);
    }
    for (const auto& [path, content] : outputs) ReplaceFile(folder / path.substr(1), content);
    WriteRecord(record, recordFile);
}

}  // namespace ferro
