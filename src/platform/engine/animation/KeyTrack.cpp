/*
 * Checks keyed values once, when a track is built, and then samples them at any time. Locate finds
 * the two keys around a time and the fraction between them, and Evaluate or a slerp blends their
 * values. Sampling indexes the values without checks of its own, so it depends on the counts and
 * the order that the constructor enforces.
 */
#include "platform/engine/animation/KeyTrack.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ferro {
namespace {

constexpr size_t kValuesPerCubicKey = 3;

bool IsFinite(Vector4 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace

KeyTrack::KeyTrack(std::vector<float> times, std::vector<Vector4> values, Interpolation interpolation)
    : mTimes(std::move(times)), mValues(std::move(values)), mInterpolation(interpolation) {
    const size_t valuesPerKey = interpolation == Interpolation::Cubic ? kValuesPerCubicKey : 1;
    // Two linear keys need two values, two cubic keys six.
    if (mValues.size() != mTimes.size() * valuesPerKey) {
        throw DataError(fmt::format("a track has {} times but {} values", mTimes.size(), mValues.size()));
    }
    const auto isFiniteTime = [](float time) { return std::isfinite(time); };
    if (!std::ranges::all_of(mTimes, isFiniteTime) || !std::ranges::all_of(mValues, IsFinite)) {
        throw DataError("a key is not a finite number");
    }
    if (!std::ranges::is_sorted(mTimes)) throw DataError("keys are not in order of time");
}

KeyTrack KeyTrack::FromJson(const Json& keys, int width, Interpolation interpolation) {
    std::vector<float> times;
    std::vector<Vector4> values;
    for (const Json& key : keys.AsArray()) {
        const Json::Array& numbers = key.AsArray();
        if (std::ssize(numbers) != width + 1) throw DataError(fmt::format("a key must have {} numbers", width + 1));
        times.push_back(numbers[0].AsFloat());
        Vector4& value = values.emplace_back();
        for (int i = 0; i < width; ++i) value[i] = numbers[i + 1].AsFloat();
    }
    return {std::move(times), std::move(values), interpolation};
}

Vector4 KeyTrack::Sample(float time, Vector4 absent) const {
    return IsEmpty() ? absent : Evaluate(Locate(time));
}

Quaternion KeyTrack::SampleRotation(float time) const {
    if (IsEmpty()) return {};
    const Span span = Locate(time);
    // Blending components does not keep a quaternion at unit length, so the result is normalised.
    // Linear keys use slerp instead.
    if (mInterpolation != Interpolation::Linear) return Normalized(ToQuaternion(Evaluate(span)));
    return Normalized(glm::slerp(ToQuaternion(mValues[span.from]), ToQuaternion(mValues[span.to]), span.fraction));
}

// Finds the first key later than `time`. With keys at 0, 1 and 3, time 2 gives keys 1 and 2 and
// the fraction 0.5. Since the later key lies strictly after `time` and the earlier one does not,
// the divisor is above zero even where keys share a time.
KeyTrack::Span KeyTrack::Locate(float time) const {
    const size_t next = std::upper_bound(mTimes.begin(), mTimes.end(), time) - mTimes.begin();
    if (next == 0) return {0, 0, 0};
    if (next == mTimes.size()) return {next - 1, next - 1, 0};
    return {next - 1, next, (time - mTimes[next - 1]) / (mTimes[next] - mTimes[next - 1])};
}

Vector4 KeyTrack::Evaluate(const Span& span) const {
    const float t = span.fraction;
    if (mInterpolation == Interpolation::Step) return mValues[span.from];
    if (mInterpolation == Interpolation::Linear) return mValues[span.from] * (1 - t) + mValues[span.to] * t;

    const Vector4* from = &mValues[span.from * kValuesPerCubicKey];
    const Vector4* to = &mValues[span.to * kValuesPerCubicKey];
    const float seconds = mTimes[span.to] - mTimes[span.from];
    const float rest = 1 - t;
    // Hermite blend. Slopes are per second, hence the factor `seconds`. Halfway, each value weighs
    // 0.5 and the slopes seconds / 8, the second one negative. At t = 0 only from[1] remains,
    // which also serves a single key.
    return from[1] * (rest * rest * (1 + 2 * t)) + from[2] * (seconds * t * rest * rest) +
           to[1] * (t * t * (3 - 2 * t)) - to[0] * (seconds * t * t * rest);
}

}  // namespace ferro
