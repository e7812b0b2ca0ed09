#pragma once

#include "platform/engine/base/Signal.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"
#include "ui/tween/LetterOrder.h"

namespace ferro {

class UIGeometry;
class UILabel;

/// Cycles the letters of the label beside it through a list of colours, each letter a little after the one before.
/// It runs on real time. With fewer than two colours, or without a positive duration, it colours nothing.
class TweenColorLetters final : public FerroBehaviour {
    FERRO_OBJECT(TweenColorLetters, FerroBehaviour);

public:
    /// Starts the one that the object has, or a new one.
    static Handle<TweenColorLetters> BeginColorTween(GameObject& object, float duration, AnimationLetterOrder order,
                                                     std::vector<Color> colors);

    AnimationLetterOrder animationOrder = AnimationLetterOrder::Random;
    /// Of one cycle, and of one sweep across the text.
    float duration = 1;
    std::vector<Color> color;

private:
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

    void ColorLetters(UIGeometry& geometry);
    Color GetColorAt(float progress) const;

    Handle<UILabel> mLabel;
    Subscription mPrinted;
    int mVertexCount = -1;        ///< That which mLetter was made for.
    std::vector<double> mLetter;  ///< When each letter's first cycle starts.
};

}  // namespace ferro
