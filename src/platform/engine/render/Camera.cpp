/*
 * Keeps the enabled cameras, renders them once a frame in order of depth, and converts points
 * between world, viewport and screen. Enabling adds a camera to a shared list; the render phase
 * sorts that list into a second one and hands each camera to CameraPass. The conversions go
 * through two matrices, world to camera and projection, which are worked out on each call unless a
 * fixed one has been set. Both directions use the same pair, so they stay consistent.
 */
#include "platform/engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/render/CameraPass.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/FrameLoop.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {

template <size_t N>
struct FieldTraits<std::array<float, N>> {
    static void Load(std::array<float, N>& values, const Json& data, LoadContext&) {
        // A shorter list is accepted and leaves the remaining values as they were; a longer one
        // would write past the array.
        if (data.AsArray().size() > N) throw DataError("too many numbers");
        std::ranges::transform(data.AsArray(), values.begin(), [](const Json& value) { return value.AsFloat(); });
    }
    static void Copy(std::array<float, N>& to, const std::array<float, N>& from, const CloneMap&) { to = from; }
};

namespace {

// The render phase holds on to `this` for good, so the one instance must never be destroyed or
// moved.
class RunningCameras {
public:
    RunningCameras() {
        FrameLoop::At(Phase::Render).SubscribeForever([this] { RenderAll(); });
    }

    std::vector<Handle<Camera>> all;

private:
    void RenderAll() {
        mByDepth.clear();
        for (const Handle<Camera>& camera : all) {
            // Inserting keeps cameras of equal depth in order without the buffer that a stable sort would allocate.
            const auto deeper = [&](const Handle<Camera>& other) { return other->depth > camera->depth; };
            // Goes in before the first deeper camera: depths 1, 0, 1 in order of enabling become
            // 0, then the first 1, then the second.
            mByDepth.insert(std::ranges::find_if(mByDepth, deeper), camera);
        }
        Screen::BeginFrame();
        for (const Handle<Camera>& camera : mByDepth) {
            // A callback of an earlier camera may have disabled or destroyed this one. It may
            // change `all` too, which is why the loop walks the other list.
            if (camera && camera->IsActiveAndEnabled()) camera->Render();
        }
    }

    std::vector<Handle<Camera>> mByDepth;
};

}  // namespace

FERRO_DESCRIBE(Camera) {
    type.Field<&Camera::clearMode>("clearMode")
        .Field<&Camera::backgroundColor>("backgroundColor")
        .Field<&Camera::cullingMask>("cullingMask")
        .Field<&Camera::depth>("depth")
        .Field<&Camera::orthographic>("orthographic")
        .Field<&Camera::orthographicSize>("orthographicSize")
        .Field<&Camera::fieldOfView>("fieldOfView")
        .Field<&Camera::nearClip>("nearClip")
        .Field<&Camera::farClip>("farClip")
        .Field<&Camera::layerCullDistances>("layerCullDistances")
        .Field<&Camera::allowHdr>("allowHdr")
        .Field<&Camera::allowMultisampling>("allowMultisampling")
        .Field<&Camera::occlusionCulling>("occlusionCulling");
}

Handle<Camera> Camera::GetMain() {
    for (const Handle<Camera>& camera : GetAll()) {
        if (camera->GetGameObject().GetTag() == kMainTag) return camera;
    }
    return {};
}

Handle<Camera> Camera::GetCurrent() {
    return CameraPass::GetCurrentCamera();
}

const std::vector<Handle<Camera>>& Camera::GetAll() {
    return Immortal<RunningCameras>().all;
}

void Camera::OnEnable() {
    Immortal<RunningCameras>().all.push_back(this);
}

void Camera::OnDisable() {
    // Keeps the order of the rest, on which GetMain and cameras of equal depth depend.
    std::erase(Immortal<RunningCameras>().all, Handle<Camera>(this));
}

void Camera::Render() {
    CameraPass::Render(*this);
}

void Camera::CopyFrom(const Camera& other) {
    // Assigns only the settings part. Of the members below, a matrix or aspect that the other has
    // not set becomes unset here too, and is then worked out from this camera.
    static_cast<CameraSettings&>(*this) = other;
    mTarget = other.mTarget;
    mAspect = other.mAspect;
    mWorldToCamera = other.mWorldToCamera;
    mProjection = other.mProjection;
    GetTransform().SetPosition(other.GetTransform().GetPosition());
    GetTransform().SetRotation(other.GetTransform().GetRotation());
}

int Camera::GetPixelWidth() const {
    return mTarget ? mTarget->GetWidth() : Screen::GetWidth();
}

int Camera::GetPixelHeight() const {
    return mTarget ? mTarget->GetHeight() : Screen::GetHeight();
}

float Camera::GetAspect() const {
    return mAspect.value_or(static_cast<float>(GetPixelWidth()) / static_cast<float>(GetPixelHeight()));
}

Matrix4x4 Camera::GetWorldToCamera() const {
    if (mWorldToCamera) return *mWorldToCamera;
    const Transform& transform = GetTransform();
    // Undoes the rotation, then flips z, because objects look along +z and camera space along -z.
    // The translation is applied to a point first: for an unturned camera at z = -10, the world's
    // origin goes to z = 10 and then to -10, so it lies 10 in front. The transform's scale plays
    // no part.
    const Matrix4x4 turned =
        glm::scale(Matrix4x4(), {1, 1, -1}) * glm::mat4_cast(glm::conjugate(transform.GetRotation()));
    return glm::translate(turned, -transform.GetPosition());
}

Matrix4x4 Camera::GetProjection() const {
    if (mProjection) return *mProjection;
    // Half the height of the view: at any depth if orthographic, on the near plane otherwise. With
    // a field of view of 60 and a near plane at 0.3 it is 0.3 * tan(30°), about 0.173.
    const float top = orthographic ? orthographicSize : nearClip * std::tan(glm::radians(fieldOfView) / 2);
    const float right = top * GetAspect();
    return orthographic ? glm::orthoRH_NO(-right, right, -top, top, nearClip, farClip)
                        : glm::frustumRH_NO(-right, right, -top, top, nearClip, farClip);
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    const Vector3 seen = MultiplyPointAffine(GetWorldToCamera(), point);
    const Vector3 clip = MultiplyPoint(GetProjection(), seen);
    // Clip coordinates from -1 to 1 become 0 to 1, so the centre is 0.5. The z comes from camera
    // space, where points in front are negative.
    return {(clip.x + 1) / 2, (clip.y + 1) / 2, -seen.z};
}

std::pair<Vector3, Vector3> Camera::Unproject(Vector3 point) const {
    const Matrix4x4 inverse = Inverse(GetProjection());
    const Vector2 clip = Vector2(point) * 2.f - 1.f;
    // Clip depth -1 is the near plane and 0 lies between near and far. In perspective, with planes
    // at 0.3 and 1000, the second point is only about 0.6 away.
    return {MultiplyPoint(inverse, {clip, -1}), MultiplyPoint(inverse, {clip, 0})};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    const auto [near, beyond] = Unproject(point);
    // Follows the line through both points to the wanted depth, mostly beyond the second. With
    // them at z = -0.3 and -0.6, a distance of 0.9 gives a factor of (-0.9 + 0.3) / -0.3 = 2.
    const Vector3 seen = glm::mix(near, beyond, (-point.z - near.z) / (beyond.z - near.z));
    return MultiplyPointAffine(Inverse(GetWorldToCamera()), seen);
}

Ray Camera::ScreenPointToRay(Vector3 point) const {
    const auto [near, beyond] = Unproject(ScreenToViewportPoint(point));
    const Matrix4x4 cameraToWorld = Inverse(GetWorldToCamera());
    // Taking the direction from two points serves both projections: orthographic rays come out
    // parallel, perspective ones spread.
    return {MultiplyPointAffine(cameraToWorld, near), Normalized(MultiplyVector(cameraToWorld, beyond - near))};
}

void Camera::SetReplacementShader(Ref<Shader> shader, std::string tag) {
    mReplacementShader = std::move(shader);
    mReplacementTag = std::move(tag);
}

void Camera::AddCommandBuffer(std::shared_ptr<CommandBuffer> buffer) {
    // A buffer added twice runs twice, while RemoveCommandBuffer takes out each of its entries.
    if (buffer) mCommandBuffers.push_back(std::move(buffer));
}

}  // namespace ferro
