#pragma once

#include "platform/engine/base/Signal.h"
#include "ui/tween/LetterOrder.h"
#include "ui/tween/UITweener.h"

namespace ferro {

class UIGeometry;
class UILabel;
template <class T, class Owner>
class FieldList;

/// Brings the letters of the label beside it to their places, one after the other. While it is disabled they are there.
class TweenLetters final : public UITweener {
    FERRO_OBJECT(TweenLetters, UITweener);

public:
    struct AnimationProperties {
        AnimationLetterOrder animationOrder = AnimationLetterOrder::Random;
        /// With 0 a letter starts when the one before has arrived; with 1 all go together.
        float overlap = 0.5f;
        /// Each letter takes a share of the tween between the two of `randomness`, at any time in it.
        bool randomDurations = false;
        Vector2 randomness{0.25f, 0.75f};
        /// Each letter starts up to this far from `pos`, to either side.
        Vector2 offsetRange{0, 0};

        // How a letter starts.
        Vector3 pos{0, 0, 0};
        Vector3 rot{0, 0, 0};
        Vector3 scale{1, 1, 1};
        float alpha = 1;

        static void Describe(FieldList<AnimationProperties, AnimationProperties>& fields);
    };

    /// Starts the object's letter tween, or a new one, from its beginning.
    static Handle<TweenLetters> BeginTween(GameObject& object, float duration, TweenType type, Style style,
                                           const AnimationProperties& properties);

    AnimationProperties animationProp;

private:
    struct Letter {
        float start = 0, duration = 1;  ///< Shares of the tween.
        Vector2 offset{0, 0};
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate(float factor, bool isFinished) override;

    void PlanLetters(int count);
    void MoveLetters(UIGeometry& geometry);

    Handle<UILabel> mLabel;
    Subscription mPrinted;
    std::vector<Letter> mLetters;
};

}  // namespace ferro
