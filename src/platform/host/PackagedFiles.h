#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// A read-only folder that was installed with the game. Paths are relative to it, with or without a leading "/";
/// one that leads out of the folder names nothing. From any thread.
class PackagedFiles {
public:
    /// The folder of the files that are built into a browser or mini-game client. Set before the game starts.
    static inline std::string builtInFolder;

    static PackagedFiles BuiltIn() { return PackagedFiles(builtInFolder); }

    explicit PackagedFiles(std::string root) : mRoot(std::move(root)) {}

    std::optional<Bytes> Read(std::string_view path) const;
    /// The names of the files directly in `folder` that end in `extension`, sorted.
    std::vector<std::string> List(std::string_view folder, std::string_view extension) const;
    /// Copies a file into the writable area; `destination` is a full path inside it, or relative to it.
    /// True when the copy is there afterwards.
    bool Export(std::string_view source, std::string_view destination, bool overwrite) const;

private:
    std::string mRoot;
};

}  // namespace ferro
