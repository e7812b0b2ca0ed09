#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// Which variant of the client is running. The flags are fixed by Init and may then be read from any thread.
class WebGL_Confing {
public:
    /// The browser variant, a mini-game included: resources come over HTTP and there is no writable area.
    static inline bool IsWebglRuntime = false;
    static inline bool IsWxRuntime = false;
    static inline bool IsWxPCRuntime = false;
    static inline bool IsQQRuntime = false;
    static inline bool IsDyRuntime = false;
    /// Only the browser variant asks: it is served from a test server.
    static inline bool IsLocalTest = false;
    /// With IsWebglRuntime, bundles cannot be loaded synchronously.
    static inline bool ResEnableWebMode = true;

    /// The script packages that the browser variant fetches.
    static inline std::vector<std::string> LuaPakList;
    /// The bundles that a mini-game's own package holds.
    static constexpr std::array<std::string_view, 5> WXPackageResList = {
        "/assetbundle/minigame/gui/Atlas/disconnect_m12.ferro3d",
        "/assetbundle/minigame/gui/Atlas/loading_m12.ferro3d",
        "/assetbundle/minigame/gui/Icon/disconnect_bg_m12/disconnect_bg_m12.ferro3d",
        "/assetbundle/minigame/gui/UI/LoadingPanel.ferro3d",
        "/assetbundle/minigame/gui/UI/offline_view_m8.ferro3d",
    };

    /// Hook: the id under which the host knows this application.
    static inline std::function<std::string()> getAppId;
    /// Hook: a file that the browser variant has fetched, such as one of LuaPakList.
    static inline std::function<std::optional<Bytes>(const std::string& path)> getFetchedFile;

    /// Takes the variant from the launch options, fixes the storage roots and opens the log.
    static void Init();
    /// Fills LuaPakList from the configuration.
    static void InitLuaPakPath();
    /// The script that defines `PlatformTable`, relative to the package.
    static std::string GetPlatformFile();
};

}  // namespace ferro
