#pragma once

#include <string>

#include "update/download/DiffFileList.h"

namespace ferro {

/// The JSON section of the configuration server's reply.
struct MobileJsonTable {
    static constexpr int kConfigurationError = 1;
    static constexpr int kDiffListError = 2;

    /// With one of the two errors, nothing else has been read.
    int status = 0;
    FileType zip_mode = FileType::NormalFile;
    DiffFileList diff_file_list;
    /// About the server's list of all files, and its list of those that a small package lacks.
    std::string remote_file_md5;
    int64_t remote_file_size = 0;
    std::string remain_file_md5;
    int64_t remain_file_size = 0;

    bool IsError() const { return status == kConfigurationError || status == kDiffListError; }

    /// Throws DataError.
    static MobileJsonTable FromJson(const Json& json);
};

}  // namespace ferro
