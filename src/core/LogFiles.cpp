/*
 * Writes a run's log as numbered files and keeps those of the run before under other names. Begin
 * reads "log.in" to learn what the last run wrote, renames those files to "last_log_0.log" and so
 * on, and then writes this run's name into "log.in". Append needs the folder that Begin stores,
 * and opens a file only when there is a line to write.
 */
#include "core/LogFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/engine/base/Files.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kEnding = ".log";

/// The names in "log.in", up to the first empty line.
std::vector<std::string> ListedNames(std::string_view index) {
    if (index.starts_with(kByteOrderMark)) index.remove_prefix(kByteOrderMark.size());
    std::vector<std::string> names;
    for (const std::string_view line : Split(index, '\n')) {
        if (Trim(line).empty()) break;
        names.emplace_back(Trim(line));
    }
    return names;
}

std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) names.insert(entry.path().filename());
    }
    return names;
}

// Compares without the ending and accepts the name anywhere in the file's: "game.log" in the list
// also covers "game_1.log", as "game_1" contains "game".
bool BelongsTo(std::string_view file, std::string_view listedName) {
    if (listedName.ends_with(kEnding)) listedName.remove_suffix(kEnding.size());
    return file.ends_with(kEnding) && file.substr(0, file.size() - kEnding.size()).find(listedName) != file.npos;
}

void MoveAside(const fs::path& folder, const std::vector<std::string>& listed) {
    // FileNames collects the names first, so the folder does not change under its iterator.
    // Removing the older files leaves the numbers below free.
    for (const std::string& file : FileNames(folder)) {
        if (file.find("last_log") != file.npos) fs::remove(folder / file);
    }
    const std::set<std::string> files = FileNames(folder);
    if (!files.contains(listed.front())) return;

    int number = 0;
    for (const std::string& file : files) {
        if (std::ranges::any_of(listed, [&](const std::string& name) { return BelongsTo(file, name); })) {
            // The set is sorted as text: "game.log", "game_1.log", "game_10.log" and "game_2.log"
            // get 0, 1, 2 and 3.
            fs::rename(folder / file, folder / fmt::format("last_log_{}.log", number++));
        }
    }
}

}  // namespace

std::optional<std::string> LogFiles::Begin(std::string folder) {
    *this = LogFiles(mName);
    mFolder = std::move(folder);
    if (mFolder.empty()) return std::nullopt;

    const fs::path indexFile = fs::path(mFolder) / "log.in";
    const std::optional<Bytes> index = ReadFile(indexFile);
    const std::vector<std::string> listed = ListedNames(index ? AsText(*index) : "");
    std::optional<std::string> failure;
    try {
        if (!listed.empty()) MoveAside(mFolder, listed);
    } catch (const std::system_error& error) {
        failure = error.what();
    }
    try {
        // Written even when the move failed, or the next run would still look for the older name.
        // The first failure is the one returned.
        ReplaceFile(indexFile, AsBytes(fmt::format("{}{}{}", index ? kByteOrderMark : "", mName, kEnding)));
    } catch (const std::system_error& error) {
        failure = failure.value_or(error.what());
    }
    return failure;
}

void LogFiles::Append(std::string_view line, int linesPerFile) {
    if (mFolder.empty()) return;
    // Checked before writing: with a limit of 2, the third line closes "game.log" and opens
    // "game_1.log".
    if (mLineCount >= linesPerFile) {
        mStream.close();
        mLineCount = 0;
        ++mFileIndex;
    }
    if (!mStream.is_open()) {
        const std::string number = mFileIndex == 0 ? "" : fmt::format("_{}", mFileIndex);
        mCurrentFile = fmt::format("{}/{}{}{}", mFolder, mName, number, kEnding);
        mStream.open(mCurrentFile, std::ios::app | std::ios::binary);
        if (!mStream.is_open()) return;
    }
    ++mLineCount;
    // A disk that was full may have room again.
    mStream.clear();
    mStream << line << std::endl;
}

}  // namespace ferro
