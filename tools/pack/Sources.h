#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "platform/engine/content/ZipArchive.h"

// All of these throw DataError, naming the file.
namespace ferro {

Bytes ReadSource(const std::filesystem::path& file);

/// What a folder holds, sorted by name, hidden files aside.
std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder);

/// A folder by device and inode, which every way to it shares: links, and bind mounts too.
struct FolderId {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FolderId&) const = default;
};

/// None where the path leads to no folder.
std::optional<FolderId> IdOf(const std::filesystem::path& path);

/// The folder, if it is there, and every folder that holds it; `path` is a full path through no link.
std::vector<FolderId> IdsAround(const std::filesystem::path& path);

struct Reaching {
    std::filesystem::path path;
    bool isLink = false;
};

/// Every folder below the path, reached through no link.
std::set<FolderId> IdsInside(const std::filesystem::path& path);

/// The first folder below `folder`, walked as packing walks it, that is the output or holds it (`around`, as IdsAround
/// gives it), or that lies inside the output (`inside`, as IdsInside gives it), whether it is reached through a link
/// or a mount. Refuses a link that leads back to a folder that holds it.
std::optional<Reaching> FindFolderReaching(const std::filesystem::path& folder, const std::vector<FolderId>& around,
                                           const std::set<FolderId>& inside);

/// Every file below the folder, named relative to it and sorted.
std::vector<ZipFile> ReadTree(const std::filesystem::path& folder);

/// Makes the bundle of these files, which come from `folder`, after each has passed its importer's checks.
Bytes PackBundle(const std::string& name, const std::filesystem::path& folder, std::vector<ZipFile> files);

/// Refuses a shader library's folder that holds no shader.
void CheckHoldsShaders(const std::filesystem::path& folder);

/// The shaders below the folder with the map from their names to their files; without a folder, the program's own.
Bytes PackShaderLibrary(const std::string& name, const std::filesystem::path& folder);

}  // namespace ferro
