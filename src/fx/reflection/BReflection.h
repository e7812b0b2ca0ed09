#pragma once

#include "fx/reflection/MirrorCamera.h"

namespace ferro {

/// Makes a level floor mirror what the main camera sees of the objects whose shader has the tag "Mirror". The materials
/// at and below its object get the picture as "_ReflectionTex".
class BReflection final : public FerroBehaviour {
    FERRO_OBJECT(BReflection, FerroBehaviour);

public:
    /// Read when a component starts.
    static inline bool openReflection = true;

    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;          ///< Of the mirror, above the object.
    LayerMask m_ReflectLayers = kEveryLayer;  ///< The terrain is never shown.

private:
    void OnStart() override;
    void OnWillRender() override;
    void OnDisable() override { mMirror.Destroy(); }

    void ShowOnSurface(const Camera& source) const;

    MirrorCamera mMirror;
};

}  // namespace ferro
