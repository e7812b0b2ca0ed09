#pragma once

#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

class Camera;

/// Keeps a UI object over an object of the scene, and destroys it when that is gone. All followers use the cameras of
/// the first one that runs in a frame.
class UIFollowTarget final : public FerroBehaviour {
    FERRO_OBJECT(UIFollowTarget, FerroBehaviour);

public:
    /// An object with a widget gets no follower: the widget follows by itself, and only it heeds `threeDMode`.
    static void Create(Handle<Transform> src, Handle<Transform> tar, std::optional<bool> threeDMode = {});

    Handle<Transform> target;
    /// Without them, the main camera and the window manager's.
    Handle<Camera> gameCamera;
    Handle<Camera> uiCamera;
    /// For how many seconds the object outlives its target.
    float delayTime = 0;

    void SetGameCamera(Handle<Camera> camera) { gameCamera = camera; }

private:
    void OnStart() override;
    void OnFrame() override { Follow(); }

    void Follow();
    void TakeUICamera();

    std::optional<float> deleteTime;
    Vector3 lastPos;
};

}  // namespace ferro
