/*
 * Keeps the keys sorted by strictly rising time and computes values between them. Keys enter
 * through AddKey, which finds the place by binary search and refuses a time that is taken;
 * Evaluate relies on that order for its own search. AddSmoothKey then derives tangents from
 * neighbouring keys, where AddKey takes them as given.
 */
#include "platform/engine/base/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace ferro {
namespace {

float Slope(const Keyframe& from, const Keyframe& to) {
    return from.time == to.time ? 0 : (to.value - from.value) / (to.time - from.time);
}

float Hermite(const Keyframe& from, const Keyframe& to, float time) {
    if (!std::isfinite(from.outTangent) || !std::isfinite(to.inTangent)) return from.value;
    const float span = to.time - from.time;
    // AddKey admits no two keys of the same time, so the span is above zero here.
    const float t = (time - from.time) / span;
    const float rest = 1 - t;
    return rest * rest * ((1 + 2 * t) * from.value + t * span * from.outTangent) +
           t * t * ((3 - 2 * t) * to.value - rest * span * to.inTangent);
}

}  // namespace

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
    for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float slope = Slope({startTime, startValue}, {endTime, endValue});
    return AnimationCurve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
    if (mKeys.empty()) return 0;
    // This finds the first key later than `time`, so a time right on a key begins that key's
    // segment and gives its exact value, even after a step.
    const auto next = std::ranges::upper_bound(mKeys, time, {}, &Keyframe::time);
    if (next == mKeys.begin()) return mKeys.front().value;
    if (next == mKeys.end()) return mKeys.back().value;
    return Hermite(next[-1], *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    const auto next = std::ranges::lower_bound(mKeys, key.time, {}, &Keyframe::time);
    if (next != mKeys.end() && next->time == key.time) return -1;
    const auto index = static_cast<int>(next - mKeys.begin());
    mKeys.insert(next, key);
    return index;
}

int AnimationCurve::AddSmoothKey(float time, float value) {
    const int index = AddKey({time, value});
    if (index < 0) return index;
    const size_t last = std::min<size_t>(index + 1, mKeys.size() - 1);
    for (size_t i = std::max(index - 1, 0); i <= last; ++i) SmoothTangents(i);
    return index;
}

void AnimationCurve::SmoothTangents(size_t index) {
    // An end key stands in for its missing neighbour, and a lone key gets slope 0. With (0, 0),
    // (1, 1) and (2, 4) the middle slope is (4 - 0) / (2 - 0) = 2.
    const Keyframe& before = mKeys[index == 0 ? 0 : index - 1];
    const Keyframe& after = mKeys[std::min(index + 1, mKeys.size() - 1)];
    mKeys[index].inTangent = mKeys[index].outTangent = Slope(before, after);
}

}  // namespace ferro
