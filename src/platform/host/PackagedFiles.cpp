/*
 * Reads, lists and exports files below a root folder. Both the source and the export's target go
 * through Below, which turns a path into one under its root or into nothing, and the callers treat
 * nothing like a missing file.
 */
#include "platform/host/PackagedFiles.h"

#include <algorithm>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Files.h"

namespace ferro {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> Below(const std::string& root, std::string_view path) {
    // Normalizing first folds inner steps, so "a/../b" stays as "b" while "a/../../b" becomes
    // "../b" and is refused.
    const fs::path relative = fs::path(path).relative_path().lexically_normal();
    if (root.empty() || (!relative.empty() && *relative.begin() == "..")) return std::nullopt;
    return root / relative;
}

}  // namespace

std::optional<Bytes> PackagedFiles::Read(std::string_view path) const {
    const std::optional<fs::path> file = Below(mRoot, path);
    return file ? ReadFile(*file) : std::nullopt;
}

std::vector<std::string> PackagedFiles::List(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> names;
    std::error_code failure;
    // A refused or missing folder only sets `failure`, and the loop then runs over no entries.
    for (const fs::directory_entry& entry : fs::directory_iterator(Below(mRoot, folder).value_or(""), failure)) {
        if (entry.is_regular_file(failure) && entry.path().extension() == extension) {
            names.push_back(entry.path().filename());
        }
    }
    std::ranges::sort(names);
    return names;
}

bool PackagedFiles::Export(std::string_view source, std::string_view destination, bool overwrite) const {
    const std::string& writable = Application::Options.writablePath;
    // With "/w" as the writable area, "/w/a.txt" becomes "/a.txt", which Below puts back under
    // "/w".
    if (destination.starts_with(writable + "/")) destination.remove_prefix(writable.size());
    const std::optional<fs::path> target = Below(writable, destination);
    // A file that is already there counts as success, even if the source is missing.
    if (std::error_code failure; target && !overwrite && fs::is_regular_file(*target, failure)) return true;

    const std::optional<Bytes> content = Read(source);
    if (!target || !content) {
        EngineLog::Warning("Cannot export the packaged file {} to {}", source, destination);
        return false;
    }
    return Guarded("exporting a packaged file", [&] { ReplaceFile(*target, *content); });
}

}  // namespace ferro
