#pragma once

#include "platform/engine/base/Math.h"

namespace ferro {

/// A second base, which must be public, for a component that a UIDragScrollView below it can scroll.
class UIScrollTarget {
public:
    virtual void Press(bool pressed) = 0;
    virtual void OnDragStart() {}
    virtual void Drag(Vector2 delta) = 0;
    virtual void OnDragEnd() {}
    virtual void Scroll(float /*delta*/) {}

protected:
    ~UIScrollTarget() = default;
};

}  // namespace ferro
