#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ferro {

struct PackOptions {
    std::filesystem::path source;
    std::filesystem::path output;
    std::string platform = "android";
    /// When set, its shaders become the shader library's bundle. Otherwise a package whose source has no such bundle
    /// gets the program's own shaders.
    std::filesystem::path shaders;
    /// When set, its content is the password of the script packages.
    std::filesystem::path seedFile;
    /// Write the lists of an update server instead of those of a package.
    bool server = false;
    /// When set, the output is laid out for the browser variant's web server, and its built-in resources go here.
    std::filesystem::path webBuiltIn;
    /// Further content folders, packed already or not. Their files take the place of earlier ones.
    std::vector<std::filesystem::path> overlays;
    /// An earlier resource list. Files that have not changed since keep their version, so no client fetches them.
    std::filesystem::path baseList;
};

/// Turns a content folder into what the client reads. Throws DataError with the file and the reason; nothing has been
/// written then. A package or a server's folder holds what the source gives and what ferro-pack has not written;
/// see WriteOutputs.
void Pack(const PackOptions& options);

}  // namespace ferro
