#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/engine/content/ZipArchive.h"

// All of these throw DataError, naming the file.
namespace ferro {

Bytes ReadSource(const std::filesystem::path& file);

/// What a folder holds, sorted by name, hidden files aside.
std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder);

/// The first link below the folder, followed as packing follows links, that leads into `output` (a full path through
/// no link) or to a folder that holds it. Refuses a link that leads back to a folder that holds it.
std::optional<std::filesystem::path> FindLinkReaching(const std::filesystem::path& folder,
                                                      const std::filesystem::path& output);

/// Every file below the folder, named relative to it and sorted.
std::vector<ZipFile> ReadTree(const std::filesystem::path& folder);

/// Makes the bundle of these files, which come from `folder`, after each has passed its importer's checks.
Bytes PackBundle(const std::string& name, const std::filesystem::path& folder, std::vector<ZipFile> files);

/// Refuses a shader library's folder that holds no shader.
void CheckHoldsShaders(const std::filesystem::path& folder);

/// The shaders below the folder with the map from their names to their files; without a folder, the program's own.
Bytes PackShaderLibrary(const std::string& name, const std::filesystem::path& folder);

}  // namespace ferro
