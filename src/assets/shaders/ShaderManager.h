#pragma once

#include <functional>

#include "platform/engine/base/Text.h"
#include "platform/engine/content/Bundle.h"
#include "platform/engine/render/Shader.h"

namespace ferro {

/// The shader library. The game's shaders arrive in bundles, so that an update can change them; this answers every
/// look-up by name. Any answer may be none.
class ShaderManager {
public:
    using Completion = std::function<void()>;

    static constexpr std::string_view UpdateShaderBundleTag = "shaderUpdateTag";

    static inline const PropertyId ColorId = "_Color";
    static inline const PropertyId MainTexId = "_MainTex";
    static inline const PropertyId AlphaTexId = "_AlphaTex";
    static inline const PropertyId AlphaTex2Id = "_AlphaTex2";
    static inline const PropertyId MaskTexId = "_MaskTex";
    static inline const PropertyId IntensityId = "_intensity";
    static inline const PropertyId GrayPercentId = "_GrayPercent";
    static inline const PropertyId CutOffId = "_Cutoff";
    static inline const PropertyId RimColorId = "_RimColor";
    static inline const PropertyId RimPower = "_RimPower";
    static inline const PropertyId NormalMapId = "_Normal";
    static inline const PropertyId UVStrengthId = "_UVStrength";
    static inline const PropertyId ColorIntensityId = "_ColorIntensity";
    static inline const PropertyId TexAtlasTilingId = "_TexAtlasTiling";
    static inline const PropertyId DissloveId = "_Disslove";
    static inline const PropertyId ZeroPosId = "_ZeroPos";

    /// Set by the client root before a load.
    static inline float StartLoadShaderTime = 0;
    /// Hook: gives the labels the built-in distance-field text shader, each time the library becomes ready.
    static inline std::function<void(Ref<Shader>)> updateSDFShader;

    ShaderManager() = default;
    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(ShaderManager&&) = default;

    static ShaderManager& GetInstance();

    /// Makes FindShader the resource locator's look-up.
    void Init();

    /// Loads the library, or loads it again. When it is ready, `onCompleteForUpdate` is called if it is set, and else
    /// `onComplete`. Neither is called when its bundle cannot be loaded. `isClear` forgets the registered shaders
    /// first.
    void LoadShaderBundle(Completion onComplete, Completion onCompleteForUpdate, bool isClear);
    bool CheckAllShaderLoadComplete() const { return mAllShaderLoadComplete; }

    /// A registered shader, or one of the library's bundle. Until the library is ready, also any that the engine knows.
    /// A miss is a warning.
    Ref<Shader> FindShader(std::string_view name);
    /// Registered shaders only.
    Ref<Shader> FindShaderWithoutDefault(std::string_view name) const;
    /// There is no shader that stands in for a missing one.
    Ref<Shader> GetDefaultShader() const { return {}; }
    /// The first shader of a name stays, except among the UI's, where the last does.
    void AddShader(const Ref<Shader>& shader);
    /// What a model that is drawn with `shader` fades with.
    Ref<Shader> GetTransparentVersion(const Ref<Shader>& shader);

    void SetGlobalShaderLOD(int level);

    Ref<Shader> SceneSpriteShaderOrder2() { return FindShader("B/Scene/SpriteOrder2"); }
    Ref<Shader> SceneSpriteAlphaShaderOrder5() { return FindShader("B/Scene/SpriteAlphaOrder5"); }
    Ref<Shader> SceneSpriteAlphaShaderOrder6() { return FindShader("B/Scene/SpriteAlphaOrder6"); }
    /// Looked up until it is found, and then kept.
    Ref<Shader> UITranspartColorShader();

private:
    void LoadBundles();
    void LoadIndependentShaderComplete(Ref<Bundle> bundle, std::string_view updateTag);
    std::vector<std::string> ReadShaderPaths();
    Routine RegisterRemaining(std::vector<std::string> names);
    void UnloadShaderBundle();
    Ref<Shader> FindRegistered(std::string_view name) const;

    TextMap<Ref<Shader>> mShaderDic;
    TextMap<std::string> shaderNamePath;
    Ref<Bundle> shaderBundle;  ///< Open until every shader of it is registered.
    bool mAllShaderLoadComplete = false;
    Completion OnAllShaderLoadComplete;
    Completion OnAllShaderLoadCompleteForUpdate;
    RoutineHandle loadRestShaderCoroutine;
    Ref<Shader> UIShader;
};

}  // namespace ferro
