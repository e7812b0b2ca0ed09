#pragma once

#include "platform/binding/LuaValue.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"
#include "ui/toolkit/UIEventHandler.h"

namespace ferro {

class Camera;

/// An event camera: it turns touches and the mouse into the events of UIEventHandler, for the colliders on the layers
/// that the Camera beside it sees. That camera need not be enabled.
///
/// The hits of all event cameras compete: the highest panel wins, and within it the highest widget. What is faded out
/// or clipped away is not hit, and what a camera draws into a texture of its own (UIPanel::BindCamera) is hit only by
/// the event camera beside that camera.
class UICamera final : public FerroBehaviour {
    FERRO_OBJECT(UICamera, FerroBehaviour);

public:
    /// A finger, or a button of the mouse. Positions are screen pixels.
    struct MouseOrTouch {
        /// Fingers count from 0, and the left button is one of them. The mouse records are -1, -2 and -3.
        int id = 0;
        Vector2 pos;
        Vector2 totalDelta;          ///< Since the press.
        Handle<GameObject> current;  ///< What lies under it.
        Handle<GameObject> pressed;
        Handle<UICamera> pressedCam;  ///< That which found the pressed object.
        float pressTime = 0;
        bool isDown = false;
        bool dragStarted = false;
        bool mayClick = false;
        bool mayLongPress = false;
    };

    struct Hit {
        Handle<GameObject> object;
        Handle<UICamera> camera;
        Vector3 point;
    };

    /// A pointer is dragging once it is further than this from where it was pressed, in pixels.
    static constexpr float kDragThreshold = 4;
    /// And once it has been further than this, its release is no click.
    static constexpr float kClickThreshold = 10;
    static constexpr float kLongPressSeconds = 1;

    /// Gets a pointer's position, each time before the object under it is looked for.
    static inline LuaFunction TouchCallback;
    /// The pointer whose event is running; null outside one.
    static inline const MouseOrTouch* currentTouch = nullptr;
    /// Of the running or the last event.
    static inline Vector2 lastEventPosition;
    /// Of the last hit.
    static inline Vector3 lastWorldPosition;

    /// What it keeps for the process, in `Immortal<std::shared_ptr<UICamera::Kept>>()`. Where that is emptied, the next
    /// use starts with no finger or button, selection or mouse position, and without telling anyone; the frame's pass
    /// may run again. `currentTouch` must be null then.
    struct Kept;

    /// The enabled event camera whose camera is drawn last.
    static Handle<UICamera> GetFirst();
    static std::optional<Hit> Raycast(Vector2 screenPoint);
    /// Where the running event's pointer meets the x-y plane of `plane`, in the world.
    static std::optional<Vector3> GetPointOn(const Transform& plane);

    /// The fingers that are down. One whose release is running no longer counts.
    static int GetTouchCount();
    /// Null unless that finger is down.
    static const MouseOrTouch* GetTouch(int id);
    /// Record 0 hovers and scrolls. For a button that is not 0, 1 or 2 it logs and answers that one.
    static const MouseOrTouch& GetMouse(int button);

    static Handle<GameObject> GetSelectedObject();
    /// Both objects get their OnSelect inside this call.
    static void SetSelectedObject(Handle<GameObject> object);

    /// Rays are cast through this one, if it is set, in place of the camera beside it.
    Handle<Camera> inputCamera;
    /// Pointers outside it are ignored: least x, least y, greatest x, greatest y, in pixels.
    std::optional<Vector4> raycastRect;
    /// On the first event camera: logs each press, click and selection with its object.
    bool debug = false;

    Handle<Camera> GetCamera() const;

private:
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

    static std::vector<Handle<UICamera>> GetSorted();
    Handle<Camera> GetRayCamera() const;
};

}  // namespace ferro
