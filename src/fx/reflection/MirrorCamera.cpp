/*
 * Films a mirrored scene by giving a disabled camera the source's view multiplied by a reflection.
 * Make has to come first, then Follow, then Render, because the last two use the camera without a
 * check. The culling order and the flag that tells mirrors not to nest are global, so they are
 * changed only around the rendering itself.
 */
#include "fx/reflection/MirrorCamera.h"

#include "fx/reflection/MirrorMath.h"
#include "platform/engine/base/EngineLog.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

void MirrorCamera::Make(int textureSize, std::string cameraName, std::string textureName) {
    // Keeps the size as asked for, not the clamped one: for 0 the texture has side 1 and IsMade(0)
    // still holds, where storing 1 would rebuild the texture on each render.
    mTextureSize = textureSize;
    const int side = std::clamp(textureSize, 1, Image::kMaxSide);
    DestroyImmediate(mTexture);
    mTexture = MakeAsset<RenderTexture>(RenderTextureDescription{.width = side, .height = side, .depthBits = 16});
    mTexture->SetName(std::move(textureName));
    // A change of size keeps the camera, which still needs Follow to be given the new texture.
    if (mCamera) return;
    mCamera = GameObject::Create(std::move(cameraName))->AddComponent<Camera>();
    mCamera->SetEnabled(false);
}

Camera& MirrorCamera::Follow(const Camera& source) {
    mCamera->CopyFrom(source);
    mCamera->SetTargetTexture(mTexture);
    return *mCamera;
}

void MirrorCamera::Render(const Camera& source, Vector4 plane) {
    const Matrix4x4 reflection = CalculateReflectionMatrix(plane);
    const Matrix4x4 view = source.GetWorldToCamera() * reflection;
    mCamera->GetTransform().SetPosition(MultiplyPoint(reflection, source.GetTransform().GetPosition()));
    mCamera->SetWorldToCamera(view);
    mCamera->SetProjection(CalculateObliqueMatrix(source.GetProjection(), CameraSpacePlane(view, plane)));

    // A reflection reverses the winding of triangles, so without this the front faces would be
    // culled and the back faces drawn.
    const bool wasInverted = std::exchange(Graphics::InvertCulling, true);
    gInsideRendering = true;
    Guarded("mirror", [this] { mCamera->Render(); });
    gInsideRendering = false;
    Graphics::InvertCulling = wasInverted;
}

void MirrorCamera::Destroy() {
    DestroyImmediate(std::exchange(mTexture, {}));
    if (const Handle<Camera> camera = std::exchange(mCamera, {})) DestroyImmediate(camera->GetGameObject());
}

}  // namespace ferro
