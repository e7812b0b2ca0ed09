/*
 * Keeps a widget's rectangle, pivot, colour and follow target, and leaves marks from which the
 * panel's update later redraws it. A new size passes through SetDimensions, which enforces the
 * minimum, marks the geometry and refits the collider. Layout works on edges in the parent's
 * space: OnAnchor sets them from the anchors, while SetRect, SetWidth and SetHeight go the other
 * way and refit the anchors to the new edges. Followers are placed through two cameras that all
 * widgets share and that are looked up when needed.
 */
#include "ui/toolkit/UIWidget.h"

#include "core/BLog.h"
#include "platform/engine/base/Rounding.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

/// Where a follower goes, in screen space, whose target is behind the camera.
constexpr Vector3 vecMax{-10000, -10000, -10000};

// Shared by all followers.
Handle<Camera> gGameCamera;
Handle<Camera> gUiCamera;

bool FindUiCamera(const UIRect& rect) {
    // The lookup runs only while the handle is empty, so the camera of the first root found serves
    // every widget, whichever root that one is under.
    if (const Handle<UIRoot> root = gUiCamera ? nullptr : rect.GetRoot()) gUiCamera = root->GetCamera();
    return static_cast<bool>(gUiCamera);
}

bool FindGameCamera() {
    if (!gGameCamera) gGameCamera = Camera::GetMain();
    return static_cast<bool>(gGameCamera);
}

}  // namespace

FERRO_DESCRIBE(UIWidget) {
    type.Field<&UIWidget::mWidth>("width")
        .Field<&UIWidget::mHeight>("height")
        .Field<&UIWidget::mPivot>("pivot")
        .Field<&UIWidget::mColor>("color")
        .Field<&UIWidget::mDepth>("depth")
        .Field<&UIWidget::autoResizeBoxCollider>("autoResizeBoxCollider")
        .Field<&UIWidget::hideIfOffScreen>("hideIfOffScreen")
        .Field<&UIWidget::canDynamicBatch>("canDynamicBatch");
}

Handle<UIWidget> UIWidget::Create(Handle<GameObject> parent) {
    if (!parent) UIHelper::PrintLuaStack();
    return WexoTools::AddChildComp<UIWidget>(parent);
}

void UIWidget::OnEnable() {
    Base::OnEnable();
    CreatePanel();
}

void UIWidget::OnStart() {
    Base::OnStart();
    if (autoResizeBoxCollider) ResizeCollider();
    CreatePanel();
}

void UIWidget::OnDisable() {
    UIPanel::StopWaiting(*this);
    RemoveFromPanel();
}

void UIWidget::OnDestroy() {
    UIWidget::OnDisable();
    Base::OnDestroy();
    mGeometry.Destroy();
    onChange = nullptr;
    onPostFill = nullptr;
    onRender = nullptr;
    hitCheck = nullptr;
    onDrawCallChanged = nullptr;
    onVisibleChange = nullptr;
    OnDrawCallback = nullptr;
    // This runs last, so that what a derived kind does on release, such as the RebindPanel in
    // UITexture's Clear, finds the callbacks gone.
    OnRelease();
}

void UIWidget::SetWidth(int width) {
    Resize(width, mHeight);
}

void UIWidget::SetHeight(int height) {
    Resize(mWidth, height);
}

void UIWidget::Resize(int width, int height) {
    const int oldWidth = mWidth, oldHeight = mHeight;
    SetDimensions(width, height);
    if (anchorType == AnchorType::None) return;
    // The flags compare the size after the minimum was applied, so asking for a width of 1 when it
    // is already at a minimum of 2 counts as no change.
    FitAnchorsTo(GetTransform().GetParent().Get(), GetEdgesInParent(), mWidth != oldWidth, mHeight != oldHeight);
}

void UIWidget::SetDimensions(int width, int height) {
    width = std::max(width, GetMinWidth());
    height = std::max(height, GetMinHeight());
    if (width == mWidth && height == mHeight) return;
    mWidth = width;
    mHeight = height;
    MarkAsChanged();
    if (autoResizeBoxCollider) ResizeCollider();
}

Vector2 UIWidget::GetLocalSize() const {
    const Corners corners = GetLocalCorners();
    return corners[2] - corners[0];
}

void UIWidget::SetRect(float x, float y, float width, float height) {
    SetEdgesInParent({x, y, x + width, y + height});
    // The edges are read back instead of taken from the arguments, because position and size have
    // been rounded meanwhile.
    FitAnchorsTo(GetTransform().GetParent().Get(), GetEdgesInParent());
}

void UIWidget::MakePixelPerfect() {
    Transform& transform = GetTransform();
    const Vector3 scale = transform.GetLocalScale();
    transform.SetLocalPosition(RoundEven(transform.GetLocalPosition()));
    // The sign survives, so a mirrored widget stays mirrored: a scale of (-0.98, 1.02) becomes
    // (-1, 1).
    transform.SetLocalScale({scale.x < 0 ? -1 : 1, scale.y < 0 ? -1 : 1, 1});
}

Vector2 UIWidget::OffsetOf(Pivot pivot) {
    const int place = std::clamp(static_cast<int>(pivot), 0, static_cast<int>(Pivot::BottomRight));
    // Right is 5: 5 % 3 = 2 gives x = 1, and the whole-number division 5 / 3 = 1 gives y = 1 - 0.5
    // = 0.5. This depends on the order of the enum, row by row from the top left.
    return {place % 3 * 0.5f, 1 - place / 3 * 0.5f};
}

void UIWidget::SetRawPivot(Pivot pivot) {
    if (std::exchange(mPivot, pivot) == pivot) return;
    MarkAsChanged();
    if (autoResizeBoxCollider) ResizeCollider();
}

void UIWidget::SetPivot(Pivot pivot) {
    if (pivot == mPivot) return;
    const Vector3 before = GetLocalCorners()[0];
    SetRawPivot(pivot);
    Transform& transform = GetTransform();
    // The corner's shift is scaled and turned into the parent's space, where the position is. For
    // 100 by 50 going from Center to TopLeft, the corner changes from (-50, -25) to (0, -50), so
    // the unscaled, unturned object moves by (-50, 25), to where its top left corner was.
    const Vector3 shift = transform.GetLocalRotation() * ((before - GetLocalCorners()[0]) * transform.GetLocalScale());
    const Vector3 position = transform.GetLocalPosition();
    transform.SetLocalPosition({RoundEven(Vector2(position + shift)), position.z});
}

Vector4 UIWidget::GetLocalEdges() const {
    const Vector2 size(mWidth, mHeight), low = -GetPivotOffset() * size;
    return {low, low + size};
}

// As if it were neither scaled nor turned, so that a tween of either does not disturb the layout.
Vector4 UIWidget::GetEdgesInParent() const {
    const Vector2 position = GetTransform().GetLocalPosition();
    return GetLocalEdges() + Vector4(position, position);
}

void UIWidget::SetEdgesInParent(Vector4 edges) {
    const Vector2 low(edges.x, edges.y), size = Vector2(edges.z, edges.w) - low;
    // The margin keeps an exact half from flipping between two units with the last digit of a scale.
    constexpr float kHalf = 0.501f;
    // For edges at 10 and 111 and a centred pivot this is floor(10 + 50.5 + 0.501) = 61, and the
    // width below is floor(101.501) = 101.
    const Vector2 position = glm::floor(low + size * GetPivotOffset() + kHalf);
    GetTransform().SetLocalPosition({position, GetTransform().GetLocalPosition().z});
    // Resize would refit the anchors, and so overwrite the very offsets that OnAnchor has just
    // worked from.
    SetDimensions(FloorToInt(size.x + kHalf), FloorToInt(size.y + kHalf));
}

void UIWidget::OnAnchor() {
    SetEdgesInParent(GetAnchoredEdges(GetTransform().GetParent().Get(), GetEdgesInParent()));
}

Corners UIWidget::GetLocalCorners() const {
    return WexoMath::ToCorners(GetLocalEdges());
}

Corners UIWidget::GetScreenCorners() const {
    if (!FindUiCamera(*this)) return {};
    Corners corners = GetWorldCorners();
    for (Vector3& corner : corners) corner = gUiCamera->WorldToScreenPoint(corner);
    return corners;
}

void UIWidget::SetDrawRegion(Vector4 region) {
    if (std::exchange(mDrawRegion, region) == region) return;
    MarkAsChanged();
    if (autoResizeBoxCollider) ResizeCollider();
}

Vector4 UIWidget::GetDrawingDimensions() const {
    const Vector2 low = GetLocalEdges();
    // For 100 by 50, a centred pivot and the region (0, 0, 0.5, 1) this gives (-50, -25, 0, 25),
    // the left half.
    return Vector4(low, low) + Vector4(mWidth, mHeight, mWidth, mHeight) * mDrawRegion;
}

void UIWidget::ResizeCollider() {
    const Handle<BoxCollider> box = GetComponent<BoxCollider>();
    if (!box) return;
    const Corners corners = GetLocalCorners();
    const Vector3 size = corners[2] - corners[0];
    // The box covers what is drawn and not the whole rectangle: for such a left half its centre is
    // (-25, 0) and its size 50 by 50.
    const Vector3 low = corners[0] + size * Vector3(mDrawRegion.x, mDrawRegion.y, 0);
    const Vector3 high = corners[0] + size * Vector3(mDrawRegion.z, mDrawRegion.w, 0);
    box->SetCenter((low + high) * 0.5f);
    box->SetSize(high - low);
}

void UIWidget::SetColor(Color color) {
    if (color == mColor) return;
    if (color.a != mColor.a) AlphaHasChanged();
    mColor = color;
    Invalidate(false);
}

void UIWidget::SetAlpha(float alpha) {
    if (std::exchange(mColor.a, alpha) != alpha) AlphaHasChanged();
}

Ref<Texture> UIWidget::GetMainTexture() const {
    const Ref<Material> material = GetMaterial();
    return material ? material->GetMainTexture() : nullptr;
}

Ref<Shader> UIWidget::GetShader() const {
    const Ref<Material> material = GetMaterial();
    return material ? material->GetShader() : nullptr;
}

void UIWidget::SetMaterial(Ref<Material>) {
    BLog::LogError("The material of {0} '{1}' cannot be set", GetType().GetName(), GetName());
}

void UIWidget::SetMainTexture(Ref<Texture>) {
    BLog::LogError("The texture of {0} '{1}' cannot be set", GetType().GetName(), GetName());
}

void UIWidget::SetShader(Ref<Shader>) {
    BLog::LogError("The shader of {0} '{1}' cannot be set", GetType().GetName(), GetName());
}

void UIWidget::SetFollowTarget(Handle<Transform> target, bool threeD) {
    // Null is ignored and so does not end a follow; that happens in UpdateFollowTarget, once the
    // target itself is gone.
    if (!target) return;
    mFollowTarget = target;
    enableFollow = true;
    FindGameCamera();
    if (FindUiCamera(*this)) threeDMode = threeD;
}

void UIWidget::UpdateFollowTarget() {
    enableFollow = static_cast<bool>(mFollowTarget);
    if (!enableFollow || !FindGameCamera() || !FindUiCamera(*this)) return;

    Transform& transform = GetTransform();
    const Vector3 target = mFollowTarget->GetPosition();
    const Vector3 onScreen = gGameCamera->WorldToScreenPoint(target);
    if (!threeDMode) {
        // A point behind the camera still projects to a place on the screen, so the widget is sent
        // far away instead.
        transform.SetPosition(gUiCamera->ScreenToWorldPoint(onScreen.z < 0 ? vecMax : Vector3(Vector2(onScreen), 0)));
        return;
    }
    const Transform& eye = gGameCamera->GetTransform();
    const Vector3 higher = onScreen + kUp * (sizeofThreeDElement * WexoTools::GetScreenSize().y);
    // Both points have the target's depth. With a share of 0.5 and a screen 1000 high they are 500
    // pixels apart, and their distance in the world becomes the scale, so that one unit of the
    // widget spans half the screen's height, near or far.
    const float scale =
        glm::distance(gGameCamera->ScreenToWorldPoint(onScreen), gGameCamera->ScreenToWorldPoint(higher));
    transform.SetPosition(target);
    transform.SetRotation(LookRotation(eye.GetForward(), eye.GetUp()));
    if (std::isfinite(scale)) transform.SetLocalScale(Vector3(scale));
    if (mPanel) mPanel->is3DHudFollow = true;
}

}  // namespace ferro
