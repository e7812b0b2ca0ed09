#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/scene/Asset.h"

namespace ferro {

class Camera;
class LuaFunction;
class LuaValue;
class Shader;
class Texture;

/// The switches of the UI layer, and the hooks through which it reaches what lies outside it. Test a hook before
/// calling it: the resource manager fills them at boot.
class UIHelper {
public:
    using DoLuaString = std::function<std::vector<LuaValue>(std::string_view text)>;
    using CallLuaFunction = std::function<std::vector<LuaValue>(const LuaFunction&, const std::vector<LuaValue>&)>;
    using GetTransparentVersion = std::function<Ref<Shader>(const Ref<Shader>&)>;
    using FindShader = std::function<Ref<Shader>(std::string_view name)>;
    using GetDefaultIconTexture = std::function<Ref<Texture>()>;

    /// A window stays hidden until its sprites and textures have loaded.
    static inline bool openWindowSyn = true;
    /// Sprites wait for their atlas to be decoded.
    static inline bool UIUseAsynDecode = true;
    /// Icons whose path begins with "Dynamic" come from the dynamic atlas.
    static inline bool OpenDynamicIcon = false;
    static inline bool OnlyUseDynamicFont = false;
    /// Rich text logs the characters that its distance-field font lacks.
    static inline bool openInterceptChar = false;
    /// BetterList::Trim keeps the capacity of a list that is not empty.
    static inline bool betterListTrimNeverDown = false;

    // What the client root and the configuration know of this run.
    static inline bool IsWebglRuntime = false;
    static inline bool GameRunning = false;
    static inline bool IsHorizontal = false;
    static inline bool is_open_hook = false;
    static inline bool openReportStatics = false;

    // Kept for the scripts' own profiling.
    static inline bool openUIProfiler = false;
    static inline bool openDetailProfiler = false;

    static inline Handle<Camera> uiCamera;

    static inline DoLuaString doLuaString;
    static inline CallLuaFunction callLuaFunction;
    static inline GetTransparentVersion getTransparentVersion;
    static inline FindShader findShader;
    static inline GetDefaultIconTexture getDefaultIconTexture;
    static inline GetDefaultIconTexture getDefaultAtlasTexture;

    /// Logs where the scripts are.
    static void PrintLuaStack();
};

}  // namespace ferro
