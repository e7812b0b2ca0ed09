/*
 * Loads the Spine manifest three times and checks that its shader bundle is open once, with its
 * shader registered and no complaint in the log. The manifest lists the bundle in lower case while
 * the package stores it in mixed case, so the two spellings must lead to the same bundle. It also
 * lists "cat.ferro3d", which the package lacks; as no error may be logged, loading the manifest
 * must not fetch it.
 */
#include <gmock/gmock.h>

#include "assets/loaders/SpineLoader.h"
#include "assets/shaders/ShaderManager.h"
#include "platform/engine/content/Bundle.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

TEST(SpineLoader, KeepsOneCopyOfEachShaderBundleHoweverOftenTheManifestIsLoaded) {
    BundlePackage package;
    package.AddBundle("spine/spine.xxx", {{"AssetBundleManifest.manifest.json",
                                           R"({"shadernotpackage/spine/flat.ferro3d": [], "cat.ferro3d": []})"}});
    package.AddBundle("spine/ShaderNotPackage/Spine/flat.ferro3d",
                      {{"flat.shader", "@shader Flat\n@include engine/Unlit.glsl\n"}});
    const LogCapture log;
    // Counts open bundles by name, so a second copy of the same bundle would show as 2.
    const auto shaderBundles = [] {
        return std::ranges::count_if(Bundle::GetAllOpen(), [](const Ref<Bundle>& bundle) {
            return bundle && bundle->GetName().find("flat") != std::string::npos;
        });
    };
    for (int load = 0; load < 3; ++load) {
        SpineLoader::LoadManifest();
        // Ten frames let the load finish before the count, and before the next round asks for the
        // same bundle again.
        RunFrames(10);
        EXPECT_EQ(shaderBundles(), 1) << load;
    }
    EXPECT_TRUE(ShaderManager::GetInstance().FindShaderWithoutDefault("Flat"));
    EXPECT_FALSE(log.Has("more than one"));
    EXPECT_FALSE(log.Has("no shader info"));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro
