#pragma once

#include "core/Hashes.h"
#include "core/LuaLoader.h"
#include "core/Paths.h"
#include "shell/util/BundleHelpers.h"
#include "shell/util/DeviceHelpers.h"
#include "shell/util/SceneHelpers.h"
#include "shell/util/ScriptHelpers.h"
#include "ui/screens/ControlHelpers.h"
#include "ui/screens/FirstScreenCtrlProgress.h"
#include "ui/screens/PictureHelpers.h"

namespace ferro {

class Texture2D;

/// The scripts' box of small services. Its own members are those that reach the higher layers; code that lies lower
/// calls the base that has what it needs. Main thread only, unless a base says otherwise.
struct Util : Paths,
              ScriptPaths,
              Hashes,
              BundleHelpers,
              DeviceHelpers,
              SceneHelpers,
              ScriptHelpers,
              FirstScreenHelpers,
              PictureHelpers,
              ControlHelpers {
    /// A texture out of a bundle of the package, which is closed again a few frames later.
    static Ref<Texture2D> GetPlatformBundleTexture(std::string_view path, std::string_view key);
    /// The built-in picture of the first screen, whatever `path` says.
    static Ref<Texture2D> LoadTexture2DInResource(std::string_view path);
    static void DoUnloadUnusedAssets();

    static void SetScreenResolution(int width, int height);
    /// Calls `cb` with `p` after that much game time.
    static void DelayRunFunction(LuaFunction cb, LuaValue p, float time);
};

}  // namespace ferro
