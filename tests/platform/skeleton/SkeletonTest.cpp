/*
 * Builds a small two-bone puppet from JSON, draws it through a test camera and compares single
 * pixels with the colours its pose, materials and clipping should give. The fixture tests share
 * one setup: they change the component, run frames so that the change reaches the screen, then
 * sample points counted from pixel (32, 32). The last test needs no scene and feeds damaged copies
 * of the same JSON to the parser.
 */
#include <gtest/gtest.h>

#include "platform/engine/base/Text.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "support/Frames.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

// An arm from x = 4 to 24 in front of a body. The first material's texture is red on the left and green on the right.
constexpr std::string_view kPuppet = R"({
    "materials": ["limbs", "body"],
    "bones": [{"name": "root", "position": [2, 0]}, {"name": "arm", "parent": "root", "position": [2, 0]}],
    "images": {"red": {"size": [20, 6], "position": [10, 0], "uv": [0, 0, 0.5, 1]},
               "green": {"size": [20, 6], "position": [10, 0], "uv": [0.5, 0, 0.5, 1]},
               "body": {"size": [20, 20], "material": 1}},
    "slots": [{"name": "body", "bone": "root", "image": "body"}, {"name": "hand", "bone": "arm", "image": "red"}],
    "animations": {"wave": {"bones": {"arm": {"rotation": [[0, 0], [0.4, 180]]}},
                            "slots": {"hand": {"image": [[0.3, "green"]]}}},
                   "vanish": {"slots": {"hand": {"image": [[0, null]]},
                                        "body": {"color": [[0, 1, 1, 1, 1], [0.4, 1, 1, 1, 0]]}}}}})";

class Skeleton : public testing::Test {
protected:
    void SetUp() override {
        AddTestCamera();
        const Ref<Texture2D> halves = MakeAsset<Texture2D>(Image{2, 1, {Color32::From(kRed), Color32::From(kGreen)}});
        // Point filtering keeps the two texels apart; blending would mix red and green near the
        // middle, where the UV ranges of the two images meet.
        halves->SetFilter(FilterMode::Point);
        mLimbs = MakeMaterial(Color::White(), "Skeleton");
        mLimbs->SetMainTexture(halves);
        mPuppet = GameObject::Create()->AddComponent<SkeletonAnimation>();
        // Images name their material by index, so the blue one has to come second for the body's
        // index 1.
        mPuppet->SetSkeleton(MakeAsset<SkeletonAsset>(SkeletonDefinition::FromJson(Json::Parse(kPuppet)),
                                                      std::vector{mLimbs, MakeMaterial(kBlue, "Skeleton")}));
    }

    static Color At(int x, int y) { return ScreenPixel(32 + x, 32 + y); }
    const std::vector<Ref<Material>>& Copies() { return mPuppet->GetComponent<MeshRenderer>()->GetSharedMaterials(); }

    Ref<Material> mLimbs;
    Handle<SkeletonAnimation> mPuppet;
};

TEST_F(Skeleton, DrawsSlotsInOrderAndPlaysItsKeys) {
    RunFrames(1);
    EXPECT_THAT(At(8, 0), IsColor(kRed));
    EXPECT_THAT(At(-4, 0), IsColor(kBlue));

    mPuppet->SetAnimationName("wave");
    mPuppet->timeScale = 2;
    // 0.1 s at double speed is 0.2 s of the clip, half of the turn: the arm points straight up
    // from (4, 0), and the green key at 0.3 is still ahead.
    RunFrameOf(0.1);
    EXPECT_THAT(At(4, 16), IsColor(kRed));
    mPuppet->SetAnimationName("wave");
    // Another 0.4 s of the clip reaches its end: turned by 180 degrees, the arm covers x = -16 to
    // 4 and shows its green image.
    RunFrameOf(0.2);
    EXPECT_THAT(At(-12, 0), IsColor(kGreen)) << "it holds its last pose";
    mPuppet->loop = true;
    RunFrameOf(0.1);
    EXPECT_THAT(At(4, 16), IsColor(kRed));

    mPuppet->SetAnimationName("vanish");
    // Again 0.2 s of the clip: the body's alpha is halfway from 1 to 0, which leaves half the blue
    // over black. The null image removes the arm, so x = 20, beyond the body's edge at 12, is
    // empty.
    RunFrameOf(0.1);
    EXPECT_THAT(At(8, 0), IsColor({0, 0, 0.5f}));
    EXPECT_THAT(At(20, 0), IsColor(Color::Black()));
}

TEST_F(Skeleton, APanelSortsAndClipsTheCopiesOnly) {
    mPuppet->SetRenderQueue(3005);
    mPuppet->UpdateMaterialProp();
    RunFrames(1);
    ASSERT_EQ(Copies().size(), 2u);
    EXPECT_EQ(Copies()[1]->GetRenderQueue(), 3005);

    // A panel from x = -15 to 15.
    mPuppet->SetSpineShader(Shader::Find("Hidden/Skeleton 1"));
    // The last two numbers are inverse half sizes: 13 / 15 is below 1 and stays, 17 / 15 is above
    // 1 and is cut, although the arm reaches x = 24.
    mPuppet->ClipRange0 = {0, 0, 1 / 15.f, 1 / 15.f};
    mPuppet->ClipArgs0 = {1000, 1000, 0, 1};
    mPuppet->cliped = true;
    mPuppet->UpdateMaterialProp();
    RunFrames(1);
    EXPECT_THAT(At(13, 0), IsColor(kRed));
    EXPECT_THAT(At(17, 0), IsColor(Color::Black()));
    EXPECT_EQ(mLimbs->GetRenderQueue(), 3000);
    EXPECT_EQ(mLimbs->GetShader()->GetName(), "Skeleton");
}

TEST_F(Skeleton, ACloneHasItsOwnMeshAndNoCallback) {
    int calls = 0;
    mPuppet->DestoryCallback = [&calls] { ++calls; };
    RunFrames(1);
    const Handle<GameObject> clone = Instantiate(mPuppet->GetGameObject());
    DestroyImmediate(mPuppet->GetGameObject());
    RunFrames(2);
    EXPECT_THAT(At(8, 0), IsColor(kRed));

    DestroyImmediate(clone->GetComponent<SkeletonRenderer>()->GetSkeleton());
    RunFrames(1);
    EXPECT_THAT(At(8, 0), IsColor(Color::Black()));
    DestroyImmediate(clone);
    // The one call came from the source object; cloning does not carry the callback over, so
    // destroying the clone adds none.
    EXPECT_EQ(calls, 1);
}

TEST(SkeletonFile, ReferencesThatLeadNowhereAreRefused) {
    // Each pair breaks one thing: a bone that is its own parent, a material index past the two
    // that exist, an unknown bone, an unknown image, and a key time that is negative and earlier
    // than the key before it.
    const std::pair<std::string_view, std::string_view> damages[] = {{R"("parent": "root")", R"("parent": "arm")"},
                                                                     {R"("material": 1)", R"("material": 2)"},
                                                                     {R"("bone": "arm")", R"("bone": "leg")"},
                                                                     {R"([0.3, "green"])", R"([0.3, "pink"])"},
                                                                     {R"([0.4, 180])", R"([-1, 180])"}};
    for (const auto& [intact, damaged] : damages) {
        EXPECT_THROW(SkeletonDefinition::FromJson(Json::Parse(ReplaceAll(kPuppet, intact, damaged))), DataError)
            << damaged;
    }
}

}  // namespace
}  // namespace ferro
