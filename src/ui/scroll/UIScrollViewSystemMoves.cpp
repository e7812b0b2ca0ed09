// Everything that moves the clip: drags, flings, docking and the scripts' moves.

#include "platform/engine/base/Time.h"
#include "ui/scroll/UIScrollViewSystem.h"
#include "ui/tween/Tween.h"

namespace ferro {
namespace {

constexpr TweenType scrollTweenType = TweenType::Expo_EaseOut;

// In seconds.
constexpr float kMoveTime = 0.2f;
constexpr float kDockTime = 0.5f;
constexpr float kShortestFlingTime = 0.3f;

/// How fast the measured speed follows the finger's, each second.
constexpr float kSpeedSmoothing = 10;
/// The share of a fling's speed that is left after a second.
constexpr double kSpeedKept = 0.135;
/// In units a second; a slower fling has ended.
constexpr double kLeastSpeed = 1;
constexpr float kLeastFlingDistance = 0.01f;
/// The share of its coasting time that a fling really takes.
constexpr float ReduceAcce = 0.3f;

// How far a fling carries and how long it coasts; both 0 means that there is no fling.
struct Coast {
    float distance = 0;
    float seconds = 0;
};

/// Where a speed leads that decays once in each step: the sum of a geometric series.
Coast CoastOut(float speed, double step) {
    const double decay = std::pow(kSpeedKept, step);
    const double first = speed * decay;
    // A step of 0 makes the decay 1, which would divide by zero below. A first term under
    // kLeastSpeed means that the fling is over before it begins.
    if (decay >= 1 || std::abs(first) < kLeastSpeed) return {};
    // Counts the terms that are still at kLeastSpeed or above. A speed of 1000 with steps of 0.02
    // s gives a decay of about 0.961 and 172 steps, so about 489 units in 3.44 s.
    const double steps = std::floor(std::log(kLeastSpeed / std::abs(first)) / std::log(decay)) + 1;
    return {static_cast<float>(step * first * (1 - std::pow(decay, steps)) / (1 - decay)),
            static_cast<float>(step * steps)};
}

// Takes the floor and then goes up to the next even number: 2.9 gives 2, 3 gives 4 and -2.5 gives
// -2.
float RoundToEven(float offset) {
    return 2 * std::ceil(std::floor(offset) / 2);
}

}  // namespace

bool UIScrollViewSystem::PrepareMove() {
    ApplyPendingChanges();
    return IsReady() && !mCellList.empty();
}

// Offsets are those of the clip's centre. With bounds from 0 to 1000 and a clip 400 long it runs
// from 200 to 800, a GetTravel of 600; bounds shorter than the clip make the travel negative.
float UIScrollViewSystem::GetStartOffset() const {
    return minBounds + GetLength(GetClipHalfSize());
}

float UIScrollViewSystem::GetEndOffset() const {
    return maxBounds - GetLength(GetClipHalfSize());
}

float UIScrollViewSystem::GetTravel() const {
    return maxBounds - minBounds - GetLength(GetClipSize());
}

// Takes no distance: the caller sets moveDistance, and StepMove scales it from the position and
// time noted here.
void UIScrollViewSystem::StartMove(float duration) {
    needDock = false;
    mShouldMove = dirty = true;
    moveStart = Time::GetRealTimeAsDouble();
    moveStartPos = GetClipPosition();
    tweenDuration = duration;
}

void UIScrollViewSystem::StartQuickMove(float offset, bool force) {
    moveDistance = Flip(offset - ToOffset(GetClipPosition()));
    // A duration of 0 lets StepMove finish at its next call, since no time at all then counts as
    // the whole.
    StartMove(force || IsSettling() ? 0 : kMoveTime);
}

void UIScrollViewSystem::MoveTo(int index, bool force) {
    if (!PrepareMove() || index < 0 || index >= GetCellCount() || (!force && Fits())) return;
    const float target = GetLeadingEdge(mCellList[index]) + GetLength(GetClipHalfSize());
    if (target >= GetStartOffset() && target <= GetEndOffset()) return StartQuickMove(target, force);
    moveDistance = 0;
    target < GetStartOffset() ? MoveToMin(force) : MoveToMax(force);
}

void UIScrollViewSystem::MoveToMin(bool force) {
    if (PrepareMove() && (force || !IsAtStart())) StartQuickMove(GetStartOffset(), force);
}

void UIScrollViewSystem::MoveToMax(bool force) {
    if (PrepareMove() && (force || !(Fits() || IsAtEnd()))) StartQuickMove(GetEndOffset(), force);
}

void UIScrollViewSystem::ScrollNext() {
    if (!PrepareMove() || mShouldMove || Fits() || IsAtEnd()) return;
    const int leading = FindLeadingCell();
    // One step is as long as the leading cell, while ScrollPrevious takes the size of the cell
    // before it. Calls during a move are dropped, so they do not add up.
    if (leading < GetCellCount()) moveDistance = Flip(GetLength(mCellList[leading].size));
    StartMove(kMoveTime);
}

void UIScrollViewSystem::ScrollPrevious() {
    if (!PrepareMove() || mShouldMove || Fits() || IsAtStart()) return;
    const int leading = FindLeadingCell();
    if (leading == 0) return;
    if (leading < GetCellCount()) moveDistance = Flip(-GetLength(mCellList[leading - 1].size));
    StartMove(kMoveTime);
}

void UIScrollViewSystem::ScrollDistance(float distance) {
    if (!PrepareMove() || mShouldMove || !std::isfinite(distance)) return;
    moveDistance = distance;
    StartMove(kMoveTime);
}

void UIScrollViewSystem::ForceToStop(bool stillCallBack) {
    // Cleared before the callback, so that a new move started from there is not undone.
    mShouldMove = false;
    moveDistance = 0;
    if (stillCallBack) mMoveStopCallBack();
}

void UIScrollViewSystem::StepMove() {
    const double elapsed = Time::GetRealTimeAsDouble() - moveStart;
    const float progress = elapsed >= tweenDuration ? 1 : static_cast<float>(elapsed / tweenDuration);
    // Measured from the start of the move and not from the last step, so rounding does not add up
    // and a slow frame catches up.
    const float offset = RoundToEven(Tween::tweenTo(progress, scrollTweenType) * moveDistance);
    const Vector2 position = moveStartPos + (IsVertical() ? Vector2(0, offset) : Vector2(offset, 0));
    // After a slow frame the last step is a long one, and brings other cells into view.
    dirty |= progress < 1 || position != GetClipPosition();
    SetClipPosition(position);
    if (progress >= 1) ForceToStop(true);
}

void UIScrollViewSystem::Press(bool pressed) {
    if (!IsReady()) return;
    if (!pressed) return Release();
    mMoveSpeed = 0;
    mShouldMove = false;
    mLastTouchPos = mRenderer.GetTouchPoint();
}

void UIScrollViewSystem::OnDragStart() {
    if (!IsReady()) return;
    mDragging = true;
    mLastClipPos = GetClipPosition();
}

void UIScrollViewSystem::Drag(Vector2 /*delta*/) {
    if (!IsReady()) return;
    const Vector2 touch = mRenderer.GetTouchPoint();
    // The finger's way since the last call or Press, on the scrolling axis alone. The clip moves
    // against it, so the content follows the finger.
    const Vector2 delta =
        (touch - std::exchange(mLastTouchPos, touch)) * (IsVertical() ? Vector2(0, 1) : Vector2(1, 0));
    movementType == MovemenType::Clamped ? DragClamped(delta) : SetClipPosition(GetClipPosition() - delta);
    dirty = true;
}

void UIScrollViewSystem::DragClamped(Vector2 delta) {
    if (!PrepareMove()) return;
    // Where the clip lies in the top left corner of the first cell, and in the bottom right one of the last.
    const Cell &first = mCellList.front(), &last = mCellList.back();
    const Vector2 start = first.position + (GetClipSize() - first.size) * Vector2(0.5f, -0.5f);
    const Vector2 end = last.position - (GetClipSize() - last.size) * Vector2(0.5f, -0.5f);
    // y falls along the list, so cells shorter than the clip put end.y above start.y. The minimum
    // then pins the clip to the start and keeps the bounds of std::clamp in order; across, such a
    // clip is centred instead.
    const float lowest = std::min(start.y, end.y);

    const Vector2 clip = GetClipPosition(), wanted = clip - delta;
    if (IsVertical() ? clip.y < lowest || clip.y > start.y : clip.x < start.x || clip.x > end.x) mMoveSpeed = 0;
    SetClipPosition({end.x < start.x ? (start.x + end.x) / 2 : std::clamp(wanted.x, start.x, end.x),
                     std::clamp(wanted.y, lowest, start.y)});
}

void UIScrollViewSystem::SampleDragSpeed() {
    const float seconds = Time::GetUnscaledDeltaTime();
    if (seconds <= 0) return;
    const float speed = Flip(ToOffset(GetClipPosition() - mLastClipPos)) / seconds;
    // At 0.02 s a frame the speed goes a fifth of the way to the new sample; from 0.1 s on it
    // takes the sample whole.
    mMoveSpeed += Clamp01(seconds * kSpeedSmoothing) * (speed - mMoveSpeed);
}

void UIScrollViewSystem::Release() {
    ReCalCellList();
    const Coast coast = CoastOut(std::exchange(mMoveSpeed, 0), Time::GetUnscaledDeltaTime());
    moveDistance = coast.distance;
    tweenDuration = std::max(coast.seconds * ReduceAcce, kShortestFlingTime);
    moveStart = Time::GetRealTimeAsDouble();
    moveStartPos = GetClipPosition();
    mShouldMove = std::abs(moveDistance) >= kLeastFlingDistance;

    const float travelled = ToOffset(moveStartPos - mOriClipStartPos);
    const float predicted = travelled + Flip(moveDistance);
    // With no travel, or a negative one, one of the two tests always holds, and the release asks
    // for docking.
    if (predicted <= 0 || predicted >= GetTravel()) {
        needDock = true;
    } else if (autoDock) {
        DockWithCell();
    }
    mOnRelease(moveDistance + Flip(travelled));
}

void UIScrollViewSystem::DockWithCell() {
    const float edge = ToOffset(moveStartPos) + Flip(moveDistance) - GetLength(GetClipHalfSize());
    // The first cell that ends beyond the clip's leading edge, which relies on trailing edges that
    // ascend through the list.
    const auto cell =
        std::ranges::partition_point(mCellList, [&](const Cell& other) { return GetTrailingEdge(other) <= edge; });
    if (cell == mCellList.end() || GetLeadingEdge(*cell) >= edge) return;
    // Landing at 230 in a cell from 200 to 300 goes back by 30, at 270 forward by 30. In the last
    // cell it goes back from anywhere.
    const bool stays = edge <= ToOffset(cell->position) || cell + 1 == mCellList.end();
    moveDistance += Flip((stays ? GetLeadingEdge(*cell) : GetTrailingEdge(*cell)) - edge);
    mShouldMove = true;
}

void UIScrollViewSystem::AutoDock() {
    const float travelled = ToOffset(GetClipPosition() - mOriClipStartPos);
    // Picks the end nearer to the predicted place: with a travel of 600, below 300 is the start
    // and from 300 on the far end.
    const bool toStart = Fits() || travelled + Flip(moveDistance) < GetTravel() / 2;
    moveDistance = Flip((toStart ? 0 : GetTravel()) - travelled);
    StartMove(firstWrap ? 0 : kDockTime);
}

}  // namespace ferro
