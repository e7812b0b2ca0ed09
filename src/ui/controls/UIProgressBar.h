#pragma once

#include "ui/toolkit/EventDelegate.h"
#include "ui/toolkit/UIWidget.h"
#include "ui/toolkit/UIWidgetContainer.h"

namespace ferro {

/// Shows a value from 0 to 1 by how much of its foreground widget is drawn, and by the place of a thumb.
class UIProgressBar : public UIWidgetContainer {
    FERRO_OBJECT(UIProgressBar, UIWidgetContainer);

public:
    enum class FillDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    /// With 2 or more, the value snaps to that many evenly spaced ones.
    int numberOfSteps = 0;
    /// When the value, as it is read, has changed on a bar that has started and is active.
    EventDelegate::List onChange;

    float GetValue() const;
    /// The widgets follow inside the call, and the listeners run there.
    void SetValue(float value);

    /// `callback` gets each new clamped value, before any snapping, also while the bar is inactive.
    void OnValueChange(LuaFunction callback) { mValueChangeCallBack = std::move(callback); }

    Handle<Transform> GetThumb() const { return mThumb; }
    void SetThumb(Handle<Transform> thumb) { Change(mThumb, thumb); }
    Handle<UIWidget> GetForegroundWidget() const { return mForeground; }
    void SetForegroundWidget(Handle<UIWidget> widget) { Change(mForeground, widget); }
    Handle<UIWidget> GetBackgroundWidget() const { return mBackground; }
    void SetBackgroundWidget(Handle<UIWidget> widget) { Change(mBackground, widget); }
    FillDirection GetFillDirection() const { return mFill; }
    void SetFillDirection(FillDirection direction) { Change(mFill, direction); }
    /// That of the foreground; writing fades background and thumb with it.
    float GetAlpha() const { return mForeground ? mForeground->GetAlpha() : 1; }
    void SetAlpha(float alpha);

    /// Brings the widgets in line with the value now. The thumb follows a foreground that changes by itself too.
    virtual void ForceUpdate();

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnDestroy() override { mValueChangeCallBack = {}; }

    /// One of the widgets has been replaced on a bar that has started; also at the start.
    virtual void OnPartsChanged() {}

    bool IsHorizontal() const { return mFill == FillDirection::LeftToRight || mFill == FillDirection::RightToLeft; }
    bool IsInverted() const { return mFill == FillDirection::RightToLeft || mFill == FillDirection::TopToBottom; }

    // Shares run along the foreground in the direction of the fill.

    /// Draws the foreground between two shares, and nothing else of it.
    void ShowSpan(float begin, float end);
    void PlaceThumb(float share);
    /// Where the pointer of the running event is. Not clamped.
    std::optional<float> GetPointerShare() const;

private:
    template <class T>
    void Change(T& field, T value) {
        if (std::exchange(field, value) == value || !mStarted) return;
        OnPartsChanged();
        ForceUpdate();
    }

    /// The foreground's rectangle less its border, in its own space: where it begins and where it ends.
    std::pair<Vector3, Vector3> GetTrack() const;
    /// The same in the space of the thumb's parent.
    std::pair<Vector3, Vector3> GetThumbTrack() const;

    float mValue = 1;
    FillDirection mFill = FillDirection::LeftToRight;
    Handle<Transform> mThumb;
    Handle<UIWidget> mForeground;
    Handle<UIWidget> mBackground;
    LuaFunction mValueChangeCallBack;
    std::pair<Vector3, Vector3> mSeenTrack;
    bool mStarted = false;
};

}  // namespace ferro
