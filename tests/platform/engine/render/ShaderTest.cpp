/*
 * Compiles small shaders from text and checks the colours they paint, the values they receive and
 * the errors they report. A fixture supplies a camera and a log, and wraps shader text into a
 * material. A test then puts that material on a quad, sets properties, keywords or lights, and
 * reads the screen centre, which runs a frame first. Expected colours follow from the blend, mask
 * or light arithmetic, so a wrong source or order shows up as a different colour.
 */
#include "platform/engine/base/Json.h"
#include "platform/engine/content/EmbeddedFiles.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Scene.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

using testing::HasSubstr;

class Shaders : public testing::Test {
protected:
    static Ref<Material> MaterialOf(const std::string& text) {
        return MakeAsset<Material>(Shader::FromText("@shader Test\n" + text));
    }

    /// The code of a pass that paints `color`.
    static std::string Paint(const std::string& color) {
        return "@fragment\nvoid main() { oColor = " + color + "; }\n";
    }

    static Color Centre() {
        RunFrames(1);
        return ScreenCentre();
    }

    // Declared before the camera, and so constructed first and destroyed last.
    LogCapture log;
    Handle<Camera> camera = AddTestCamera();
};

TEST_F(Shaders, EveryBuiltInShaderCompiles) {
    for (const EmbeddedFile& file : EmbeddedFiles()) {
        // Other embedded files are skipped, since an included fragment is no shader by itself.
        if (!file.path.ends_with(".shader")) continue;
        EXPECT_TRUE(Shader::FromText(AsText(file.content))->WarmUp()) << file.path;
    }
}

TEST_F(Shaders, ValuesComeFromTheBlockTheMaterialAndThenTheDefaultOrTheGlobals) {
    const auto material =
        MaterialOf("@property _Red float 0.25\nuniform float _Green;\n" + Paint("vec4(_Red, _Green, 0, 1)"));
    const auto quad = AddQuad(material);
    AddQuad(material, {20, 0, 0});
    // Globals are set for both names, but _Red is a declared property: its default of 0.25 wins
    // over the global, while the undeclared _Green takes 1.
    Shader::Globals().SetFloat("_Red", 1);
    Shader::Globals().SetFloat("_Green", 1);
    EXPECT_THAT(Centre(), IsColor({0.25f, 1, 0}));
    material->SetFloat("_Red", 0.5f);
    material->SetFloat("_Green", 0.5f);
    EXPECT_THAT(Centre(), IsColor({0.5f, 0.5f, 0}));

    PropertyBlock block;
    block.SetFloat("_Green", 0);
    // The block belongs to this renderer alone; the second quad shares the material and keeps 0.5
    // at pixel 52.
    quad->SetPropertyBlock(block);
    EXPECT_THAT(Centre(), IsColor({0.5f, 0, 0}));
    EXPECT_THAT(ScreenPixel(52, 32), IsColor({0.5f, 0.5f, 0}));
}

TEST_F(Shaders, ARenderersOwnMaterialIsCopiedOnceAndNotSharedWithAClone) {
    const auto shared = MakeMaterial(kRed);
    const auto quad = AddQuad(shared);
    // The first call makes the copy and later calls return it, so a change of colour here leaves
    // the shared material red.
    const auto own = quad->GetOwnMaterial();
    own->SetMainColor(kGreen);
    EXPECT_EQ(quad->GetOwnMaterial(), own);
    EXPECT_EQ(own->GetName(), "Engine/Opaque (Instance)");
    // A clone has to get a copy of its own, or recolouring one object would recolour the other.
    EXPECT_NE(Instantiate(quad->GetGameObject())->GetComponent<Renderer>()->GetOwnMaterial(), own);
    EXPECT_EQ(shared->GetMainColor(), kRed);
    EXPECT_THAT(Centre(), IsColor(kGreen));
}

TEST_F(Shaders, BlendFactorsComeFromProperties) {
    camera->backgroundColor = {0, 0.5f, 1};
    const auto material = MaterialOf("@property _Src float 5\n@property _Dst float 10\n@blend [_Src] [_Dst]\n" +
                                     Paint("vec4(1, 0, 0, 0.25)"));
    AddQuad(material);
    // The paint has alpha 0.25: a quarter of red plus three quarters of (0, 0.5, 1) gives (0.25,
    // 0.375, 0.75). With the second factor changed, the whole background is added instead.
    EXPECT_THAT(Centre(), IsColor({0.25f, 0.375f, 0.75f}));
    material->SetInt("_Dst", 1);
    EXPECT_THAT(Centre(), IsColor({0.25f, 0.5f, 1}));
    // A number far outside the range of any factor, or even of an int, has to leave the background
    // unchanged.
    material->SetFloat("_Src", -1e30f);
    EXPECT_THAT(Centre(), IsColor(camera->backgroundColor));
}

TEST_F(Shaders, TheStencilLetsEachPixelBeDrawnOnceAFrame) {
    // The first quad finds 0 in the stencil and raises it to 1, so the second fails the test.
    // Without that, additive blending would give 0.5.
    const auto material = MaterialOf("@blend One One\n@stencil 0 Equal Increment\n" + Paint("vec4(0.25)"));
    AddQuad(material);
    AddQuad(material);
    RunFrames(1);
    // Centre draws a second frame, so this also shows that the stencil is cleared between frames.
    EXPECT_THAT(Centre(), IsColor({0.25f, 0.25f, 0.25f}));
}

TEST_F(Shaders, KeywordsChooseTheVariant) {
    const auto material = MaterialOf(R"(
        @keywords RED GREEN
        @fragment
        void main() {
            oColor = vec4(0);
        #ifdef RED
            oColor.r = 1.0;
        #endif
        #ifdef GREEN
            oColor.g = 1.0;
        #endif
        })");
    AddQuad(material);
    material->SetKeyword("RED", true);
    EXPECT_THAT(Centre(), IsColor(kRed));
    // A global keyword works like the material's own, which is switched off next so that green
    // comes from the global one alone.
    Shader::SetGlobalKeyword("GREEN", true);
    material->SetKeyword("RED", false);
    EXPECT_THAT(Centre(), IsColor(kGreen));
}

TEST_F(Shaders, PassesCanBeSwitchedOffAndLevelsFollowTheMaximumDetail) {
    // Two levels of detail. The first paints red and then adds a pass that writes only the green
    // channel, which makes yellow; the second is plain blue.
    const auto material = MaterialOf("@level 200\n@pass BODY\n" + Paint("vec4(1, 0, 0, 1)") +
                                     "@pass OUTLINE\n@lightMode Always\n@colorMask G\n" + Paint("vec4(1)") +
                                     "@level 100\n" + Paint("vec4(0, 0, 1, 1)"));
    AddQuad(material);
    // The pass is declared as OUTLINE, so names are matched without regard to case.
    EXPECT_EQ(material->FindPass("Outline"), 1);
    EXPECT_THAT(Centre(), IsColor({1, 1, 0}));
    // Passes are switched by their light mode, not by their name.
    material->SetPassesEnabled("Always", false);
    EXPECT_THAT(Centre(), IsColor(kRed));
    // One below the first level, so the choice falls to the level of 100.
    Shader::GlobalMaximumDetail = 199;
    EXPECT_THAT(Centre(), IsColor(kBlue));
}

TEST_F(Shaders, AReplacementWithATagDrawsOnlyWhatHasItsValue) {
    const auto tagged = MaterialOf("@tag Mirror Soft\n" + Paint("vec4(1)"));
    // This shader has no colour of its own, but the material keeps the value and hands it to the
    // replacement, which declares _Color.
    tagged->SetMainColor(kGreen);
    AddQuad(tagged);
    AddQuad(MakeMaterial(kRed), {20, 0, 0});
    const auto replacement = MaterialOf("@property _Color color\n@level 0\n@tag Mirror Hard\n" +
                                        Paint("vec4(0, 0, 1, 1)") + "@level 0\n@tag Mirror Soft\n" + Paint("_Color"));
    // The tagged quad is drawn by the part of the replacement whose value is also Soft, though
    // Hard comes first. The untagged quad is left out.
    camera->SetReplacementShader(replacement->GetShader(), "Mirror");
    EXPECT_THAT(Centre(), IsColor(kGreen));
    EXPECT_THAT(ScreenPixel(52, 32), IsColor(Color::Black()));
    // Without a tag name nothing is left out, and both quads use the first part, which paints
    // blue.
    camera->SetReplacementShader(replacement->GetShader());
    EXPECT_THAT(Centre(), IsColor(kBlue));
    EXPECT_THAT(ScreenPixel(52, 32), IsColor(kBlue));
}

TEST_F(Shaders, CodeThatDoesNotCompileIsLoggedOnceWithItsLineAndTheRestIsDrawn) {
    AddQuad(MaterialOf(Paint("nonsense")));
    // Stands behind the broken quad, so red at the centre means that the broken one drew nothing.
    AddQuad(MakeMaterial(kRed), {0, 0, 1});
    RunFrames(1);
    EXPECT_THAT(Centre(), IsColor(kRed));
    EXPECT_THAT(log.Errors(),
                testing::ElementsAre(AllOf(HasSubstr("'Test'"), HasSubstr("0:3"), HasSubstr("nonsense"))));
}

TEST_F(Shaders, AMalformedFileIsRefusedWithTheReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"@fragment\nx", "@shader"},
        {"@shader A", "no pass"},
        {"@shader A\n@blend One", "line 2"},
        {"@shader A\n@cull Sideways", "Off, Front, Back"},
        {"@shader A\n@property _A vector 1 2 3 4 5", "number of words"},
        {"@shader A\n@include itself", "too many includes"},
        {"@", "unknown directive"},
    };
    for (const auto& [text, reason] : cases) {
        const auto parse = [text = text] {
            // The loader answers each include with another include, so parsing ends only because
            // nesting has a limit.
            ShaderSource::Parse(text, [](std::string_view) { return "@include itself"; });
        };
        EXPECT_THAT(parse, testing::ThrowsMessage<DataError>(HasSubstr(reason)));
    }
}

TEST_F(Shaders, LightsLightmapsAndFogReachTheLitShader) {
    const auto quad = AddQuad(MakeMaterial(Color::White(), "Engine/Lit"));
    RenderSettings::AmbientLight = {0, 0, 0.2f};
    const auto lamp = GameObject::Create()->AddComponent<Light>(), sun = GameObject::Create()->AddComponent<Light>();
    sun->color = kRed;
    // Tilted by 60 degrees, the light meets the quad at a cosine of 0.5, which halves its red.
    sun->GetTransform().SetEulerAngles({60, 0, 0});
    lamp->kind = LightKind::Point;
    lamp->color = kGreen;
    lamp->range = 40;
    // At half the lamp's range, a quarter of its green is left.
    lamp->GetTransform().SetPosition({0, 0, -20});
    EXPECT_THAT(Centre(), IsColor({0.5f, 0.25f, 0.2f}));
    // With room for one light the sun stays, though the lamp was created first.
    QualitySettings::PixelLightCount = 1;
    EXPECT_THAT(Centre(), IsColor({0.5f, 0, 0.2f}));

    RenderSettings::Lightmaps() = {nullptr, Texture2D::CreateSolid(kGreen)};
    // The quad now shows the lightmap alone: neither the sun's red nor the ambient blue is added.
    // The empty first entry shows that the index is respected.
    quad->SetLightmapIndex(1);
    EXPECT_THAT(Centre(), IsColor(kGreen));
    RenderSettings::Fog = true;
    RenderSettings::FogColor = kBlue;
    RenderSettings::FogEnd = 40;
    // A quarter of the fog colour is mixed with three quarters of the lightmap's green.
    EXPECT_THAT(Centre(), IsColor({0, 0.75f, 0.25f}));

    Scene::Replace("Next");
    EXPECT_THAT(RenderSettings::Lightmaps(), testing::IsEmpty());
}

}  // namespace
}  // namespace ferro
