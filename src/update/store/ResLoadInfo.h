#pragma once

#include <optional>
#include <string>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// Where the current copy of a resource lives.
enum class LocalResourceStatus {
    READ_SHIPPEDASSETS = 0,          ///< In the read-only package.
    READ_PERSISTENTDATA = 1,         ///< A file in the writable area.
    READ_DATABASE_FROM_NET = 2,      ///< A blob in the downloaded data database.
    READ_DATABASE_FROM_PACKAGE = 3,  ///< A blob in the package's data database.
    RESOURCE_NOT_FOUND = 4,
};

/// A loader's way to one resource, from ResService::GetResLoadInfo. The place is decided when this is made; the
/// file path and the bytes are fetched when first asked for, and then kept. Main thread only.
class ResLoadInfo {
public:
    const std::string& GetName() const { return m_name; }
    LocalResourceStatus GetStatus() const { return m_status; }

    bool Exist() const { return m_status != LocalResourceStatus::RESOURCE_NOT_FOUND; }
    /// Whether the resource is a file that can be opened directly; otherwise GetData is the only way to it.
    bool CanLoadWithPath() const;
    /// Empty, with an error logged, unless CanLoadWithPath.
    const std::string& GetPathForLoadfromfile();
    /// Null when the resource cannot be read. The bytes belong to this object; a caller may change or move them.
    Bytes* GetData();

    std::string ToString() const;

private:
    friend class ResService;

    ResLoadInfo(std::string name, LocalResourceStatus status) : m_name(std::move(name)), m_status(status) {}

    std::string m_name;
    LocalResourceStatus m_status;
    std::string m_path_for_loadfromfile;
    std::optional<Bytes> m_data;
};

}  // namespace ferro
