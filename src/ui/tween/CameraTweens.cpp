/*
 * Reads and writes the camera on the tween's own object, for its field of view or its orthographic
 * size.
 */
#include "ui/tween/CameraTweens.h"

#include "platform/engine/render/Camera.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {

FERRO_DESCRIBE(TweenFOV) {
    DescribeEnds(type);
}

float TweenFOV::GetValue() const {
    const Handle<Camera> camera = GetComponent<Camera>();
    // Without a camera the tween's start value stands in, and SetValue does nothing.
    return camera ? camera->fieldOfView : from;
}

void TweenFOV::SetValue(float fieldOfView) {
    if (const Handle<Camera> camera = GetComponent<Camera>()) camera->fieldOfView = fieldOfView;
}

FERRO_DESCRIBE(TweenOrthoSize) {
    DescribeEnds(type);
}

float TweenOrthoSize::GetValue() const {
    const Handle<Camera> camera = GetComponent<Camera>();
    return camera ? camera->orthographicSize : from;
}

void TweenOrthoSize::SetValue(float size) {
    if (const Handle<Camera> camera = GetComponent<Camera>()) camera->orthographicSize = size;
}

void TweenOrthoSize::OnUpdate(float factor, bool /*isFinished*/) {
    const float size = Blend(factor);
    UpdateEvent(size);
    // The callback runs script code that may destroy this tween, so the camera is touched only if
    // it is still alive.
    if (IsAlive()) SetValue(size);
}

}  // namespace ferro
