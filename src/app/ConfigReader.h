#pragma once

namespace ferro {

/// Runs the configuration scripts and hands their values to ClientInfo, CommonConst and the switches of every layer.
/// A file or a key that cannot be read is logged, and the boot goes on with the defaults. Main thread only.
class ConfigReader {
public:
    /// Finds the screen's orientation, then does the three below.
    static void ReadAllConfig();

    /// Runs the package's platform file and reads `PlatformTable.common`.
    static void ReadPlatformConfig();
    /// Runs the script that defines `ConfigTable`: the downloaded one, or the packaged one when that is missing or
    /// broken. With the setting "debug_build" it is "engineconfig_debug.lua".
    static void ReadEngineConfig();
    /// Reads `ConfigTable`.
    static void ReadDebugConfig();
};

}  // namespace ferro
