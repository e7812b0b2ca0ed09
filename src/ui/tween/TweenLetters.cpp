/*
 * Animates the letters of a label by changing its geometry each time it is printed. A step of the
 * tween only asks for a reprint; MoveLetters, called through onPrinted, then reads the tween's
 * factor and poses each letter. PlanLetters gives every letter its own stretch of the tween, and
 * that plan holds until it is cleared or the number of letters changes.
 */
#include "ui/tween/TweenLetters.h"

#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UILabel.h"

namespace ferro {

void TweenLetters::AnimationProperties::Describe(FieldList<AnimationProperties>& fields) {
    fields.Field<&AnimationProperties::animationOrder>("animationOrder")
        .Field<&AnimationProperties::overlap>("overlap")
        .Field<&AnimationProperties::randomDurations>("randomDurations")
        .Field<&AnimationProperties::randomness>("randomness")
        .Field<&AnimationProperties::offsetRange>("offsetRange")
        .Field<&AnimationProperties::pos>("pos")
        .Field<&AnimationProperties::rot>("rot")
        .Field<&AnimationProperties::scale>("scale")
        .Field<&AnimationProperties::alpha>("alpha");
}

FERRO_DESCRIBE(TweenLetters) {
    type.Field<&TweenLetters::animationProp>("animationProp");
}

Handle<TweenLetters> TweenLetters::BeginTween(GameObject& object, float duration, TweenType type, Style style,
                                              const AnimationProperties& properties) {
    const Handle<TweenLetters> tween = object.GetOrAddComponent<TweenLetters>();
    tween->animationProp = properties;
    tween->method = type;
    tween->style = style;
    tween->duration = duration;
    // Makes the next printing plan again, with the new properties and fresh random values.
    tween->mLetters.clear();
    // The direction first: a tween that was on its way back would else be reset to its end.
    tween->Play(true);
    tween->ResetToBeginning();
    return tween;
}

void TweenLetters::OnEnable() {
    Base::OnEnable();
    mLetters.clear();
    mLabel = GetComponent<UILabel>();
    if (mLabel) mPrinted = mLabel->onPrinted.Subscribe([this](UIGeometry& geometry) { MoveLetters(geometry); });
}

void TweenLetters::OnDisable() {
    Base::OnDisable();
    // Dropped before the reprint, so that the letters are printed in their places.
    mPrinted = {};
    if (mLabel) mLabel->Reprint();
}

// Each letter eases its own progress, so the eased factor of the whole is of no use.
void TweenLetters::OnUpdate(float /*factor*/, bool /*isFinished*/) {
    if (mLabel) mLabel->Reprint();
}

void TweenLetters::PlanLetters(int count) {
    const AnimationProperties& plan = animationProp;
    // The share is such that the last letter arrives just as the tween ends. With 5 letters and an
    // overlap of 0.5 the lead is 0.5 and the share 1/3: the starts are 1/6 apart, and the last
    // runs from 2/3 to 1.
    const float lead = 1 - Clamp01(plan.overlap), share = 1 / (1 + (count - 1) * lead);
    mLetters.resize(count);
    float start = 0;
    for (const int index : MakeLetterOrder(count, plan.animationOrder)) {
        Letter& letter = mLetters[index];
        letter.duration = plan.randomDurations
                              ? Lerp(Clamp01(plan.randomness.x), Clamp01(plan.randomness.y), RandomBetween(0, 1))
                              : share;
        // A random start leaves room for the letter's duration, so that it too arrives by the end
        // of the tween.
        letter.start = plan.randomDurations ? RandomBetween(0, 1) * (1 - letter.duration) : start;
        letter.offset = plan.offsetRange * Vector2{RandomBetween(-1, 1), RandomBetween(-1, 1)};
        start += share * lead;
    }
}

void TweenLetters::MoveLetters(UIGeometry& geometry) {
    const std::vector<int>& starts = mLabel->GetLetterStarts();
    if (starts.size() != mLetters.size()) PlanLetters(static_cast<int>(starts.size()));
    for (size_t i = 0; i < starts.size(); ++i) {
        const int first = starts[i], end = i + 1 < starts.size() ? starts[i + 1] : geometry.verts.size();
        // Stops at a letter that has no vertices or runs past the geometry; that letter and those
        // after it stay as printed.
        if (first >= end || end > geometry.verts.size()) return;
        const Letter& letter = mLetters[i];
        // Negative while the letter waits for its turn; the clamp below then holds it at its
        // starting pose.
        const float passed = GetTweenFactor() - letter.start;
        // What is left of the way: 1 at the starting pose, 0 in place, and below 0 where a curve
        // overshoots. A letter whose time is up takes 1 without the division, which matters when
        // its duration is 0.
        const float left = 1 - Ease(passed >= letter.duration ? 1 : Clamp01(passed / letter.duration));

        // The middle between two opposite corners of the letter's first quad. Any further quads
        // turn and scale about the same point, so the letter stays in one piece.
        const Vector3 centre = (geometry.verts[first] + geometry.verts[first + 2]) / 2.f;
        const Matrix4x4 pose =
            ComposeMatrix(centre + (animationProp.pos + Vector3(letter.offset, 0)) * left,
                          FromEuler(animationProp.rot * left), glm::mix(Vector3(1), animationProp.scale, left));
        // Clamped because an overshooting curve could carry it out of the range that fits a byte
        // of alpha.
        const float alpha = Clamp01(glm::mix(1.f, animationProp.alpha, left));
        for (int vertex = first; vertex < end; ++vertex) {
            // Kept flat, so that a letter that is turned stays within the camera's depth.
            geometry.verts[vertex] = {Vector2(MultiplyPointAffine(pose, geometry.verts[vertex] - centre)), 0};
            // Multiplied into the printed alpha, so that a label that is itself half faded stays
            // so.
            geometry.cols[vertex].a = static_cast<uint8_t>(RoundToInt(geometry.cols[vertex].a * alpha));
        }
    }
}

}  // namespace ferro
