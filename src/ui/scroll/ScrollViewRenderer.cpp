#include "ui/scroll/ScrollViewRenderer.h"

#include "assets/ResCommon.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/Camera.h"
#include "ui/toolkit/UICamera.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/UITexture.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

constexpr int kUsualSlots = 30;
/// From one slot to the next, in the root's units.
constexpr float kSlotDepth = -100;
/// How far the cameras see to either side, in the world, and at most as a share of the way to the next slot.
constexpr float kCameraReach = 0.1f;
constexpr float kMostReachToNextSlot = 0.9f;

constexpr float kRenderCameraDepth = -10;
constexpr float kTouchCameraDepth = -20;
/// More pixels than this to a unit add nothing.
constexpr int kMostPixelsPerUnit = 2;
constexpr int kAntiAliasingSamples = 2;
/// A screen rectangle that holds no point.
constexpr Vector4 kNowhere{0, 0, -1, -1};

struct Slots {
    Slots() {
        while (count < kUsualSlots) freeIndex.push_back(count++);
    }

    int count = 0;
    std::vector<int> freeIndex;
};

int ToEvenSize(float pixels) {
    // A whole number must not lose a pixel to the projection's rounding.
    constexpr float kRoundingError = 0.01f;
    const int size = ToInteger(std::clamp(pixels + kRoundingError, 0.f, 1e6f));
    return size + size % 2;
}

void DestroyObjectOf(Handle<Component> component) {
    if (component) DestroyImmediate(component->GetGameObject());
}

}  // namespace

void ScrollViewRenderer::TakeSlot() {
    if (scrollIndex) return;
    Slots& slots = Immortal<Slots>();
    if (slots.freeIndex.empty()) slots.freeIndex.push_back(slots.count++);
    scrollIndex = slots.freeIndex.back();
    slots.freeIndex.pop_back();
}

void ScrollViewRenderer::FreeSlot() {
    if (scrollIndex) Immortal<Slots>().freeIndex.push_back(*std::exchange(scrollIndex, {}));
}

void ScrollViewRenderer::SetUp(UIWidget& clip, UIRoot& root, Camera& mainCamera, float cameraOrthographicSize) {
    mMainCamera = mainCamera;
    mScreenSize = WexoTools::GetScreenSize();
    MoveToSlot(*clip.GetTransform().GetParent());
    CreateShownTexture(clip);

    touchRaycastCam = CreateCamera("touchRaycastCam", root, clip, cameraOrthographicSize);
    touchRaycastCam->cullingMask = 0;
    touchRaycastCam->depth = kTouchCameraDepth;
    touchRaycastCam->GetGameObject().SetActive(false);

    mRoot = root;
    mCameraOrthographicSize = cameraOrthographicSize;
    mCamera = CreateCamera("renderUICamera", root, clip, cameraOrthographicSize);
    mCamera->cullingMask = Layers::MaskOf({"UI"});
    mCamera->depth = kRenderCameraDepth;
    mCamera->backgroundColor = Color(0, 0, 0, 0);
    FitWindow();

    uiCamera = mCamera->GetGameObject().AddComponent<UICamera>();
    uiCamera->inputCamera = touchRaycastCam;
    MapTouches();

    // A window scaled down far enough brings the cells into the UI camera's view.
    if (const Handle<UIPanel> panel = clip.GetTransform().GetParent()->GetComponent<UIPanel>())
        panel->BindCamera(mCamera, targetTexture);
}

// The camera sees, and the texture holds, as much as the window covers of the screen.
void ScrollViewRenderer::FitWindow() {
    const Vector2 share = GetWindowShare();
    mCamera->orthographicSize = share.y * mCameraOrthographicSize;
    // The texture's own proportions are off by its rounding.
    if (share.x > 0 && share.y > 0) mCamera->SetAspect(share.x / share.y * mMainCamera->GetAspect());
    const TextureChoice choice = ChooseTexture(share);
    rtWidth = choice.width;
    rtHeight = choice.height;
    rtFilter = choice.filter;
}

Vector2 ScrollViewRenderer::GetWindowShare() const {
    const Vector4 window = GetWindowInViewport();
    return {window.z - window.x, window.w - window.y};
}

void ScrollViewRenderer::MoveToSlot(Transform& list) {
    TakeSlot();
    const float zDepth = *scrollIndex * kSlotDepth;
    list.SetLocalPosition(list.GetLocalPosition() + Vector3(0, 0, zDepth));
    // The window lies at that depth too, and the UI camera has to see it.
    const float distance = mMainCamera->WorldToViewportPoint(list.GetPosition()).z;
    mMainCamera->nearClip = std::min(mMainCamera->nearClip, distance - kCameraReach);
}

void ScrollViewRenderer::CreateShownTexture(const UIWidget& clip) {
    GameObject& list = clip.GetTransform().GetParent()->GetGameObject();
    targetTexture = WexoTools::AddChild(list, "renderTexture")->AddComponent<UITexture>();
    targetTexture->GetTransform().SetLocalPosition(clip.GetTransform().GetLocalPosition());
    targetTexture->SetDimensions(clip.GetWidth(), clip.GetHeight());
    if (mBorders) return OpenBorderTransparent(*mBorders);
    targetTexture->SetShader(ResCommon::instance().findShader("Unlit/CameraRender"));
}

// Its own space is the clip's, so that it counts the list's units, and stays in line with the clip, whatever the
// window's scale is or becomes. A window of scale 0 has no space to keep a pose in.
Handle<Camera> ScrollViewRenderer::CreateCamera(std::string name, UIRoot& root, UIWidget& clip, float size) const {
    const Handle<GameObject> object = WexoTools::AddChild(root.GetGameObject(), std::move(name));
    object->GetTransform().SetParent(clip.GetTransform(), false);
    object->GetTransform().SetLocalPose({}, {}, Vector3(1));

    const Handle<Camera> camera = object->AddComponent<Camera>();
    camera->SetEnabled(false);
    camera->orthographic = true;
    camera->orthographicSize = size;
    const float toNextSlot = std::abs(kSlotDepth * root.GetTransform().GetWorldScale().z);
    camera->farClip = std::min(kCameraReach, toNextSlot * kMostReachToNextSlot);
    camera->nearClip = -camera->farClip;
    camera->occlusionCulling = camera->allowHdr = camera->allowMultisampling = false;
    return camera;
}

// Not by way of the world, where the UI lies too far out to tell single pixels apart.
Vector4 ScrollViewRenderer::GetWindowInViewport() const {
    const Transform& eye = mMainCamera->GetTransform();
    const Vector4 edges = targetTexture->GetSides(&eye);
    const Vector2 view = 2 * mMainCamera->orthographicSize * Vector2(mMainCamera->GetAspect(), 1);
    const Vector2 scale = Vector2(eye.GetWorldScale()) / view;
    return edges * Vector4(scale, scale) + 0.5f;
}

ScrollViewRenderer::TextureChoice ScrollViewRenderer::ChooseTexture(Vector2 screenShare) const {
    const int64_t screenWidth = ToInteger(mScreenSize.x), screenHeight = ToInteger(mScreenSize.y);
    const int64_t fullHeight = std::min(int64_t{kMostPixelsPerUnit} * mRoot->GetActiveHeight(), screenHeight);
    return {ToEvenSize(screenShare.x * (fullHeight * screenWidth / screenHeight)),
            ToEvenSize(screenShare.y * fullHeight),
            fullHeight < screenHeight ? FilterMode::Bilinear : FilterMode::Point};
}

void ScrollViewRenderer::TearDown() {
    ReleaseTexture();
    if (targetTexture) {
        Transform& list = *targetTexture->GetTransform().GetParent();
        list.SetLocalPosition({Vector2(list.GetLocalPosition()), 0});
    }
    DestroyObjectOf(targetTexture);
    DestroyObjectOf(touchRaycastCam);
    DestroyObjectOf(mCamera);
}

void ScrollViewRenderer::Close() {
    ReleaseTexture();
    DestroyObjectOf(touchRaycastCam);
    DestroyObjectOf(mCamera);
    FreeSlot();
}

void ScrollViewRenderer::CreateTexture() {
    if (!mCamera || !targetTexture || mRenderTexture || rtWidth <= 0 || rtHeight <= 0) return;
    const int samples = ResCommon::instance().OpenScrollViewTextureAntiAliasing ? kAntiAliasingSamples : 1;
    mRenderTexture = RenderTexture::GetTemporary({.width = rtWidth, .height = rtHeight, .samples = samples});
    mRenderTexture->SetFilter(rtFilter);
    mCamera->SetTargetTexture(mRenderTexture);
    targetTexture->SetMainTexture(mRenderTexture);
    // It holds what its last user left.
    mLastCameraPos.reset();
    SetRendering(true);
}

void ScrollViewRenderer::ReleaseTexture() {
    const Ref<RenderTexture> texture = std::exchange(mRenderTexture, {});
    SetRendering(false);
    if (mCamera) mCamera->SetTargetTexture({});
    // A widget that has been cleared or destroyed has given it back itself, and it may be another's by now.
    if (!texture || !targetTexture || targetTexture->GetMainTexture() != texture) return;
    targetTexture->SetMainTexture({});
    RenderTexture::ReleaseTemporary(texture);
}

void ScrollViewRenderer::SetRendering(bool on) {
    // Without its texture the camera would draw to the screen.
    if (mCamera) mCamera->SetEnabled(on && mRenderTexture && targetTexture);
}

bool ScrollViewRenderer::IsPictureStale() {
    if (!mCamera) return false;
    const Vector3 position = mCamera->GetTransform().GetPosition();
    return std::exchange(mLastCameraPos, position) != position;
}

bool ScrollViewRenderer::FitsScreen() const {
    return !mCamera || mScreenSize == WexoTools::GetScreenSize();
}

void ScrollViewRenderer::OpenBorderTransparent(Borders borders) {
    if (!targetTexture) return;
    mBorders = borders;
    targetTexture->SetShader(ResCommon::instance().findShader("Unlit/CameraRenderAlphaBlend"));
    targetTexture->InitBorderTransparent(borders.top, borders.down, borders.left, borders.right);
}

void ScrollViewRenderer::FollowWindow() {
    if (!targetTexture || !mMainCamera || !touchRaycastCam || !uiCamera || !mCamera || !mRoot) return;
    // A window that scales as it opens was set up at another size.
    const TextureChoice now = ChooseTexture(GetWindowShare());
    if (now.width != rtWidth || now.height != rtHeight) {
        ReleaseTexture();
        FitWindow();
        CreateTexture();
        MapTouches();
    }
    const Transform& window = targetTexture->GetTransform();
    const Matrix4x4 placement = WexoMath::GetRelativeMatrix(&mMainCamera->GetTransform(), &window);
    if (placement != mMappedPlacement) MapTouches();
}

void ScrollViewRenderer::MapTouches() {
    mMappedPlacement = WexoMath::GetRelativeMatrix(&mMainCamera->GetTransform(), &targetTexture->GetTransform());
    touchRaycastCam->GetTransform().SetLocalPosition({Vector2(mMappedPlacement[3]), 0});
    // What is not shown takes no touch.
    const bool shown = rtWidth > 0 && rtHeight > 0;
    uiCamera->raycastRect = shown ? glm::max(GetWindowInViewport() * Vector4(mScreenSize, mScreenSize), 0.f) : kNowhere;
}

Vector2 ScrollViewRenderer::GetTouchPoint() const {
    if (!touchRaycastCam) return {};
    const Transform& eye = touchRaycastCam->GetTransform();
    const float unitsPerPixel = 2 * touchRaycastCam->orthographicSize / mScreenSize.y / eye.GetWorldScale().y;
    return Vector2(eye.GetLocalPosition()) + (UICamera::lastEventPosition - mScreenSize / 2.f) * unitsPerPixel;
}

}  // namespace ferro
