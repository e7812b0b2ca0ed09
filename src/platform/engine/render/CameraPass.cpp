/*
 * Renders one camera: callbacks before culling, the choice of visible renderers, their callbacks,
 * the sorted draw calls, and last the callbacks and command buffers that work on the finished
 * picture. Since a callback may render another camera, the passes form a stack, and each works on
 * its own lists. Drawing goes to the target itself or, if another format or sample count is
 * wanted, to a temporary texture that is copied over at the end. Callbacks can destroy nearly
 * everything, so culling, target lookup and collecting each come after the callbacks that could
 * upset them.
 */
#include "platform/engine/render/CameraPass.h"

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/SystemInfo.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

constexpr size_t kDeepestNesting = 8;

// The array has a fixed size so that a pass stays in place while nested ones run above it. Only
// the first `depth` passes are running.
struct PassStack {
    std::array<CameraPass, kDeepestNesting> passes;
    size_t depth = 0;
};

/// The planes around what a camera sees; each faces inwards.
class Frustum {
public:
    explicit Frustum(const Matrix4x4& worldToClip) {
        // A point is inside when -w <= x <= w in clip space, and likewise for y and z. So w + x
        // and w - x must not be negative, which makes row 3 plus or minus row 0 the left and right
        // planes. The transpose is there because glm indexes a matrix by column. The planes are
        // not normalized, as only the sign matters here.
        const Matrix4x4 rows = glm::transpose(worldToClip);
        for (int axis = 0; axis < 3; ++axis) {
            mPlanes[2 * axis] = rows[3] + rows[axis];
            mPlanes[2 * axis + 1] = rows[3] - rows[axis];
        }
    }

    /// Negative when all of the box is behind the plane.
    static float Reach(const Vector4& plane, const Bounds& box) {
        const Vector3 normal(plane);
        return glm::dot(normal, box.center) + glm::dot(glm::abs(normal), box.extents) + plane.w;
    }

    // May let through a box that lies outside near a corner of the view, but does not reject one
    // that is partly inside.
    bool Touches(const Bounds& box) const {
        return std::ranges::all_of(mPlanes, [&](const Vector4& plane) { return Reach(plane, box) >= 0; });
    }

private:
    std::array<Vector4, 6> mPlanes;
};

/// The plane through the camera that faces backwards.
Vector4 EyePlane(const Matrix4x4& worldToCamera) {
    // The z row of the matrix, so a point's value is its camera-space z: -20 for one that is 20 in
    // front.
    return {worldToCamera[0].z, worldToCamera[1].z, worldToCamera[2].z, worldToCamera[3].z};
}

/// By index, because a callback may add or destroy components.
void CallBack(const GameObject& object, Callback kind, void (Component::*callback)()) {
    const std::vector<Component*>& components = object.GetAllComponents();
    // The component at index 0 gets no callback.
    for (size_t i = 1; object.IsAlive() && i < components.size(); ++i) {
        Component* component = components[i];
        if (!component->GetType().Overrides(kind) || !component->IsActiveAndEnabled()) continue;
        component->Invoke(callback);
        // If the list shifted during the call, the next component now sits at this index. Stepping
        // back cancels the loop's increment; otherwise that one would be missed.
        if (i < components.size() && components[i] != component) --i;
    }
}

}  // namespace

void CameraPass::Render(Camera& camera) {
    PassStack& stack = Immortal<PassStack>();
    const auto running = std::span(stack.passes).first(stack.depth);
    // A camera that is already rendering is left alone, which ends loops such as two cameras that
    // render each other.
    if (std::ranges::count(running, Handle<Camera>(camera), &CameraPass::mCamera) > 0) return;
    if (stack.depth == kDeepestNesting) {
        EngineLog::Error("Camera '{}' renders inside too many others", camera.GetName());
        return;
    }
    // This pass and its callbacks change the active texture, so the caller's is put back at the
    // end, also for a camera rendered inside another's callback.
    const Ref<RenderTexture> activeBefore = RenderTexture::GetActive();
    CameraPass& pass = stack.passes[stack.depth++];
    pass.mCamera = camera;
    Guarded("camera", [&] { pass.Run(); });
    --stack.depth;
    RenderTexture::SetActive(activeBefore);
}

Handle<Camera> CameraPass::GetCurrentCamera() {
    const PassStack& stack = Immortal<PassStack>();
    return stack.depth == 0 ? Handle<Camera>() : stack.passes[stack.depth - 1].mCamera;
}

// Any callback may destroy the camera, its target or a renderer, so each is looked up again after them.
void CameraPass::Run() {
    const GameObject& object = mCamera->GetGameObject();
    CallBack(object, Callback::PreCull, &Component::OnPreCull);
    if (!mCamera) return;
    // Follows OnPreCull so that a camera moved there is culled from its new pose.
    Cull();
    for (const Handle<Renderer>& visible : mVisible) {
        if (visible) CallBack(visible->GetGameObject(), Callback::WillRender, &Component::OnWillRender);
    }

    const Ref<RenderTexture> target = FindTarget();
    if (!target) return;
    const Ref<RenderTexture> intermediate = TakeIntermediate(*target);
    const Ref<RenderTexture> canvas = intermediate ? intermediate : target;
    // Without a colour clear the old picture must show through, so it is copied into the temporary
    // texture first.
    if (intermediate && mCamera->clearMode != ClearMode::SolidColor) Graphics::Blit(target, intermediate);
    DrawScene(*canvas);

    // Rendering in a callback may have left another texture active; OnPostRender is to find this
    // camera's picture.
    RenderTexture::SetActive(canvas);
    CallBack(object, Callback::PostRender, &Component::OnPostRender);
    // A buffer may remove buffers or destroy the camera or the canvas, so all of it is tested
    // again before each one.
    for (size_t i = 0; mCamera && canvas && i < mCamera->mCommandBuffers.size(); ++i) {
        mCamera->mCommandBuffers[i]->Execute(*mCamera, *canvas);
    }
    if (intermediate && target) Graphics::Blit(intermediate, target);
    RenderTexture::ReleaseTemporary(intermediate);
}

RenderTexture* CameraPass::FindTarget() const {
    if (!mCamera) return nullptr;
    const Ref<RenderTexture>& target = mCamera->GetTargetTexture();
    // Tells a target that was never set, which means the screen, from one that was destroyed. The
    // latter gives null, and Run stops.
    return target == Ref<RenderTexture>() ? &Screen::GetTarget() : target.Get();
}

Ref<RenderTexture> CameraPass::TakeIntermediate(const RenderTexture& target) const {
    // Starts from the target's description and changes only what must differ; if nothing does, the
    // result is null and the camera draws straight into the target.
    RenderTextureDescription wanted = target.GetDescription();
    if (mCamera->allowHdr && !mCamera->mCommandBuffers.empty() && wanted.format == RenderTextureFormat::Rgba8 &&
        SystemInfo::SupportsRenderTextureFormat(kDefaultHdrFormat)) {
        wanted.format = kDefaultHdrFormat;
    }
    // Run has already stopped for a destroyed target, so an empty one here means the screen. An
    // AntiAliasing of 0 becomes 1 sample.
    if (mCamera->allowMultisampling && !mCamera->GetTargetTexture()) {
        wanted.samples = std::max(QualitySettings::AntiAliasing, 1);
    }
    return wanted == target.GetDescription() ? nullptr : RenderTexture::GetTemporary(wanted);
}

void CameraPass::Cull() {
    const Camera& camera = *mCamera;
    const Matrix4x4 worldToCamera = camera.GetWorldToCamera();
    const Frustum frustum(camera.GetProjection() * worldToCamera);
    const Vector4 eyePlane = EyePlane(worldToCamera);
    const int frame = Time::GetFrameCount();
    mVisible.clear();
    for (Renderer* renderer : Renderer::Running()) {
        const int layer = renderer->GetGameObject().GetLayer();
        if (!Layers::Contains(camera.cullingMask, layer)) continue;
        if (renderer->mOnlyCamera && renderer->mOnlyCamera != mCamera) continue;
        const Bounds bounds = renderer->GetBounds();
        const float limit = camera.layerCullDistances[layer];
        // Reach gives the z of the box's nearest point to the eye plane. With a limit of 50, a box
        // from 60 to 80 in front gives -60 and is dropped, while one from 40 to 80 gives -40 and
        // stays.
        if (!frustum.Touches(bounds) || (limit > 0 && Frustum::Reach(eyePlane, bounds) < -limit)) continue;
        renderer->mLastSeenFrame = frame;
        mVisible.push_back(renderer);
    }
}

void CameraPass::Collect(const View& view) {
    mGeometries.clear();
    mGeometries.reserve(mVisible.size());  // The calls point into it.
    mCalls.clear();
    mItems.clear();
    for (const Handle<Renderer>& visible : mVisible) {
        // Callbacks since culling may have destroyed or disabled a renderer.
        if (Renderer* renderer = visible.Get(); renderer && renderer->IsActiveAndEnabled()) Collect(*renderer, view);
    }
    const auto goesBefore = [](const Item& a, const Item& b) { return a.order < b.order; };
    // The check saves the sort when the items already come in order. The sort does not preserve
    // ties, so the key carries the renderer's id and the slot to tell items apart.
    if (!std::ranges::is_sorted(mItems, goesBefore)) std::ranges::sort(mItems, goesBefore);
}

void CameraPass::Collect(Renderer& renderer, const View& view) {
    const Geometry& geometry = mGeometries.emplace_back(renderer.GetGeometry(*mCamera));
    if (!geometry.mesh) return;
    const int subMeshes = geometry.subMeshCount > 0 ? geometry.subMeshCount : geometry.mesh->GetSubMeshCount();
    for (int slot = 0; subMeshes > 0 && slot < std::ssize(renderer.mMaterials); ++slot) {
        const Material* material = renderer.mMaterials[slot].Get();
        if (!material || !material->GetShader()) continue;
        // Materials beyond the last submesh draw that one again: with 2 submeshes and 3 materials
        // the slots draw 0, 1 and 1. Submeshes beyond the last material are not drawn.
        DrawCall call = DrawCall::Of(geometry, std::min(slot, subMeshes - 1), *material, &renderer);
        if (mCamera->mReplacementShader && !Replace(call)) continue;

        const int queue = material->GetRenderQueue();
        const bool transparent = queue > Material::kLastOpaqueQueue;
        // The camera-space z of the centre, which puts far transparent items first: -20 sorts
        // before -5. Opaque ones all get 0 and carry their material's id instead, so that equal
        // materials can sit together. A NaN would break the ordering that the sort relies on,
        // hence the 0.
        const float nearness =
            transparent ? glm::dot(EyePlane(view.worldToCamera), Vector4(renderer.GetBounds().center, 1)) : 0;
        mItems.push_back({{transparent, renderer.mSortingOrder, queue, std::isnan(nearness) ? 0 : nearness,
                           transparent ? 0 : material->GetInstanceId(), renderer.GetInstanceId(), slot},
                          static_cast<uint32_t>(mCalls.size())});
        // The item above took the size before this push as the index of its call, so the two
        // pushes must stay in this order.
        mCalls.push_back(call);
    }
}

bool CameraPass::Replace(DrawCall& call) const {
    const std::string& tag = mCamera->mReplacementTag;
    call.shader = mCamera->mReplacementShader.Get();
    if (tag.empty()) {
        call.level = &call.shader->GetActiveLevel();
    } else {
        // Must read the tag from the material's own level before that is replaced. If the level
        // lacks the tag, or the replacement has no level with that value, the call is dropped.
        const std::string* value = call.level->FindTag(tag);
        call.level = value ? call.shader->FindLevel(tag, *value) : nullptr;
    }
    return call.level != nullptr;
}

void CameraPass::DrawScene(RenderTexture& canvas) {
    // If the canvas cannot be bound, neither the clear nor a draw may run, as they would hit
    // whatever is bound.
    if (!canvas.BindAsTarget()) return;
    if (mCamera->clearMode != ClearMode::Nothing) {
        const bool keepsColor = mCamera->clearMode == ClearMode::DepthOnly;
        // Passing no colour leaves the picture in place for DepthOnly.
        Drawer::ClearBoundTarget(keepsColor ? std::nullopt : std::optional(mCamera->backgroundColor));
    }
    const View view = View::Of(*mCamera);
    Collect(view);
    Drawer drawer(canvas, view);
    for (const Item& item : mItems) drawer.Draw(mCalls[item.call]);
}

}  // namespace ferro
