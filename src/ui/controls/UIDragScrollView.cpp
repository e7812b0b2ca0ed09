/*
 * Passes presses, drags and scrolls on to a scroll target. A press looks the target up and keeps
 * it in mHeld, so that the drag stays with it until the last finger is lifted. A scroll needs no
 * press and looks the target up for itself.
 */
#include "ui/controls/UIDragScrollView.h"

#include "platform/engine/scene/Describe.h"
#include "ui/controls/UIScrollView.h"

namespace ferro {
namespace {

UIScrollTarget* AsTarget(Handle<Component> component) {
    return dynamic_cast<UIScrollTarget*>(component.Get());
}

}  // namespace

FERRO_DESCRIBE(UIDragScrollView) {
    type.Field<&UIDragScrollView::scrollView>("scrollView");
}

Handle<Component> UIDragScrollView::FindTarget() const {
    if (scrollView) return scrollView;
    if (const Handle<UIScrollView> view = GetGameObject().GetComponentInParent<UIScrollView>()) return view;
    for (Handle<Transform> above = GetTransform(); above; above = above->GetParent()) {
        for (Component* component : above->GetGameObject().GetAllComponents()) {
            if (AsTarget(component)) return component;
        }
    }
    return {};
}

void UIDragScrollView::OnPress(bool pressed) {
    if (pressed) mHeld = FindTarget();
    mFingers = std::max(0, mFingers + (pressed ? 1 : -1));
    // Of two fingers, the first to lift still reports its release but leaves mHeld alone; the
    // second empties it.
    if (UIScrollTarget* target = AsTarget(mFingers > 0 ? mHeld : std::exchange(mHeld, {}))) target->Press(pressed);
}

void UIDragScrollView::OnDragStart() {
    mDragging = true;
    if (UIScrollTarget* target = AsTarget(mHeld)) target->OnDragStart();
}

void UIDragScrollView::OnDrag(Vector2 delta) {
    if (UIScrollTarget* target = AsTarget(mHeld)) target->Drag(delta);
}

void UIDragScrollView::OnDragEnd() {
    mDragging = false;
    if (UIScrollTarget* target = AsTarget(mHeld)) target->OnDragEnd();
}

void UIDragScrollView::OnScroll(float delta) {
    if (UIScrollTarget* target = AsTarget(FindTarget())) target->Scroll(delta);
}

// No release will reach it now, and the view would stay held for good.
void UIDragScrollView::OnDisable() {
    // A target that is itself disabled gets neither the end of the drag nor the release.
    if (mHeld && !mHeld->IsActiveAndEnabled()) mHeld = {};
    // The drag has to end before the release, which empties mHeld.
    if (mDragging) OnDragEnd();
    // From 0 the count stays at 0, so the call below releases the target however many fingers were
    // down.
    mFingers = 0;
    OnPress(false);
}

}  // namespace ferro
