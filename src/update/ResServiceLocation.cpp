// Where the resource service finds a resource, and how it is read from there.

#include <filesystem>

#include "core/BLog.h"
#include "core/FileHelperEx.h"
#include "core/LuaLoader.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "update/ResService.h"

namespace ferro {
namespace {

using enum LocalResourceStatus;

/// The package's script packages are opened from the copies that the first start exports.
std::optional<std::string> ExportedScriptPath(std::string_view path) {
    if (!path.starts_with("/scriptspak")) return std::nullopt;
    return LuaLoader::ExportedPath(path);
}

/// Logs, in the name of `caller`, why a resource has no file.
bool HasFile(std::string_view caller, std::string_view path, LocalResourceStatus status) {
    if (status == READ_PERSISTENTDATA || status == READ_SHIPPEDASSETS) return true;
    if (status == RESOURCE_NOT_FOUND) {
        BLog::Log("[KeyPath]ResService->{0}: Local resource {1} not found", caller, path);
    } else {
        BLog::LogWarning("[KeyPath]ResService->{0}: resource is in database, cannot load with path\tpath[{1}]", caller,
                         path);
    }
    return false;
}

}  // namespace

bool ResService::ReadsOutsideFirst(std::string_view path) const {
    // Which copy serves a file that is not whole is the read location's choice.
    return BResReadOutSide && !IsBeingFetched(Paths::NormalizePath(path));
}

std::optional<std::string> ResService::ExportedScriptPathOfThisPackage(std::string_view path) const {
    // Without the records, a new package cannot be told from the one whose scripts an earlier start exported, and
    // nothing is exported now: the package's own copy serves.
    return HasInfoDatabase() ? ExportedScriptPath(path) : std::nullopt;
}

ResLoadInfo ResService::GetResLoadInfo(std::string_view path) const {
    return {Paths::NormalizePath(path), GetLocalResourceStatus(path)};
}

LocalResourceStatus ResService::GetLocalResourceStatus(std::string_view path) const {
    const std::string name = Paths::NormalizePath(path);
    const auto [info, net, shipped] = GetVersions(name);
    if (BResReadOutSide) {
        std::error_code error;
        // A file that a large download has begun to write is not whole, whichever is read first.
        if (std::filesystem::is_regular_file(Paths::GetWritablePath(name), error) && !IsBeingFetched(name)) {
            return READ_PERSISTENTDATA;
        }
        return net > 0 ? READ_DATABASE_FROM_NET : shipped > 0 ? READ_SHIPPEDASSETS : RESOURCE_NOT_FOUND;
    }
    if (info == 0 && net == 0 && shipped == 0) return RESOURCE_NOT_FOUND;
    if (info >= net && info >= shipped) return READ_PERSISTENTDATA;
    return net >= shipped ? READ_DATABASE_FROM_NET : READ_SHIPPEDASSETS;
}

std::optional<Bytes> ResService::ReadFileWithVersion(std::string_view path) const {
    if (WebGL_Confing::IsWebglRuntime && WebGL_Confing::getFetchedFile) {
        return WebGL_Confing::getFetchedFile(Paths::NormalizePath(path));
    }
    return ReadFileWithVersion(Paths::NormalizePath(path), GetLocalResourceStatus(path));
}

std::optional<Bytes> ResService::ReadFileWithVersion(std::string_view path, LocalResourceStatus status) const {
    switch (ReadsOutsideFirst(path) ? READ_PERSISTENTDATA : status) {
        case READ_PERSISTENTDATA: return FileHelperEx::ReadAllBytes(path);
        case READ_SHIPPEDASSETS: return FileHelperEx::ReadAllBytesInShippedAsset(path);
        case READ_DATABASE_FROM_NET: return GetDataFromNetDB(path);
        case READ_DATABASE_FROM_PACKAGE: break;
        case RESOURCE_NOT_FOUND:
            BLog::Log("[KeyPath]ResService->ReadFileWithVersion: Local resource {0} not found", path);
            break;
    }
    return std::nullopt;
}

std::string ResService::GetFilePathWithVersion(std::string_view path) const {
    return GetFilePathWithVersion(Paths::NormalizePath(path), GetLocalResourceStatus(path));
}

std::string ResService::GetFilePathWithVersion(std::string_view path, LocalResourceStatus status) const {
    if (!HasFile("GetFilePathWithVersion", path, status)) return {};
    if (status == READ_PERSISTENTDATA) return Paths::GetWritablePath(path);
    const auto exported = ExportedScriptPathOfThisPackage(path);
    return exported ? Paths::GetWritablePath(*exported) : Paths::GetReadOnlyPath(path, true);
}

std::string ResService::GetFilePathWithVersionForLoadFromFile(std::string_view path, LocalResourceStatus status) const {
    if (ReadsOutsideFirst(path) || status == READ_PERSISTENTDATA) return Paths::GetReadablePathForLoadFromFile(path);
    if (!HasFile("GetFilePathWithVersionForLoadFromFile", path, status)) return {};
    const auto exported = ExportedScriptPathOfThisPackage(path);
    return exported ? Paths::GetReadablePathForLoadFromFile(*exported) : Paths::GetReadOnlyPathForLoadFromFile(path);
}

}  // namespace ferro
