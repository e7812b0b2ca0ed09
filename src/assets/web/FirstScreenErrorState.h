#pragma once

namespace ferro {

/// What has gone wrong during the boot, for the progress screen to show.
enum class FirstScreenErrorState {
    DownLoadRemoteFileError = 0,
    ParseRemoteFileError = 1,
    ReadPlatformError = 2,
    ReadEngineConfigError = 3,
    DownLoadLuaPakError = 4,
    LoadResourceLuaPakError = 5,
    CheckLuaMD5Error = 6,
    LuaProgressError = 7,
};

}  // namespace ferro
