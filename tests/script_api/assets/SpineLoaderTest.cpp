/*
 * Loads skeleton templates through SpineLoader from packaged bundles and follows them from the
 * manifest to the clone and on to their release. The fixture writes the bundles first, then binds
 * the scripts, starts the loader's Update coroutine and loads the manifest, which also brings in
 * the shader. Scripts request skeletons and collect the clones in the global got. Handles to the
 * skeleton assets show when a template has been dropped.
 */
#include "assets/batch/BatchManager.h"
#include "assets/loaders/SpineLoader.h"
#include "assets/shaders/ShaderManager.h"
#include "core/ClientRoot.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "script_api/LuaBinder.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

// The cat and fur bundles depend on each other, so a loader that followed dependencies without
// noting what it has visited would not come to an end.
constexpr const char* kManifest = R"({
    "cat.ferro3d": ["fur.ferro3d", "shadernotpackage/spine/flat.ferro3d"], "dog.ferro3d": ["fur.ferro3d"],
    "fur.ferro3d": ["cat.ferro3d"], "shadernotpackage/spine/flat.ferro3d": []})";
constexpr const char* kSkeleton = R"({
    "materials": [{"bundle": "fur", "asset": "fur"}], "bones": [{"name": "root"}],
    "images": {"body": {"size": [20, 20]}}, "slots": [{"name": "body", "bone": "root", "image": "body"}]})";
constexpr const char* kTemplate = R"({"components": [{"type": "SkeletonAnimation", "skeleton": "shape"}]})";

/// Two skeletons that share a red material, whose shader comes with the manifest.
class Skeletons : public testing::Test, public BundlePackage {
protected:
    Skeletons() {
        AddBundle("spine/spine.xxx", {{"AssetBundleManifest.manifest.json", kManifest}});
        AddBundle("spine/ShaderNotPackage/Spine/flat.ferro3d",
                  {{"flat.shader", "@shader Flat\n@cull Off\n@include engine/Unlit.glsl\n"}});
        AddBundle("spine/fur.ferro3d",
                  {{"fur.material.json", R"({"shader": "Flat", "colors": {"_Color": [1, 0, 0, 1]}})"}});
        AddBundle("spine/cat.ferro3d", {{"shape.skeleton.json", kSkeleton}, {"cat.template.json", kTemplate}});
        AddBundle("spine/dog.ferro3d", {{"shape.skeleton.json", kSkeleton}, {"dog.template.json", kTemplate}});

        LuaBinder::Bind(LuaScriptMgr::GetInstance().lua);
        ClientRoot::StartCoroutineFunc(SpineLoader::Update());
        Run("got = {} function Keep(object) table.insert(got, object) end SpineLoader.LoadManifest()");
    }

    /// Until its loads are done and their bundles closed.
    static void Run(std::string_view script) {
        LuaScriptMgr::DoString(script);
        RunFrames(30);
    }

    static std::string Got() { return LuaScriptMgr::DoString("return tostring(#got)").value().at(0).ToString(); }

    /// Alive for as long as the instance or its template is.
    static Handle<SkeletonAsset> SkeletonOf(std::string_view object) {
        return GameObject::Find(object)->GetComponent<SkeletonRenderer>()->GetSkeleton().Get();
    }

    LogCapture log;
};

TEST_F(Skeletons, AreLoadedWithWhatTheyNeedAndThenCloned) {
    AddTestCamera();
    // No skeleton has been requested yet, so the shader can only have come in while the fixture
    // loaded the manifest.
    EXPECT_TRUE(ShaderManager::GetInstance().FindShaderWithoutDefault("Flat"));
    Run("SpineLoader.LoadSpine('cat', Keep) SpineLoader.LoadSpine('cat', Keep)");
    EXPECT_EQ(Got(), "2");
    EXPECT_THAT(ScreenCentre(), IsColor(kRed));
    EXPECT_EQ(GameObject::Find("cat(Clone)")->GetComponent<SkeletonRenderer>()->SpineKey, "cat");
    EXPECT_EQ(BatchManager::instance().GetLoaderCount(), 0);

    // DoString is used in place of Run because no frame may pass yet: the template is already
    // loaded, so no batch starts, but the callback still waits for the next frame.
    LuaScriptMgr::DoString("SpineLoader.LoadSpine('cat', Keep)");
    EXPECT_EQ(BatchManager::instance().GetBatchCount(), 0);
    EXPECT_EQ(Got(), "2");
    RunFrames(1);
    EXPECT_EQ(Got(), "3");
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(Skeletons, IdleTemplatesGoOneAFrame) {
    Run("SpineLoader.LoadSpine('cat', Keep) SpineLoader.LoadSpine('dog', Keep)");
    const Handle<SkeletonAsset> cat = SkeletonOf("cat(Clone)"), dog = SkeletonOf("dog(Clone)");
    // 100 s pass while the clones are alive, and the templates must survive that: idle time counts
    // only after the last clone is gone.
    RunFrameOf(100);
    Run("for _, object in ipairs(got) do FerroEngine.GameObject.Destroy(object) end");
    RunFrameOf(59);
    ASSERT_TRUE(cat && dog);

    RunFrameOf(1);
    // Exactly one of the two has gone, whichever it is; the other follows in the next frame.
    EXPECT_NE(bool(cat), bool(dog));
    RunFrames(1);
    EXPECT_FALSE(cat || dog);
}

TEST_F(Skeletons, EveryCloneOfABundleIsCounted) {
    // Replaces the fixture's dog bundle before its first load. With two templates inside, one
    // LoadSpine call delivers two clones.
    AddBundle("spine/dog.ferro3d",
              {{"shape.skeleton.json", kSkeleton}, {"pup.template.json", kTemplate}, {"dog.template.json", kTemplate}});
    Run("SpineLoader.LoadSpine('dog', Keep)");
    ASSERT_EQ(Got(), "2");
    const Handle<SkeletonAsset> dog = SkeletonOf("dog(Clone)");
    Run("for _, object in ipairs(got) do FerroEngine.GameObject.Destroy(object) end");
    RunFrameOf(61);
    // Both clones have to be counted and released for the bundle to become idle; a miscount could
    // keep its asset alive past the minute.
    EXPECT_FALSE(dog);
}

TEST_F(Skeletons, FailuresCallNobody) {
    // Three different failures: no callback given, no such bundle, and a bundle that holds a
    // material but no template. None of them reaches Keep.
    Run("SpineLoader.LoadSpine('cat', nil) SpineLoader.LoadSpine('fox', Keep) SpineLoader.LoadSpine('fur', Keep)");
    EXPECT_TRUE(log.Has("必须要有回调"));
    EXPECT_TRUE(log.Has("Spine Bundle Error fox"));
    EXPECT_EQ(Got(), "0");

    // Overwrites the manifest bundle with one that has no manifest, so the second LoadManifest
    // finds no dependencies to read.
    AddBundle("spine/spine.xxx", {{"other.txt", "no manifest"}});
    Run("SpineLoader.LoadManifest()");
    EXPECT_TRUE(log.Has("no shader info in Manifest"));
    Run("SpineLoader.LoadSpine('cat', Keep)");
    EXPECT_EQ(Got(), "1") << "its own bundle is loaded without a manifest too";
    EXPECT_EQ(BatchManager::instance().GetBatchCount(), 0);
}

TEST(SkeletonPaths, OnlyTheFirstStepUpIsFolded) {
    // In the first path ".." removes b, and the second ".." stays. Nothing is folded where no
    // named folder after a slash comes before it: "/../a" and "a/../b" come back unchanged.
    for (const auto& [path, folded] :
         {std::pair{"/a/b/../c/../d", "/a/c/../d"}, {"/../a", "/../a"}, {"a/../b", "a/../b"}, {"/a/b", "/a/b"}})
        EXPECT_EQ(SpineLoader::NormalizePath(path), folded);
}

}  // namespace
}  // namespace ferro
