/*
 * Takes the shader library through loading, registration and look-up against bundles written for
 * each test. A load reads a config from the shaderEX bundle that pairs shader names with paths,
 * then registers the shaders over the following frames, so the tests count frames as well as
 * results. Bundles named in model_shader.json are loaded beside it for their variant collections.
 * The ShaderManager is a shared instance, and the open bundles and the log show what a load leaves
 * behind.
 */
#include <gmock/gmock.h>

#include "assets/ResCommon.h"
#include "assets/batch/BatchManager.h"
#include "assets/shaders/AllShaderLoadManagerEx.h"
#include "assets/shaders/ShaderManager.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/render/Window.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The texts differ in nothing but the name, so two shaders made from the same name are equal in
// content and can be told apart only as objects.
std::string ShaderText(std::string_view name) {
    return fmt::format("@shader {}\n@include engine/Unlit.glsl\n", name);
}

class ShaderManagerTest : public testing::Test {
protected:
    // An empty list, so that a load brings in no further bundles unless a test writes the file
    // again.
    ShaderManagerTest() { package.AddFile("/misc/android/model_shader.json", R"({"shader": []})"); }

    void AddLibrary(const std::vector<std::string>& names) {
        TestFiles files;
        Json config = Json::Members{{"type", "ShaderEXConfig"}};
        Json paths = Json::Array();
        for (const std::string& name : names) {
            // The number of files so far names the next one: "files/0.shader", then
            // "files/1.shader". The config must therefore be added after the loop.
            files.emplace_back(fmt::format("files/{}.shader", files.size()), ShaderText(name));
            paths.Append(files.back().first);
        }
        // Names and paths are parallel lists: the shader at index 1 of one is the file at index 1
        // of the other.
        config.Set("shaderNames", Json::Array(names.begin(), names.end()));
        config.Set("shaderPaths", paths);
        files.emplace_back("ShaderEXConfig.asset.json", config.ToText());
        package.AddBundle("shader/shaderEX.ferro3d", files);
    }

    void Load() {
        library.LoadShaderBundle({}, {}, true);
        // Completion means that the bundle has been loaded, not that its shaders are registered;
        // that takes further frames. A failed ASSERT here leaves only this method, not the calling
        // test.
        ASSERT_TRUE(RunUntil([&] { return library.CheckAllShaderLoadComplete(); }));
    }

    // Asks without the default, since a substitute would look like a registered shader.
    bool IsRegistered(std::string_view name) { return static_cast<bool>(library.FindShaderWithoutDefault(name)); }

    BundlePackage package;
    LogCapture log;
    ShaderManager& library = ShaderManager::GetInstance();
};

TEST_F(ShaderManagerTest, RegistersAShaderEverySecondFrameOrOnDemand) {
    AddLibrary({"B/One", "B/Two", "B/Three"});
    library.Init();
    EXPECT_TRUE(library.FindShader("Engine/Opaque"));
    Load();
    EXPECT_EQ(CommonConst::MaxConcurrentWWWCnt, 3);
    // Found before the load, it is gone after it: loading replaces what Init had registered.
    EXPECT_FALSE(library.FindShader("Engine/Opaque"));
    EXPECT_TRUE(log.Has("cann't find Engine/Opaque ! use defaultshader !"));
    // Asked for before any frame has registered the library, so it has to be loaded on demand.
    const Ref<Shader> three = ResCommon::instance().findShader("B/Three");

    std::vector<int> registered;
    for (int frame = 0; frame < 7; ++frame) {
        EXPECT_EQ(Bundle::GetAllOpen().size(), 1u);
        RunFrames(1);
        registered.push_back(IsRegistered("B/One") + IsRegistered("B/Two") + IsRegistered("B/Three"));
    }
    // The count rises in frames 1, 3 and 5. The bundle is still open before frame 7 and closed
    // after it, once nothing more has to come from it.
    EXPECT_THAT(registered, ElementsAre(1, 1, 2, 2, 3, 3, 3));
    EXPECT_THAT(Bundle::GetAllOpen(), IsEmpty());
    EXPECT_EQ(library.FindShader("B/Three")->GetName(), "B/Three");
    // Regular registration must not put a second copy in place of the shader already handed out.
    EXPECT_EQ(library.FindShader("B/Three"), three);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(ShaderManagerTest, EachLoadCallsOneOfItsCallbacksOnceUnlessItFails) {
    std::string calls;
    const auto note = [&](char mark) { return [&calls, mark] { calls += mark; }; };
    library.LoadShaderBundle(note('a'), note('b'), true);
    // There is no shaderEX bundle yet, so this load fails and calls neither 'a' nor 'b'.
    RunFrames(10);
    EXPECT_FALSE(library.CheckAllShaderLoadComplete());

    package.AddBundle("shader/shaderEX.ferro3d", {});
    library.LoadShaderBundle(note('c'), note('d'), true);
    // Started before the previous load got anywhere, it takes that one's place: 'c' and 'd' never
    // run, and the missing config is logged once, not twice.
    library.LoadShaderBundle(note('e'), note('f'), true);
    RunFrames(10);
    EXPECT_EQ(log.Count("加载ShaderEXConfig失败！"), 1);
    library.LoadShaderBundle(note('g'), {}, false);
    RunFrames(10);
    // With true as the last argument the second callback runs, with false the first, which gives
    // 'f' and then 'g'.
    EXPECT_EQ(calls, "fg");
    EXPECT_THAT(Bundle::GetAllOpen(), IsEmpty());
    EXPECT_EQ(BatchManager::instance().GetLoaderCount(), 0);
}

TEST_F(ShaderManagerTest, DependencyBundlesAreWarmedUpAndStayOpenUntilTheNextLoad) {
    // Gives a bundle a shader of its own and a variant collection that refers to it by its name in
    // the bundle.
    const auto withVariants = [](std::string_view shader) {
        return TestFiles{{"all.variants.json", R"([{"shader": "own"}])"}, {"own.shader", ShaderText(shader)}};
    };
    AddLibrary({});
    package.AddBundle("shader/dependencies_shader.ferro3d", withVariants("B/Effect"));
    package.AddBundle("shader/skin.ferro3d", withVariants("B/Skin"));
    package.AddBundle("shader/shaderSVC.ferro3d", withVariants("B/Packaged"));
    package.AddFile("/misc/android/model_shader.json", R"({"shader": ["skin", "dependencies_shader"]})");
    AllShaderLoadManagerEx::getEffectShaderBundles = [] { return std::vector<std::string>{"dependencies_shader"}; };
    Load();
    RunFrames(5);

    for (const char* name : {"dependencies_shader", "skin", "shaderSVC"}) {
        EXPECT_TRUE(Bundle::FindOpen(name)->Load<ShaderVariantCollection>("all")->IsWarmedUp()) << name;
    }
    // The shaderEX bundle has closed by now; these three stay open, since their collections are
    // still looked up in them.
    EXPECT_EQ(Bundle::GetAllOpen().size(), 3u);
    EXPECT_TRUE(IsRegistered("B/Packaged"));
    // A shader from a model bundle is warmed up without being registered, unlike the one from
    // shaderSVC.
    EXPECT_FALSE(IsRegistered("B/Skin"));

    Load();
    RunFrames(5);
    EXPECT_THAT(Bundle::GetAllOpen(), ElementsAre(Bundle::FindOpen("shaderSVC")));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(ShaderManagerTest, TheFirstShaderOfANameStaysExceptAmongTheUIs) {
    for (const auto& [name, replaced] : {std::pair("B/Rock", false), std::pair("Unlit/Transparent Colored", true)}) {
        log.Clear();
        const Ref<Shader> first = Shader::FromText(ShaderText(name));
        library.AddShader(first);
        library.AddShader(Shader::FromText(ShaderText(name)));
        EXPECT_EQ(library.FindShader(name) != first, replaced);
        // The warning appears exactly when the first shader is kept; the UI shader is replaced
        // without a word.
        EXPECT_NE(log.Has("more than one dependency shader bundle"), replaced);
    }

    ASSERT_TRUE(Window::Open());
    // The text fails to compile, yet the shader is registered under its name and only the log
    // tells that it cannot be used.
    library.AddShader(Shader::FromText(ShaderText("B/Broken") + "@fragment\nnonsense"));
    EXPECT_TRUE(IsRegistered("B/Broken"));
    EXPECT_TRUE(log.Has("not supported on this graphic card !!! shader = B/Broken"));
}

TEST_F(ShaderManagerTest, FindsTransparentCounterparts) {
    const std::pair<std::string, std::string> cases[] = {
        {"B/Character/Unlit/Cutout", "B/Character/Unlit/TransparentAndCutout"},
        {"B/TRANSPARENT/Glass", "B/TRANSPARENT/Glass"},
        {"B/Unpaired", "B/Model/Scene/ToonTransparent"},
    };
    // Only the transparent names of the first and last case are in the library.
    // "B/TRANSPARENT/Glass" is not, and comes back as itself because its name already says
    // transparent, in whatever case.
    AddLibrary({cases[0].second, cases[2].second});
    Load();
    for (const auto& [opaque, transparent] : cases) {
        EXPECT_EQ(library.GetTransparentVersion(Shader::FromText(ShaderText(opaque)))->GetName(), transparent);
    }
    // Only "B/Unpaired" has no counterpart and falls back to the toon shader.
    EXPECT_EQ(log.Count("can't find transparent version"), 1);
    EXPECT_FALSE(library.GetTransparentVersion({}));
}

}  // namespace
}  // namespace ferro
