/*
 * Colours a label's letters while the label is being printed. Each frame asks for a reprint, and
 * the handler on onPrinted then writes the colours of that moment into the geometry. The start
 * time of each letter is kept between printings, and is made anew when the number of vertices or
 * letters changes.
 */
#include "ui/tween/TweenColorLetters.h"

#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UILabel.h"

namespace ferro {

FERRO_DESCRIBE(TweenColorLetters) {
    type.Field<&TweenColorLetters::animationOrder>("animationOrder")
        .Field<&TweenColorLetters::duration>("duration")
        .Field<&TweenColorLetters::color>("color");
}

Handle<TweenColorLetters> TweenColorLetters::BeginColorTween(GameObject& object, float duration,
                                                             AnimationLetterOrder order, std::vector<Color> colors) {
    const Handle<TweenColorLetters> tween = object.GetOrAddComponent<TweenColorLetters>();
    tween->duration = duration;
    tween->animationOrder = order;
    tween->color = std::move(colors);
    // Forces new start times even if the tween was already enabled.
    tween->mVertexCount = -1;
    tween->SetEnabled(true);
    return tween;
}

void TweenColorLetters::OnEnable() {
    mVertexCount = -1;
    mLabel = GetComponent<UILabel>();
    if (mLabel) mPrinted = mLabel->onPrinted.Subscribe([this](UIGeometry& geometry) { ColorLetters(geometry); });
}

void TweenColorLetters::OnFrame() {
    if (mLabel) mLabel->Reprint();
}

void TweenColorLetters::OnDisable() {
    // Let go before the reprint, so that the label's last printing is left without these colours.
    mPrinted = {};
    if (mLabel) mLabel->Reprint();
}

// Only the letters have been printed yet: their shadows and outlines are copied from them later. A bold or an
// underlined letter has more than one quad.
void TweenColorLetters::ColorLetters(UIGeometry& geometry) {
    // GetColorAt needs two colours, or the upper bound of its clamp would fall below the lower
    // one. The negated test also turns away a duration that is not a number.
    if (!geometry.HasVertices() || color.size() < 2 || !(duration > 0)) return;
    const std::vector<int>& starts = mLabel->GetLetterStarts();
    const int count = static_cast<int>(starts.size()), vertices = geometry.cols.size();
    const double now = Time::GetRealTimeAsDouble();
    // The exchange stands first so that it runs whatever the second test says, and the new count
    // is always stored.
    if (std::exchange(mVertexCount, vertices) != vertices || std::ssize(mLetter) != count) {
        mLetter.resize(count);
        int turn = 0;
        // The starts are spread over one duration: with 2 seconds and 4 letters they lie 0, 0.5, 1
        // and 1.5 seconds from now, given out in the chosen order.
        for (const int letter : MakeLetterOrder(count, animationOrder))
            mLetter[letter] = now + turn++ * (double{duration} / count);
    }
    for (int letter = 0; letter < count; ++letter) {
        // Negative until the letter's start. Taking off the floor still gives a share of a cycle:
        // -0.25 becomes 0.75, so a waiting letter is coloured too.
        const double cycles = (now - mLetter[letter]) / duration;
        const Color32 mixed = Color32::From(GetColorAt(static_cast<float>(cycles - std::floor(cycles))));
        const int end = letter + 1 < count ? starts[letter + 1] : vertices;
        for (int vertex = starts[letter]; vertex < std::min(end, vertices); ++vertex) {
            Color32& shown = geometry.cols[vertex];
            // The alpha stays as printed, so a fade of the label is kept.
            shown = {mixed.r, mixed.g, mixed.b, shown.a};
        }
    }
}

// The progress of the whole cycle also blends within a pair of colours.
Color TweenColorLetters::GetColorAt(float progress) const {
    const int count = static_cast<int>(color.size());
    // With three colours, progress 0.1 gives 0.8, rounded to 1, the first pair; 0.5 gives 2, the
    // second pair; 0.9 gives 3, which is clamped to 2.
    const int next = std::clamp(RoundToInt(progress * count + 0.5f), 1, count - 1);
    return Lerp(color[next - 1], color[next], progress);
}

}  // namespace ferro
