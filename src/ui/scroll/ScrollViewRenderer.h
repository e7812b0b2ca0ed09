#pragma once

#include <optional>

#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

class Camera;
class UICamera;
class UIRoot;
class UITexture;
class UIWidget;

/// Shows in a list's window what lies under its clip, and leads touches on the window there.
///
/// Two cameras ride on the clip. One draws into a texture, which a widget in the window shows. The other draws nothing:
/// it sits over the cells as the UI camera sits over the window, so rays through it meet what the texture shows.
///
/// All lists lie on one layer and in one region. Each keeps to a depth of its own, its render slot, and its cameras see
/// no other.
class ScrollViewRenderer {
public:
    /// Shares of the picture.
    struct Borders {
        float top = 0, down = 0, left = 0, right = 0;
    };

    ScrollViewRenderer() = default;
    ScrollViewRenderer(const ScrollViewRenderer&) = delete;
    ~ScrollViewRenderer() { FreeSlot(); }

    /// Keeps the one that it has.
    void TakeSlot();
    /// `clip` is a child of the list's object, and still lies where the window is. The list moves to its slot, and the
    /// render camera alone draws and hits its panel, but for the picture (UIPanel::BindCamera).
    void SetUp(UIWidget& clip, UIRoot& root, Camera& mainCamera, float cameraOrthographicSize);
    /// Undoes SetUp. Slot and borders stay.
    void TearDown();
    /// For good: also gives the slot back.
    void Close();

    /// Only while it is set up and the window covers some pixels.
    void CreateTexture();
    void ReleaseTexture();
    /// While it is off, the texture keeps its picture.
    void SetRendering(bool on);
    /// Whether the texture is new, or the clip has moved since this was last asked.
    bool IsPictureStale();
    /// False when the screen's size is no longer that of the set-up.
    bool FitsScreen() const;
    /// Ignored while it is not set up.
    void OpenBorderTransparent(Borders borders);

    /// Keeps touches in line with a window that has moved, and camera and texture in size with one that has been
    /// scaled.
    void FollowWindow();
    /// Where the running event's pointer is, from the middle of the clip, in the list's units.
    Vector2 GetTouchPoint() const;

private:
    struct TextureChoice {
        int width = 0;
        int height = 0;
        FilterMode filter = FilterMode::Bilinear;
    };

    void FreeSlot();
    void MoveToSlot(Transform& list);
    void CreateShownTexture(const UIWidget& clip);
    Handle<Camera> CreateCamera(std::string name, UIRoot& root, UIWidget& clip, float size) const;
    /// The window's edges on the screen, from 0 to 1: left, bottom, right, top.
    Vector4 GetWindowInViewport() const;
    /// Its width and height, from 0 to 1.
    Vector2 GetWindowShare() const;
    void FitWindow();
    TextureChoice ChooseTexture(Vector2 screenShare) const;
    void MapTouches();

    std::optional<int> scrollIndex;
    std::optional<Borders> mBorders;
    Handle<UIRoot> mRoot;
    float mCameraOrthographicSize = 1;
    Handle<Camera> mMainCamera;
    Handle<Camera> mCamera;
    Handle<Camera> touchRaycastCam;
    Handle<UICamera> uiCamera;
    Handle<UITexture> targetTexture;

    Ref<RenderTexture> mRenderTexture;
    int rtWidth = 0;
    int rtHeight = 0;
    FilterMode rtFilter = FilterMode::Bilinear;

    Vector2 mScreenSize;
    std::optional<Vector3> mLastCameraPos;
    Matrix4x4 mMappedPlacement;  ///< Of the UI camera, as seen from the window.
};

}  // namespace ferro
