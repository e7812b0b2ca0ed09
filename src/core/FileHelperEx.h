#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// Reads files by their resource path, from the writable area first and else from the package, and writes files along
/// with their folders. Failures are logged. It may be used from any thread.
class FileHelperEx {
public:
    static FileHelperEx& Instance();

    /// A writable copy that is a cipher buffer comes back deciphered. None when neither place has the file.
    static std::optional<Bytes> ReadFileByPath(std::string_view path);
    static std::optional<Bytes> ReadAllBytes(std::string_view path) { return ReadFileByPath(path); }
    /// Empty for a missing file. A byte-order mark stays in the text.
    static std::string ReadAllText(std::string_view path);
    static std::optional<Bytes> ReadAllBytesInShippedAsset(std::string_view path);
    static std::string ReadAllTextInShippedAsset(std::string_view path);
    /// Into the writable area.
    static void WriteAllText(std::string_view path, std::string_view content);

    // Destinations from here on are full paths.

    /// When this fails, an older file stays as it was.
    static bool WriteFile(ByteView buffer, std::string_view destination);
    /// Copies the rest of `stream` through `buffer`, or through one of its own.
    static bool WriteFile(std::istream& stream, std::string_view destination, std::span<uint8_t> buffer = {});
    static bool CreateParentDirectory(std::string_view file);
    /// Copies a packaged file. When there is none, the destination is not touched.
    static bool ExportFile(std::string_view sourcePath, std::string_view destination);
};

}  // namespace ferro
