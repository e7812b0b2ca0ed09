#pragma once

#include <vector>

#include "platform/engine/base/Json.h"
#include "platform/engine/base/Math.h"

namespace ferro {

enum class Interpolation { Step, Linear, Cubic };

/// Up to four numbers keyed over time. It is level before its first key and after its last.
class KeyTrack {
public:
    KeyTrack() = default;
    /// A cubic track has three values a key: the slope into it, its value and the slope out of it.
    /// Throws DataError unless the counts agree, the times ascend and every number is finite.
    KeyTrack(std::vector<float> times, std::vector<Vector4> values, Interpolation interpolation);

    /// Reads [[time, number, ...], ...] with `width` numbers behind each time. Null gives an empty track.
    static KeyTrack FromJson(const Json& keys, int width, Interpolation interpolation = Interpolation::Linear);

    bool IsEmpty() const { return mTimes.empty(); }
    float GetEndTime() const { return mTimes.empty() ? 0 : mTimes.back(); }

    /// `absent` is what a track without keys gives.
    Vector4 Sample(float time, Vector4 absent = {}) const;
    /// Takes the values as quaternions (x, y, z, w) and turns the short way between them.
    Quaternion SampleRotation(float time) const;

private:
    /// A place between two keys, which are the same one outside the keyed time.
    struct Span {
        size_t from, to;
        float fraction;
    };

    Span Locate(float time) const;
    Vector4 Evaluate(const Span& span) const;

    std::vector<float> mTimes;
    std::vector<Vector4> mValues;
    Interpolation mInterpolation = Interpolation::Linear;
};

inline Quaternion ToQuaternion(Vector4 v) {
    return {v.w, v.x, v.y, v.z};
}

inline Vector4 ToVector(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

}  // namespace ferro
