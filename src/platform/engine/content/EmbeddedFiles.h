#pragma once

#include <span>
#include <string_view>

#include "platform/engine/base/Bytes.h"

namespace ferro {

struct EmbeddedFile {
    std::string_view path;  ///< Below resources/.
    ByteView content;
};

/// Every file under resources/, sorted by path. cmake/Embed.cmake writes the definition.
std::span<const EmbeddedFile> EmbeddedFiles();

}  // namespace ferro
