#pragma once

#include <optional>
#include <string>

#include "platform/engine/base/Application.h"

namespace ferro {

struct CommandLine {
    /// Throws std::runtime_error, with one line for the user, for a bad option. None when help has been printed.
    static std::optional<CommandLine> Parse(int argc, char** argv);

    LaunchOptions launch;  ///< Its paths are as the user wrote them, and empty when left out.
    std::string settingsFile;
    std::string screenshotFile;
    int frames = 0;  ///< 0 for no limit.
    std::optional<double> step;
};

}  // namespace ferro
