#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// By resource path, which starts with "/".
using Outputs = std::map<std::string, Bytes>;

/// Writes a run's files into the folder and takes away those that an earlier run of the same `kind` (a platform, and
/// whether for a package or an update server) wrote and this one does not. The folder's record, a hidden file, says
/// what each kind's runs wrote; a file it does not
/// name, or names through a link or outside the folder, is never removed, nor a folder that still holds anything.
/// Throws DataError for a record that cannot be read, before anything is written, and std::system_error.
void WriteOutputs(const Outputs& outputs, const std::filesystem::path& folder, const std::string& kind);

}  // namespace ferro
