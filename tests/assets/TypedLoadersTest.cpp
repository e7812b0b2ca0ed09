/*
 * Loads assets of several types from small bundles and checks what the callers receive, on success
 * and on failure. The asynchronous loaders answer through callbacks once frames have run, or
 * within the call when there is nothing to load; the synchronous one returns its asset directly.
 * Most tests also look at the open bundles, since a loader has to close its bundle without taking
 * the asset away from the caller. The last one covers the routing of web textures to material
 * properties.
 */
#include <gmock/gmock.h>

#include "assets/loaders/AsyncResLoader.h"
#include "assets/loaders/SyncResLoader.h"
#include "assets/loaders/WebTexTool.h"
#include "assets/shaders/ShaderManager.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/animation/Animator.h"
#include "support/BundlePackage.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// One green pixel as PNG, in the string form that the bundle helper takes for file contents.
std::string GreenPicture() {
    return std::string(AsText(Image{1, 1, {Color32::From(kGreen)}}.EncodePng()));
}

class TypedLoaders : public testing::Test {
protected:
    /// A callback that notes the asset's name, or "none".
    template <class T>
    std::function<void(Ref<T>)> Note() {
        return [this](const Ref<T>& asset) { got.push_back(asset ? asset->GetName() : "none"); };
    }

    BundlePackage package;
    LogCapture log;
    std::vector<std::string> got;
};

TEST_F(TypedLoaders, AMaterialStillDrawsAfterItsBundleHasClosed) {
    package.AddBundle("grass.ferro3d",
                      {{"grass.material.json", R"({"shader": "Engine/Opaque", "textures": {"_MainTex": "grass"}})"},
                       {"grass.png", GreenPicture()}});
    Ref<Material> material;
    AsyncResLoader::LoadMatFromBundle("grass.ferro3d", [&](Ref<Material> loaded) { material = loaded; });
    RunFrames(10);
    // The bundle has to be closed before anything is drawn, or the green pixel would not prove
    // that the material and its texture live without it.
    EXPECT_THAT(Bundle::GetAllOpen(), IsEmpty());

    AddTestCamera();
    AddQuad(material);
    RunFrames(1);
    EXPECT_THAT(ScreenCentre(), IsColor(kGreen));
}

TEST_F(TypedLoaders, OnlyTemplatesAndMaterialsAreCalledBackAfterAFailure) {
    package.AddBundle("rock.ferro3d", {{"rock.template.json", "{}"}, {"roll.clip.json", "{}"}});
    // An empty name, a bundle that does not exist, and one that holds a template and a clip but no
    // material.
    for (const char* name : {"", "missing.ferro3d", "rock.ferro3d"}) {
        AsyncResLoader::LoadGameObjectFromBundle(name, Note<Template>());
        AsyncResLoader::LoadMatFromBundle(name, Note<Material>());
        AsyncResLoader::LoadAnimationClipFromBundleAction("roll", name, Note<AnimationClip>());
    }
    // No frame has run yet: the template and material loaders answer within the call for the first
    // two names, two by two, while the clip loader stays silent.
    EXPECT_THAT(std::exchange(got, {}), ElementsAre("none", "none", "none", "none"));
    RunFrames(1);
    // The bundle that exists takes a frame. Its missing material is answered with "none", between
    // the two assets it does have.
    EXPECT_THAT(got, ElementsAre("rock", "none", "roll"));
    // Two template loads failed, but only one of them is logged.
    EXPECT_EQ(log.Count("AsyncResLoader: LoadGameObjectFromBundle Failed. filePath = "), 1);
    EXPECT_EQ(log.Count("AsyncResLoader: LoadMatFromBundle Failed. filePath = missing.ferro3d"), 1);
}

TEST_F(TypedLoaders, RawPixelsBecomeATextureOnlyWhenTheyFit) {
    package.AddBundle("raw.ferro3d", {{"raw.bytes", std::string("\x00\x00\xFF", 3)}});
    // The bundle holds three bytes, 00 00 FF, which are one blue pixel in Rgb8. Its length is
    // spelled out because a string made from the bare literal would end at the first zero byte.
    const Ref<Material> material = MakeAsset<Material>();
    // 8 x 8 pixels of three bytes need 192 bytes and only three are there, so no texture is set;
    // the same goes for a negative width. 1 x 1 needs exactly three.
    AsyncResLoader::LoadTextureFromBytes("raw.ferro3d", 8, 8, TextureFormat::Rgb8, "_Large", material);
    AsyncResLoader::LoadTextureFromBytes("raw.ferro3d", -1, 1, TextureFormat::Rgb8, "_Impossible", material);
    AsyncResLoader::LoadTextureFromBytes("raw.ferro3d", 1, 1, TextureFormat::Rgb8, "_Fitting", material);
    RunFrames(5);
    EXPECT_FALSE(material->GetTexture("_Large") || material->GetTexture("_Impossible"));
    EXPECT_THAT(TexturePixel(material->GetTexture("_Fitting"), 0, 0), IsColor(kBlue));
    EXPECT_THAT(Bundle::GetAllOpen(), IsEmpty());
}

TEST_F(TypedLoaders, AnAnimatorGetsTheLastControllerIfItIsStillThere) {
    const std::string controller = R"({"layers": [{"states": [{"name": "idle", "slot": "idle"}]}]})";
    package.AddBundle("moves.ferro3d",
                      {{"b.controller.json", controller}, {"a.controller.json", controller}, {"z.txt", ""}});
    const Handle<Animator> kept = GameObject::Create()->AddComponent<Animator>();
    const Handle<Animator> gone = GameObject::Create()->AddComponent<Animator>();
    for (const Handle<Animator> animator : {gone, kept})
        AsyncResLoader::LoadAnimatorFromBundle(animator, "moves.ferro3d");
    // Destroyed between request and answer, so the loader must notice that the animator is gone
    // and skip it without an error.
    DestroyImmediate(gone);
    RunFrames(1);
    // The bundle lists "b" before "a", so the last controller wins, not the first by name, and the
    // text file after them does not count.
    EXPECT_EQ(kept->GetController()->GetName(), "a");
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(TypedLoaders, SynchronousLoadsAreRefusedWhereBundlesComeOverTheWeb) {
    package.AddBundle("shadow.ferro3d", {{"shadow.template.json", "{}"}});
    const Ref<Template> shadow = SyncResLoader::LoadGameObjectFromBundle("shadow.ferro3d");
    RunFrames(10);
    // The template is still valid although its bundle has closed.
    EXPECT_TRUE(shadow && Bundle::GetAllOpen().empty());

    WebGL_Confing::IsWebglRuntime = true;
    LuaScriptMgr::DoString("function logerror(text) logged = text end");
    // The name contains a quote and a bracket that would end a Lua call, followed by a statement.
    // It must arrive in the message as plain text, with the global "hacked" left unset.
    EXPECT_FALSE(SyncResLoader::LoadGameObjectFromBundle("\") hacked = true --"));
    const LuaState& lua = LuaScriptMgr::GetInstance().lua;
    EXPECT_THAT(lua.GetGlobal("logged").ToString(),
                StartsWith("webgl环境不允许同步加载LoadGameObjectFromBundle : \") hacked = true --   stack traceback"));
    EXPECT_FALSE(lua.GetGlobal("hacked"));
}

TEST_F(TypedLoaders, TexturesReachMaterialsByCategory) {
    using enum TextureCategory;
    struct Case {
        TextureCategory category;
        const char* key;
        const char* texture;
        const char* property;  ///< Where it lands; null when nothing happens.
    };
    // "leaf" is the only picture in the bundle, so putting it in one column and "absent" in the
    // other shows which name a category loads by: the key for scene textures, the texture name for
    // UI textures.
    const Case cases[] = {
        {SceneTexture, "leaf", "absent", "_MainTex"}, {SceneTexture, "absent", "leaf", nullptr},
        {UITexture, "key", "leaf", "_MainTex"},       {UITexture, "leaf", "absent", nullptr},
        {FxMainTexture, "key", "leaf", "_MainTex"},   {FXMaskTexture, "key", "leaf", "_MaskTex"},
        {ModelTexture, "key", "leaf", "_Skin"},       {OtherTexture, "leaf", "leaf", nullptr},
    };
    // Model textures are handed to this hook together with the property name, so "_Skin" is filled
    // here and not by the tool itself.
    WebTexTool::GetHooks().deliverModelTexture = [](const auto& info, const Ref<Texture2D>& texture) {
        info.Mat->SetTexture(info.mainTxtPropertyName, texture);
    };
    const Ref<Bundle> bundle = OpenBundle({{"leaf.png", GreenPicture()}});
    for (const Case& each : cases) {
        // Traces the index of the case in the table.
        SCOPED_TRACE(&each - cases);
        const Ref<Material> material = MakeAsset<Material>();
        std::string answered;
        // The answer is appended, so a callback that ran twice would give "leafleaf" and fail.
        WebTexTool::DirectLoadAndCallBack(bundle, each.key, each.texture, material, "_Skin", each.category,
                                          [&](const std::string& key, const auto&) { answered += key; });
        EXPECT_EQ(answered, each.property ? each.key : "");
        // Where nothing should happen, "_MainTex" is checked to be still empty.
        EXPECT_EQ(static_cast<bool>(material->GetTexture(each.property ? each.property : "_MainTex")),
                  each.property != nullptr);
    }
}

}  // namespace
}  // namespace ferro
