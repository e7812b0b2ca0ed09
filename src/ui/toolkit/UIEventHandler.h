#pragma once

#include "platform/engine/base/Math.h"

namespace ferro {

/// A second base, which must be public, for a component that takes the event cameras' events. It gets them while it is
/// enabled and a collider on its own object is the top hit. UICamera's statics tell more about the running event.
class UIEventHandler {
public:
    /// The mouse has come over the object, or has left it.
    virtual void OnHover(bool /*isOver*/) {}
    /// The release goes to the object that was pressed, wherever it happens.
    virtual void OnPress(bool /*pressed*/) {}
    /// After a release over the pressed object, unless the pointer had moved far.
    virtual void OnClick() {}
    /// Once, when a press has lasted without a drag. A click may still follow.
    virtual void OnLongPress() {}
    virtual void OnDragStart() {}
    /// In pixels. The first step has all the way since the press.
    virtual void OnDrag(Vector2 /*delta*/) {}
    /// Before the release.
    virtual void OnDragEnd() {}
    /// Positive away from the user; a notch of the wheel is 0.1.
    virtual void OnScroll(float /*delta*/) {}
    /// A press selects its object, after OnPress, and so deselects the one before.
    virtual void OnSelect(bool /*selected*/) {}

protected:
    ~UIEventHandler() = default;
};

}  // namespace ferro
