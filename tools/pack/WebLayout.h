#pragma once

#include <map>
#include <string>

#include "platform/engine/base/Bytes.h"

namespace ferro {

struct VersionedFile {
    Bytes content;
    /// In which it last changed.
    int version = 0;
};

/// The files of a game as the browser variant needs them (docs/variants.md). Paths start with "/".
struct WebLayout {
    /// For the web server: the files under their versioned names, and the version file.
    std::map<std::string, Bytes> served;
    /// To be shipped with the client.
    std::map<std::string, Bytes> builtIn;

    /// Folders that are named after the phone's platform are renamed to `platform`.
    static WebLayout Of(const std::map<std::string, VersionedFile>& files, const std::string& platform);
};

}  // namespace ferro
