#pragma once

#include "fx/reflection/MirrorCamera.h"

namespace ferro {

/// Makes the surface of its object, which may be tilted, mirror what one camera sees. Its material gets the picture as
/// "_ReflectionTex", and the keyword "_REFLECT" while there is one.
class WaterReflection final : public FerroBehaviour {
    FERRO_OBJECT(WaterReflection, FerroBehaviour);

public:
    int textureSize = 512;
    float clipPlaneOffset = 0.07f;
    LayerMask reflectLayers = 0;
    Handle<Camera> currentCamera;  ///< Nothing happens without one.

private:
    void OnWillRender() override;
    void OnDisable() override;
    void OnDestroy() override { mMirror.Destroy(); }

    MirrorCamera mMirror;
};

}  // namespace ferro
