#pragma once

#include "platform/engine/render/Camera.h"

namespace ferro {

/// A camera that films another's view mirrored in a plane, into a square texture, when it is asked to.
class MirrorCamera {
public:
    static inline const PropertyId ReflectionTexId = "_ReflectionTex";
    static inline const PropertyId ReflectKeyword = "_REFLECT";

    /// True while any of them films: a mirror seen in a mirror keeps its last picture.
    static bool IsInsideRendering() { return gInsideRendering; }

    /// Whether there is a camera, and a texture of that size. Make supplies what is missing.
    bool IsMade(int textureSize) const { return mCamera && mTexture && mTextureSize == textureSize; }
    void Make(int textureSize, std::string cameraName, std::string textureName);

    /// Gives the camera the settings of `source`, which may be changed before Render.
    Camera& Follow(const Camera& source);
    void Render(const Camera& source, Vector4 plane);
    void Destroy();

    const Ref<RenderTexture>& GetTexture() const { return mTexture; }

private:
    static inline bool gInsideRendering = false;

    Handle<Camera> mCamera;
    Ref<RenderTexture> mTexture;
    int mTextureSize = 0;
};

}  // namespace ferro
