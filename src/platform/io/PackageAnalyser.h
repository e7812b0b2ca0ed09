#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/base/Bytes.h"
#include "platform/engine/base/Text.h"

namespace ferro {

class ZipArchive;

/// Reads files out of script packages: ZIP files whose entries may be encrypted with a seed as their password.
/// Of two packages that hold a path, the one parsed later answers. Failures are logged, never with the seed.
class PackageAnalyser {
public:
    /// The seed of the packages parsed from now on. Until then it is the setting "keys.script_seed".
    void SetEncryptSeed(std::string seed) { mSeed = std::move(seed); }

    /// False, adding nothing, for a file that is no package or was encrypted with another seed.
    bool ParsePackageFile(const std::string& path);
    /// The same for a package in memory; `name` is for the log.
    bool ParsePackageBuffer(std::string_view name, Bytes content);
    void ClearLuaPak() { mFiles.clear(); }

    bool IsFileExist(std::string_view path) const { return mFiles.contains(path); }
    /// None for an unknown path or a damaged entry.
    std::optional<Bytes> GetFileBuff(std::string_view path) const;

private:
    struct Location {
        std::shared_ptr<const ZipArchive> package;
        size_t index = 0;
    };

    template <class Open>
    bool Parse(std::string_view name, const Open& open);

    std::optional<std::string> mSeed;
    TextMap<Location> mFiles;
};

}  // namespace ferro
