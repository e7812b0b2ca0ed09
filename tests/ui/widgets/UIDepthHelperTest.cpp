/*
 * Renders a small clipping panel and reads pixels back to check that meshes, particles, skeletons
 * and polygons take their place in the widgets' depth order, and that content with a clipped
 * shader ends at the panel's edge. The fixture supplies the panel, a red and a blue square and an
 * empty content object under the panel. The drawing tests put something green there, give it a
 * depth of 5 and call ExpectGreenInBetween, which runs frames before it looks. The last test adds
 * no content and watches a transform flag instead.
 */
#include "assets/ResCommon.h"
#include "platform/engine/particles/ParticleRenderer.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Pixels.h"
#include "support/UiScene.h"
#include "ui/toolkit/WexoTools.h"
#include "ui/widgets/UIDepthHelper.h"
#include "ui/widgets/UIPolygon.h"

namespace ferro {
namespace {

/// A clipping panel 32 wide, with a red square at depth 0 and a small blue one at depth 10.
class SceneContentInUi : public testing::Test, public UiScene {
protected:
    SceneContentInUi() {
        AddSwatch(kRed, {}, 24, panel->GetGameObject());
        AddSwatch(kBlue, {}, 8, panel->GetGameObject())->SetDepth(10);
    }

    Handle<MeshRenderer> AddEffectQuad(Ref<Material> look) {
        const Handle<MeshRenderer> quad = AddQuad(std::move(look), {}, 60);
        quad->GetTransform().SetParent(content->GetTransform(), false);
        return quad;
    }

    /// A green square 60 wide.
    Handle<SkeletonAnimation> AddSlab(std::string_view shader) {
        constexpr std::string_view kSlab = R"({"materials": ["body"], "bones": [{"name": "root"}],
            "images": {"body": {"size": [30, 30]}}, "slots": [{"name": "body", "bone": "root", "image": "body"}]})";
        // The 30 wide image, doubled and moved by 5, spans -25 to 35, so it still covers the
        // points that ExpectGreenInBetween probes.
        content->GetTransform().SetLocalPose({5, 0, 0}, {}, Vector3(2));
        const Handle<SkeletonAnimation> skeleton = content->AddComponent<SkeletonAnimation>();
        skeleton->SetSkeleton(MakeAsset<SkeletonAsset>(SkeletonDefinition::FromJson(Json::Parse(kSlab)),
                                                       std::vector{ferro::MakeMaterial(kGreen, shader)}));
        return skeleton;
    }

    // Probes four points on the x axis. Blue reaches 4 to each side, red 12 and the panel 16. So x
    // 0 shows blue over green, 8 shows green over red, -15 shows green beyond both squares, and 17
    // lies just outside the clip region, where the caller says what to expect.
    void ExpectGreenInBetween(Color outsideTheRegion) {
        RunFrames(3);
        EXPECT_THAT(PixelAt(0, 0), IsColor(kBlue));
        EXPECT_THAT(PixelAt(8, 0), IsColor(kGreen));
        EXPECT_THAT(PixelAt(-15, 0), IsColor(kGreen));
        EXPECT_THAT(PixelAt(17, 0), IsColor(outsideTheRegion));
    }

    LogCapture log;
    Handle<UIPanel> panel = AddPanel(32);
    // Made as a child of panel, so it must stay declared after it: members are initialised in
    // declaration order.
    Handle<GameObject> content = WexoTools::AddChild(panel->GetGameObject());
};

TEST_F(SceneContentInUi, EffectsDrawBetweenWidgetsAndAreClipped) {
    const Ref<Material> shared = ferro::MakeMaterial(kGreen, "B/Particles/AlphaBlended");
    const auto first = AddEffectQuad(shared), second = AddEffectQuad(shared);
    const auto helper = UIDepthHelper::Begin(*content, false);
    helper->SetDepth(5);
    EXPECT_FALSE(first->IsEnabled());
    ExpectGreenInBetween(Color::Black());

    const Ref<Material> copy = first->GetSharedMaterial();
    EXPECT_NE(copy, shared);
    helper->SetEnabled(false);
    EXPECT_FALSE(first->IsEnabled());
    helper->SetEnabled(true);
    // Both quads came in with one shared material and end with one common copy, which also
    // survives switching the helper off and on.
    EXPECT_EQ(second->GetSharedMaterial(), copy);

    panel->SetClipping(UIPanel::Clipping::None);
    ExpectGreenInBetween(kGreen);
    EXPECT_EQ(copy->GetShader(), shared->GetShader());
}

TEST_F(SceneContentInUi, ParticlesDrawBetweenWidgetsAndAreClipped) {
    const Handle<ParticleSystem> particles = WexoTools::AddChild(content)->AddComponent<ParticleSystem>();
    ParticleSettings& settings = particles->EditSettings();
    settings.scaling = ParticleScaling::Hierarchy;
    // Large, still and long-lived particles form a solid patch, so the probed pixels do not depend
    // on where one happens to be.
    settings.speed = {0, 0};
    settings.size = {60, 60};
    settings.lifetime = {100, 100};
    settings.rate = 100;
    particles->GetComponent<ParticleRenderer>()->SetSharedMaterial(
        ferro::MakeMaterial(kGreen, "B/Particles/AlphaBlended"));
    UIDepthHelper::Begin(*content, false)->SetDepth(5);
    ExpectGreenInBetween(Color::Black());
}

TEST_F(SceneContentInUi, AShaderWithoutAClippedTwinStays) {
    UIDepthHelper::Begin(*WexoTools::AddChild(rootObject), false);
    // Answers an unknown name with Engine/Opaque instead of nothing, so a non-null result does not
    // prove that the clipped twin exists.
    ResCommon::instance().findShader = [](std::string_view name) {
        const Ref<Shader> shader = Shader::Find(name);
        return shader ? shader : Shader::Find("Engine/Opaque");
    };
    AddEffectQuad(ferro::MakeMaterial(kGreen, "Engine/Transparent"));
    UIDepthHelper::Begin(*content, true)->SetDepth(5);
    ExpectGreenInBetween(kGreen);
    EXPECT_TRUE(log.Has("Can't find replace clip shader : Hidden/Engine/Transparent 1"));
}

TEST_F(SceneContentInUi, ASkeletonDrawsBetweenWidgetsAndIsClipped) {
    AddSlab("Skeleton");
    const auto helper = UIDepthHelper::Begin(*content, false);
    helper->SetDepth(5);
    ExpectGreenInBetween(Color::Black());

    helper->SetAlpha(0);
    RunFrames(1);
    EXPECT_THAT(PixelAt(8, 0), IsColor(kRed));
    // Changed while the skeleton is invisible; the new clipping must still hold once alpha is back
    // at 1.
    panel->SetClipping(UIPanel::Clipping::None);
    helper->SetAlpha(1);
    ExpectGreenInBetween(kGreen);
}

TEST_F(SceneContentInUi, ASkeletonWhoseShaderHasNoClippedTwinKeepsIt) {
    const Handle<SkeletonAnimation> skeleton = AddSlab("Engine/Transparent");
    UIDepthHelper::Begin(*content, false)->SetDepth(5);
    ExpectGreenInBetween(kGreen);
    ASSERT_TRUE(skeleton->GetSpineShader());
    EXPECT_EQ(skeleton->GetSpineShader()->GetName(), "Engine/Transparent");
}

TEST_F(SceneContentInUi, APolygonTakesItsPlaceInTheOrder) {
    EXPECT_FALSE(UIPolygon::Create(content, {{0, 0}, {1, 1}}));
    EXPECT_TRUE(log.Has("Create UIPolygon vector is not valid"));

    const auto polygon = UIPolygon::Create(content, {{-40.25f, -10}, {0, 30.75f}, {40, -10}, {1, 1}});
    // The size is not the span of the points, which is only 40.75 high. It reaches equally far to
    // both sides of the origin: the top at 30.75 gives 61.5, expected as 62.
    EXPECT_EQ(polygon->GetLocalSize(), Vector2(80, 62));
    polygon->SetFillColor(kGreen);
    polygon->SetDepth(5);
    // Unlike the helper's content, the polygon also shows at x 17, past the panel's edge at 16.
    ExpectGreenInBetween(kGreen);
    polygon->SetDepth(20);
    RunFrames(1);
    // The fourth point (1, 1) cuts a notch into the lower side, and (0, 0) falls into it. Whether
    // green now covers blue is therefore probed at (2, 2), inside the shape.
    EXPECT_THAT(PixelAt(2, 2), IsColor(kGreen));

    // Faded out with its panel, also one that starts so.
    panel->SetAlpha(0);
    const auto corner = UIPolygon::Create(content, {{-16, -16}, {-16, -8}, {-8, -8}});
    corner->SetFillColor(kBlue);
    RunFrames(2);
    EXPECT_THAT(PixelAt(2, 2), IsColor(camera->backgroundColor));
    // The green polygon ends at y -10 and the red square at -12, so only the corner piece can
    // colour this point.
    EXPECT_THAT(PixelAt(-14, -13), IsColor(camera->backgroundColor));
    panel->SetAlpha(1);
    RunFrames(2);
    EXPECT_THAT(PixelAt(2, 2), IsColor(kGreen));
    EXPECT_THAT(PixelAt(-14, -13), IsColor(kBlue));
}

TEST_F(SceneContentInUi, AHelperMovedFromOutsideMarksItsTransformOnceItHasGoneFarEnough) {
    const auto helper = UIDepthHelper::Begin(*content, false);
    RunFrames(1);
    Transform& transform = helper->GetTransform();
    for (const auto& [step, marked] : {std::pair{0.05f, false}, {1.0f, true}, {0.0f, false}}) {
        panel->GetTransform().SetPosition(panel->GetTransform().GetPosition() + Vector3(step, 0, 0));
        // Clearing after the move drops whatever the move itself raised, so a flag seen below was
        // set during the frame.
        transform.SetChanged(false);  // as another watcher of the flag would
        RunFrames(1);
        EXPECT_EQ(transform.HasChanged(), marked) << step;
    }
}

}  // namespace
}  // namespace ferro
