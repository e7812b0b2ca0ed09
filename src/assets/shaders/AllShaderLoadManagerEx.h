#pragma once

#include <optional>

#include "assets/batch/WWWLoaderBatch.h"

namespace ferro {

/// Loads the three kinds of shader bundle for ShaderManager, and takes them out of the scheduler's hands. Only the
/// library's own bundle decides when that is ready; the others finish in their own time.
class AllShaderLoadManagerEx {
public:
    using BundleNames = std::optional<std::vector<std::string>>;

    /// Hook: reads the effects' dependencies anew and answers the shader bundles among them.
    static inline std::function<BundleNames()> getEffectShaderBundles;

    /// Takes over the library's bundle.
    std::function<void(Ref<Bundle> bundle, std::string_view updateTag)> OnIndependentShaderComplete;

    static AllShaderLoadManagerEx& GetInstance();

    void ClearAllDependencyShaderBundle();
    /// The bundles whose shaders the effects and models refer to. Only the first call of a run reads the lists.
    const std::vector<std::string>& LoadAllDependencyShaderConfig();
    /// Only the first call of a run loads them.
    void LoadDependencyShader();
    /// Shaders that come with the package, and variants to compile at once. The bundle is optional.
    void LoadPackageShaderVariantsCollection(std::string_view bundleName);
    /// Takes the place of such a load that is still under way.
    void LoadIndependentShader(std::string_view bundleName, std::string_view updateTag);

private:
    static std::vector<std::string> ReadDependencies();

    void HandleDependencyShaderComplete(Handle<WWWLoaderBatch> batch);
    void HandlePackageShaderComplete(Handle<WWWLoaderBatch> batch);
    void HandleIndependentShaderComplete(Handle<WWWLoaderBatch> batch, const std::string& updateTag);

    BundleNames mDependencies;
    bool mDependenciesRequested = false;
    std::vector<Ref<Bundle>> mAllDependencyShaderBundle;
    std::vector<Ref<Asset>> mAllEffectShader;
    Ref<Bundle> mPackageShaderBundle;
    Handle<WWWLoaderBatch> mIndependentBatch;
};

}  // namespace ferro
