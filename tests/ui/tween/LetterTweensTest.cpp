/*
 * Runs the tweens that animate a label letter by letter and checks the vertices they leave behind.
 * A letter takes four vertices, so indices 0 and 4 are the starts of the first and second letter.
 * The tweens rewrite the label's geometry when a frame or a panel refresh rebuilds it, so the
 * tests read it after such a step.
 */
#include "support/BundlePackage.h"
#include "support/Frames.h"
#include "support/Pixels.h"
#include "support/UiScene.h"
#include "ui/toolkit/UILabel.h"
#include "ui/tween/TweenColorLetters.h"
#include "ui/tween/TweenLetters.h"

namespace ferro {
namespace {

class LetterTweensTest : public testing::Test {
protected:
    LetterTweensTest() { RunFrames(1); }

    // The order of these members matters: the scene is built after the package, the label needs
    // the scene's root, and the geometry is a reference into the label. The frame in the
    // constructor runs once all of them exist.
    BundlePackage package;
    UiScene ui;
    Handle<UILabel> label = UILabel::Create(ui.rootObject, "HH", 20);
    const UIGeometry& geometry = label->GetGeometry();
};

TEST_F(LetterTweensTest, ColoursCycleOneLetterAfterTheOther) {
    const auto tween =
        TweenColorLetters::BeginColorTween(label->GetGameObject(), 2, AnimationLetterOrder::Forward, {kRed, kBlue});
    RunFrames(1);
    RunFrameOf(0.25);
    // 0.25 of 2 seconds is an eighth of the way to blue. The second of two letters is half a cycle
    // ahead, at 0.625.
    EXPECT_THAT(geometry.cols[0].ToColor(), IsColor({0.875f, 0, 0.125f}));
    EXPECT_THAT(geometry.cols[4].ToColor(), IsColor({0.375f, 0, 0.625f}));

    // Dividing by so small a duration gives a huge progress. The colour must still lie between red
    // and blue, so green stays 0.
    tween->duration = 1e-30f;
    RunFrames(2);
    EXPECT_EQ(geometry.cols[0].g, 0);
    // No progress can be worked out from a duration of zero or less, so the letters keep the
    // label's own white.
    for (const float duration : {0.f, -1.f}) {
        tween->duration = duration;
        RunFrames(1);
        EXPECT_THAT(geometry.cols[0].ToColor(), IsColor(Color::White()));
    }
}

TEST_F(LetterTweensTest, LettersWithAShadowOrAnOutlineCycleAsTheyWouldWithout) {
    for (const char* text : {"HH", "H国"}) {
        for (const UILabel::Effect effect : {UILabel::Effect::Shadow, UILabel::Effect::Outline32}) {
            SCOPED_TRACE(fmt::format("{} {}", text, static_cast<int>(effect)));
            const Handle<UILabel> shown = UILabel::Create(ui.rootObject, text, 20);
            shown->SetEffectColor(kGreen);
            shown->SetEffectUnderlayDilate(2);
            shown->SetEffectStyle(effect);
            RunFrames(1);
            TweenColorLetters::BeginColorTween(shown->GetGameObject(), 2, AnimationLetterOrder::Forward, {kRed, kBlue});
            RunFrames(1);
            RunFrameOf(0.25);
            // The letters come last, over their copies.
            const UIGeometry& drawn = shown->GetGeometry();
            // The two letters own the last 8 vertices, and whatever comes before them belongs to
            // the effect. Those copies must keep the effect's colour.
            const int letters = drawn.cols.size() - 8;
            if (letters > 0) {
                EXPECT_THAT(drawn.cols[0].ToColor(), IsColor(kGreen));
            }
            EXPECT_THAT(drawn.cols[letters].ToColor(), IsColor({0.875f, 0, 0.125f}));
            EXPECT_THAT(drawn.cols[letters + 4].ToColor(), IsColor({0.375f, 0, 0.625f}));
            DestroyImmediate(shown->GetGameObject());
        }
    }
}

TEST_F(LetterTweensTest, LettersArriveInTheirOrder) {
    // The geometry is a live reference, so the resting height is saved before the tween moves it.
    const float rest = geometry.verts[0].y;
    const auto tween = TweenLetters::BeginTween(
        label->GetGameObject(), 1, TweenType::Linear, UITweener::Style::Once,
        {.animationOrder = AnimationLetterOrder::Reverse, .overlap = 0, .pos = {0, 40, 0}, .alpha = 0});
    tween->SetTweenFactor(0.25f);
    // Rebuilds the geometry without letting time pass, so the factor stays at 0.25.
    UIPanel::Refresh();
    EXPECT_NEAR(geometry.verts[0].y, rest + 40, 0.01);
    // Without overlap each of the two letters gets half of the tween, and in reverse the second
    // goes first. At 0.25 it is halfway, 20 above its rest at half alpha, while the first still
    // waits at 40, unseen.
    EXPECT_NEAR(geometry.verts[4].y, rest + 20, 0.01);
    EXPECT_EQ(geometry.cols[0].a, 0);
    EXPECT_NEAR(geometry.cols[4].a, 128, 1);

    RunFrames(60);
    EXPECT_FALSE(tween->IsEnabled());
    EXPECT_EQ(geometry.verts[0].y, rest);
}

}  // namespace
}  // namespace ferro
