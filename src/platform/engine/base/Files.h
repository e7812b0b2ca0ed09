#pragma once

#include <filesystem>
#include <optional>

#include "platform/engine/base/Bytes.h"

// Whole files, from any thread.
namespace ferro {

/// None when the path is no regular file or cannot be read.
std::optional<Bytes> ReadFile(const std::filesystem::path& path);

enum class Durability {
    SurvivesCrash,      ///< The process may die at any moment.
    SurvivesPowerLoss,  ///< The content is also synced to the disk first, which is slow.
};

/// Writes beside `path` and renames, so that a reader finds the old content or the new one, never a mixture.
/// Creates missing folders. Throws std::system_error, and then leaves the old file as it was.
void ReplaceFile(const std::filesystem::path& path, ByteView content,
                 Durability durability = Durability::SurvivesCrash);

}  // namespace ferro
