#pragma once

#include "ui/tween/UITweener.h"

namespace ferro {

/// A tween of one value of its object.
template <class Value>
class ValueTween : public UITweener {
public:
    Value from;
    Value to;

    /// Without what it works on, a tween reads a neutral value and writes nothing.
    virtual Value GetValue() const = 0;
    virtual void SetValue(Value value) = 0;

    void SetStartToCurrentValue() final { from = GetValue(); }
    void SetEndToCurrentValue() final { to = GetValue(); }

protected:
    explicit ValueTween(Value initial = {}) : from(initial), to(initial) {}

    /// Starts a `T` from the present value. Without a duration it arrives inside the call, and calls nobody back.
    template <class T>
    static Handle<T> BeginTo(Handle<GameObject> object, float duration, Value target) {
        const Handle<T> tween = UITweener::Begin<T>(object, duration);
        if (tween) tween->HeadFor(target);
        return tween;
    }

    void HeadFor(Value target) {
        from = GetValue();
        to = target;
        if (duration > 0) return;
        Sample(1, true);
        SetEnabled(false);
    }

    /// Not clamped, so that a curve may overshoot.
    Value Blend(float factor) const { return static_cast<Value>(from * (1 - factor) + to * factor); }
    void OnUpdate(float factor, bool /*isFinished*/) override { SetValue(Blend(factor)); }

    /// For FERRO_DESCRIBE.
    template <class Builder>
    static Builder& DescribeEnds(Builder& type) {
        type.template Field<&ValueTween::from>("from").template Field<&ValueTween::to>("to");
        return type;
    }
};

}  // namespace ferro
