#pragma once

#include "ui/controls/UIProgressBar.h"

namespace ferro {

class SliderGrip;

/// A progress bar that the user sets, by a collider on its own object or on that of background, foreground or thumb.
class UISlider : public UIProgressBar {
    FERRO_OBJECT(UISlider, UIProgressBar);

public:
    /// At each release.
    std::function<void()> onDragFinished;

protected:
    /// The value that puts the handle's middle at that share of the track, and the reverse.
    virtual float ShareToValue(float share) const { return share; }
    virtual float ValueToShare(float value) const { return value; }
    /// Whether a press on that object and at that share takes hold of the handle, rather than making it jump there.
    virtual bool GrabsHandle(const GameObject& pressed, float share) const;

private:
    friend class SliderGrip;

    void OnPartsChanged() final;
    void Press(const GameObject& part, bool pressed);
    void FollowPointer();

    float mGrabOffset = 0;
};

class UIScrollBar final : public UISlider {
    FERRO_OBJECT(UIScrollBar, UISlider);

public:
    /// The share of the foreground that is drawn. The value moves it from one end to the other.
    float GetBarSize() const { return mSize; }
    void SetBarSize(float size);

    void ForceUpdate() override;

private:
    float ShareToValue(float share) const override;
    float ValueToShare(float value) const override { return Lerp(mSize * 0.5f, 1 - mSize * 0.5f, value); }
    bool GrabsHandle(const GameObject& pressed, float share) const override;

    float mSize = 1;
};

}  // namespace ferro
