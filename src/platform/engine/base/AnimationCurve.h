#pragma once

#include <vector>

namespace ferro {

/// One key of a curve. Tangents are slopes; an infinite one holds the earlier key's value until the later key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const Keyframe&) const = default;
};

/// A smooth curve through keys. It is level before its first key and after its last, and 0 without keys.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(const std::vector<Keyframe>& keys);

    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);

    float Evaluate(float time) const;

    /// Returns the key's index, or -1 when its time is taken or not finite.
    int AddKey(const Keyframe& key);
    /// Likewise, and makes the curve run smoothly through the key and its neighbours.
    int AddSmoothKey(float time, float value);

    /// In order of time.
    const std::vector<Keyframe>& GetKeys() const { return mKeys; }

    bool operator==(const AnimationCurve&) const = default;

private:
    void SmoothTangents(size_t index);

    std::vector<Keyframe> mKeys;
};

}  // namespace ferro
