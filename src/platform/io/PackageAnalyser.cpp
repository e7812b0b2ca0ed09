/*
 * Keeps an index from path to archive and entry number, and reads contents only on request. Both
 * parse methods hand Parse a function that makes the archive from a seed; Parse proves that seed
 * before it indexes anything, so a failure there leaves the index as it was. Index entries share
 * ownership of their archive, which stays alive as long as one path still points to it.
 */
#include "platform/io/PackageAnalyser.h"

#include <algorithm>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Settings.h"
#include "platform/engine/content/ZipArchive.h"

namespace ferro {
namespace {

constexpr std::string_view kDefaultSeed = "ferro-scripts";

/// The directory of a ZIP is never encrypted, so a wrong seed shows only when an entry is read. One is enough:
/// deriving a key for each of thousands of scripts would hold up the start.
void ProveSeed(const ZipArchive& package) {
    const std::vector<ZipArchive::Entry>& entries = package.GetEntries();
    const auto probe = std::ranges::find_if(entries, [](const ZipArchive::Entry& entry) { return entry.size > 0; });
    // The sink drops the data, since only a DataError from the read matters, which Parse turns
    // into false. A package without a non-empty entry passes unproved.
    if (probe != entries.end()) package.Stream(probe - entries.begin(), [](ByteView) {});
}

}  // namespace

template <class Open>
bool PackageAnalyser::Parse(std::string_view name, const Open& open) {
    try {
        const std::string seed = mSeed ? *mSeed : Settings::Get("keys.script_seed").AsString(kDefaultSeed);
        const auto package = std::make_shared<const ZipArchive>(open(seed));
        ProveSeed(*package);
        const std::vector<ZipArchive::Entry>& entries = package->GetEntries();
        for (size_t index = 0; index < entries.size(); ++index) {
            // Assignment replaces a known path, so the later package wins, as does the later of
            // two equal names within one package.
            if (!entries[index].IsFolder()) mFiles[entries[index].name] = {package, index};
        }
        return true;
    } catch (const DataError& failure) {
        EngineLog::Warning("The script package {} cannot be opened: {}", name, failure.what());
        return false;
    }
}

bool PackageAnalyser::ParsePackageFile(const std::string& path) {
    return Parse(path, [&](const std::string& seed) { return ZipArchive::FromFile(path, seed); });
}

bool PackageAnalyser::ParsePackageBuffer(std::string_view name, Bytes content) {
    // This moves the content out, so it can run only once; Parse calls it a single time.
    return Parse(name, [&](const std::string& seed) { return ZipArchive::FromMemory(std::move(content), seed); });
}

std::optional<Bytes> PackageAnalyser::GetFileBuff(std::string_view path) const {
    const auto found = mFiles.find(path);
    if (found == mFiles.end()) return std::nullopt;
    try {
        return found->second.package->Read(found->second.index);
    } catch (const DataError& failure) {
        EngineLog::Warning("The packed script {} cannot be read: {}", path, failure.what());
        return std::nullopt;
    }
}

}  // namespace ferro
