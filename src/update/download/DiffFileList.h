#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Json.h"
#include "update/download/DownResInfo.h"

namespace ferro {

/// The files to download: part of the server's reply, and the content of a checkpoint.
struct DiffFileList {
    struct Entry {
        std::string path;
        DataInfo info;
    };

    /// In the server's order; each path is normalised and stands here once.
    std::vector<Entry> list;
    /// In bytes.
    int64_t size = 0;
    FileType file_type = FileType::NormalFile;

    /// Throws DataError.
    static DiffFileList FromJson(const Json& json);
    Json ToJson() const;

    std::vector<std::string> GetPaths() const;
    bool Contains(std::string_view path) const;
    /// Also adds to `size`.
    void Add(std::string path, DataInfo info);
};

/// Servers write numbers as numbers or as text. Throws DataError for anything else, and for a size below zero.
int32_t ReadServerInt(const Json& value);
int64_t ReadServerSize(const Json& value);

}  // namespace ferro
