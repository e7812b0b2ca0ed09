#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/PackageAnalyser.h"

namespace ferro {

/// A base of `Util`.
struct ScriptPaths {
    /// A module's path inside the script packages; empty when none of them holds it.
    static std::string LuaPath(std::string_view module);
};

/// Opens the script packages, the shipped ones and then the downloaded ones, and serves their modules to the script
/// host. Main thread only.
class LuaLoader {
public:
    /// How the loader reaches the layers above it. One that is not filled finds nothing.
    struct Hooks {
        /// The names of the files in a folder of the application's package.
        std::function<std::vector<std::string>(const std::string& folder)> getPakFiles;
        /// Copies a packaged file to a path in the writable area.
        std::function<bool(const std::string& source, const std::string& destination, bool overwrite)>
            exportResourceFile;
        /// The file that holds a resource's current version.
        std::function<std::string(const std::string& path)> getFilePathWithVersion;
    };

    static LuaLoader& GetInstance();
    static Hooks& GetHooks();

    /// Lists the shipped packages, takes the seed from the key file, or the default one where there is none, and
    /// becomes the script host's source of modules. What an earlier call found is dropped, parsed packages too.
    void Init();
    /// Drops what is open and parses the packages again. No module is found before the first call.
    bool ReloadPak();
    /// Stops, with an error, at the first package that cannot be parsed.
    bool LoadPak();
    void Start();

    bool IsFileExist(std::string_view path) const;
    /// None, with an error, when the file cannot be read.
    std::optional<Bytes> GetFileBuff(std::string_view path) const;

    /// Copies one packaged file to the writable area, unless it is there. Without a path, copies every listed package
    /// to "scriptspak_source". False when a copy failed.
    bool ExportLuaPak(std::string_view path = {}) const;
    /// Where a shipped package is copied to: the same path under "scriptspak_source".
    static std::string ExportedPath(std::string_view path);

private:
    void ListDownloadedPackages();
    /// A shipped package whose copy cannot be read is copied again, or else read where it was shipped.
    bool ParsePackage(const std::string& path);
    bool ParsePackageFile(const std::string& file);
    bool ExportShippedPackage(const std::string& source) const;

    PackageAnalyser mPackageAnalyserInstance;
    /// File names, in the order of parsing. None is ever removed.
    std::vector<std::string> pak_files;
    bool bInitFlag = false;
};

}  // namespace ferro
