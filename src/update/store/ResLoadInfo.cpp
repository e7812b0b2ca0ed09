/*
 * Fetches a resource's path or bytes from the place its status names, and keeps them for later
 * calls. ResService does the work, except that shipped assets are read by Ferro3DHelper while
 * OpenOBB is set.
 */
#include "update/store/ResLoadInfo.h"

#include <array>

#include "core/BLog.h"
#include "core/CommonConst.h"
#include "shell/device/Ferro3DHelper.h"
#include "update/ResService.h"

namespace ferro {

using enum LocalResourceStatus;

bool ResLoadInfo::CanLoadWithPath() const {
    // OpenOBB rules out a path for READ_PERSISTENTDATA too, so GetData must serve both kinds of
    // file then.
    return (m_status == READ_SHIPPEDASSETS || m_status == READ_PERSISTENTDATA) && !CommonConst::OpenOBB;
}

const std::string& ResLoadInfo::GetPathForLoadfromfile() {
    if (!Exist()) {
        BLog::LogError("ResLoadInfo.GetPathForLoadfromfile  error  res not exist!\tres[{0}]", m_name);
    } else if (!CanLoadWithPath()) {
        BLog::LogError(
            "ResLoadInfo.GetPathForLoadfromfile  error  res is in database, cannot load with path!\tres[{0}]", m_name);
    } else if (m_path_for_loadfromfile.empty()) {
        m_path_for_loadfromfile = ResService::GetInstance().GetFilePathWithVersionForLoadFromFile(m_name, m_status);
    }
    return m_path_for_loadfromfile;
}

Bytes* ResLoadInfo::GetData() {
    if (!Exist()) {
        BLog::LogError("ResLoadInfo.GetData  error  res not exist!\tres[{0}]", m_name);
    } else if (!m_data) {
        m_data = CommonConst::OpenOBB && m_status == READ_SHIPPEDASSETS
                     ? Ferro3DHelper::readObbBytesFromAssets4K(m_name)
                     : ResService::GetInstance().ReadFileWithVersion(m_name, m_status);
    }
    // A caller that moves the bytes out leaves m_data set, so the next call returns what remains
    // and reads nothing again.
    return m_data ? &*m_data : nullptr;
}

std::string ResLoadInfo::ToString() const {
    // Indexed by the status number, so the order must follow LocalResourceStatus: 2 gives
    // READ_DATABASE_FROM_NET.
    constexpr std::array kNames = {"READ_SHIPPEDASSETS", "READ_PERSISTENTDATA", "READ_DATABASE_FROM_NET",
                                   "READ_DATABASE_FROM_PACKAGE", "RESOURCE_NOT_FOUND"};
    return fmt::format("\nres_name:{0},\nres_status:{1}", m_name, kNames.at(static_cast<size_t>(m_status)));
}

}  // namespace ferro
