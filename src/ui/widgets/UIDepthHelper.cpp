/*
 * Gives renderers that are not widgets a place among a panel's widgets, by way of an invisible
 * placeholder. OnFill adds unseen vertices to the geometry, and DrawCallHasChanged switches the
 * renderers on when there is a draw call and passes them its queue, camera and clipping. OnUpdate
 * watches for a changed material, takes a new place in the panel for it, and repeats the clipping.
 * Skeletons go a separate way: UpdateSpineClip sets fields and a shader on the skeleton, while
 * UpdateEffectClip changes the materials of other renderers.
 */
#include "ui/widgets/UIDepthHelper.h"

#include "core/BLog.h"
#include "platform/engine/base/Layers.h"
#include "platform/engine/scene/Describe.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UIPanel.h"

namespace ferro {
namespace {

/// A skeleton's size is not known, so its placeholder is too large for any panel or camera to cull.
constexpr int kSkeletonReach = 20000;
// The centre and the four corners, in units of kSkeletonReach: {1, -1} becomes (20000, -20000).
constexpr Vector2 kSkeletonPoints[] = {{0, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
constexpr Color32 kUnseen{255, 255, 255, 0};

const PropertyId kBottomLeftId = "_ClipPanelBottomLeftWS";
const PropertyId kTopRightId = "_ClipPanelTopRightWS";
const PropertyId kClipArgumentsId = "_ClipArgs0";

void AddUnseenVertex(UIGeometry& geometry, Vector3 position, Vector2 uv) {
    geometry.verts.Add(position);
    geometry.uvs.Add(uv);
    geometry.cols.Add(kUnseen);
}

}  // namespace

FERRO_DESCRIBE(UIDepthHelper) {
    type.Field<&UIDepthHelper::isShareMaterial>("isShareMaterial");
}

// On a helper that is already enabled this only stores the flag: copies are made in Init, which
// runs from OnEnable, and copies already made are not taken back.
Handle<UIDepthHelper> UIDepthHelper::Begin(GameObject& object, bool shareMaterial) {
    const Handle<UIDepthHelper> helper = object.GetOrAddComponent<UIDepthHelper>();
    helper->SetEnabled(true);
    helper->isShareMaterial = shareMaterial;
    return helper;
}

void UIDepthHelper::End(GameObject& object) {
    Destroy(object.GetComponent<UIDepthHelper>());
}

void UIDepthHelper::SetEnable(bool enable) {
    for (const Transform* child : std::vector(GetTransform().GetChildren())) child->GetGameObject().SetActive(enable);
}

// Renderers destroyed since Init are passed over. The first live one decides, even if it has no
// material and a later one has.
Ref<Material> UIDepthHelper::GetMaterial() const {
    const auto first = std::ranges::find_if(renderList, [](Handle<Renderer> renderer) { return !!renderer; });
    return first == renderList.end() ? nullptr : (*first)->GetSharedMaterial();
}

void UIDepthHelper::OnCreate() {
    Base::OnCreate();
    canDynamicBatch = false;
    spine = GetComponent<SkeletonRenderer>();
    if (!spine) return;
    SetDimensions(kSkeletonReach, kSkeletonReach);
    // The skeleton adds it too, but may come later among the object's components.
    GetGameObject().GetOrAddComponent<MeshRenderer>();
}

// Init fills renderList, so it has to come before the switching off. The renderers then stay off
// until DrawCallHasChanged brings a draw call.
void UIDepthHelper::OnEnable() {
    Base::OnEnable();
    UpdateRenderQueue(Material::kTransparentQueue);
    Init();
    TakeSkeletonShader();
    SetRenderersEnabled(false);
}

void UIDepthHelper::OnDisable() {
    Base::OnDisable();
    // TakeSkeletonShader replaces no shader that is set, so this one is cleared to let it take the
    // widget's again at the next enabling.
    if (spine) spine->SetSpineShader(nullptr);
}

void UIDepthHelper::OnDestroy() {
    Base::OnDestroy();
    // Not destroyed outright: a clone of the object may be drawing with them.
    unsharedMaterials.clear();
}

void UIDepthHelper::Init() {
    for (const Handle<Renderer>& renderer : GetGameObject().GetComponentsInChildren<Renderer>(Inactive::Include)) {
        if (std::ranges::count(renderList, renderer) == 0) renderList.push_back(renderer);
    }
    if (!isShareMaterial && !spine) UnshareMaterials();
    if (const int layer = Layers::Find("UI"); layer >= 0) GetGameObject().SetLayerWithChildren(layer);
    onDrawCallChanged = std::bind_front(&UIDepthHelper::DrawCallHasChanged, this);
    // Read after the copying, so that OnUpdate compares with the copy. The original would look
    // like a change and bind the panel a second time.
    mSortedMaterial = GetMaterial();
    RebindPanel();
}

// Copies are made per material, not per renderer: two renderers that share a material get the same
// copy and go on sharing it.
void UIDepthHelper::UnshareMaterials() {
    std::unordered_map<Ref<Material>, Ref<Material>> copies;
    // Copies from an earlier run map to themselves, so that enabling again does not copy them once
    // more.
    for (const Ref<Material>& own : unsharedMaterials) copies.emplace(own, own);
    for (const Handle<Renderer>& renderer : GetGameObject().GetComponentsInChildren<Renderer>(Inactive::Include)) {
        std::vector<Ref<Material>> materials = renderer->GetSharedMaterials();
        for (Ref<Material>& material : materials) {
            if (!material) continue;
            Ref<Material>& copy = copies[material];
            if (!copy) copy = unsharedMaterials.emplace_back(material->Copy());
            material = copy;
        }
        renderer->SetSharedMaterials(std::move(materials));
    }
}

void UIDepthHelper::TakeSkeletonShader() {
    if (spine && !spine->GetSpineShader()) spine->SetSpineShader(GetShader());
}

// With a skeleton only the mesh renderer on its own object is switched; renderers below it keep
// their state.
void UIDepthHelper::SetRenderersEnabled(bool enabled) {
    const Handle<Renderer> own = GetComponent<MeshRenderer>();
    for (const Handle<Renderer>& renderer : renderList) {
        if (renderer && (!spine || renderer == own)) renderer->SetEnabled(enabled);
    }
}

void UIDepthHelper::ShowOnlyTo(Handle<Camera> camera) {
    for (const Handle<Renderer>& renderer : renderList) {
        if (renderer) renderer->SetOnlyCamera(camera);
    }
}

void UIDepthHelper::FollowDrawCall(Handle<Camera> camera, int queue) {
    ShowOnlyTo(camera);
    if (mRenderQueue != queue) UpdateRenderQueue(queue);
}

void UIDepthHelper::OnUpdate() {
    // A skeleton has no material before its first frame.
    if (const Ref<Material> material = GetMaterial(); material != mSortedMaterial) {
        mSortedMaterial = material;
        TakeSkeletonShader();
        RebindPanel();
    }
    UpdateEffectClip();
    WriteBackPosition();
}

void UIDepthHelper::WriteBackPosition() {
    // Moved from outside, by a parent or a tween: the shared changed flag is raised again, so that whoever reads it
    // after clearing it notices. Writing the same position back would leave the flag as it is.
    constexpr float kLeastSquaredMove = 0.01f;
    Transform& transform = GetTransform();
    const Vector3 position = transform.GetPosition();
    const Vector3 moved = position - oldPos;
    // 0.01 is the square of a distance of 0.1. Smaller moves add up, since oldPos stays: three
    // steps of 0.04 give 0.0016, 0.0064 and then 0.0144, which raises the flag.
    if (glm::dot(moved, moved) < kLeastSquaredMove) return;
    transform.SetChanged(true);
    oldPos = position;
}

void UIDepthHelper::OnFill(UIGeometry& geometry) {
    if (!spine) {
        // Four points on one diagonal, at 0.0001 to 0.0004, so the placeholder has vertices but no
        // area.
        for (int i = 1; i <= 4; ++i) AddUnseenVertex(geometry, Vector3(0.0001f * i), {});
        return;
    }
    constexpr float kSpread = 0.001f;
    constexpr std::pair<Vector2, Vector2> kCorners[] = {
        {{0, -1}, {0, 0}}, {{-1, 0}, {0, 1}}, {{0, 1}, {1, 1}}, {{1, 0}, {1, 1}}};
    // Five points with four vertices each make 20; the outer points stretch the bounds to about
    // 20000 on all sides.
    for (const Vector2& point : kSkeletonPoints) {
        for (const auto& [direction, uv] : kCorners) {
            AddUnseenVertex(geometry, {point * static_cast<float>(kSkeletonReach) + direction * kSpread, 0}, uv);
        }
    }
}

void UIDepthHelper::DrawCallHasChanged(Handle<UIDrawCall> drawCall) {
    SetRenderersEnabled(static_cast<bool>(drawCall));
    if (!drawCall) return UpdateRenderQueue(Material::kTransparentQueue);
    // These renderers draw themselves, so the placeholder's own mesh need not be drawn. The check
    // skips a draw call whose renderer is already off.
    if (!spine && drawCall->IsRendererEnabled()) {
        drawCall->DisableMeshRenderer();
        drawCall->SetAsFXDC();
    }
    // The draw call keeps the callback and may outlive the helper, so it holds a handle, which can
    // be tested, and not `this`.
    const Handle<UIDepthHelper> self = this;
    drawCall->onClipChanged = [self] {
        if (self) self->UpdateSpineClip();
    };
    // The draw call has just been told its camera, as at every panel update. It keeps only the callback of the helper
    // that came last, but helpers whose renderers share a material share the draw call too: each follows it.
    drawCall->onRenderQueueChanged = [drawCall](int queue) {
        if (!drawCall) return;
        for (UIWidget* widget : drawCall->GetWidgets()) {
            if (UIDepthHelper* helper = Cast<UIDepthHelper>(widget))
                helper->FollowDrawCall(drawCall->GetOnlyCamera(), queue);
        }
    };
    ShowOnlyTo(drawCall->GetOnlyCamera());
    UpdateSpineClip();
    UpdateEffectClip();
}

// The number is kept for FollowDrawCall to compare. It is set on the materials themselves, so
// whatever else draws with a shared one gets it too. Renderers that keep their materials get it in
// their first slot only.
void UIDepthHelper::UpdateRenderQueue(int queue) {
    mRenderQueue = queue;
    if (spine) {
        spine->SetRenderQueue(queue);
        return spine->UpdateMaterialProp();
    }
    for (const Handle<Renderer>& renderer : renderList) {
        if (!renderer) continue;
        for (const Ref<Material>& material : renderer->GetSharedMaterials()) {
            if (material) material->SetRenderQueue(queue);
            if (isShareMaterial) break;
        }
    }
}

void UIDepthHelper::UpdateEffectClip() {
    const Handle<UIPanel> panel = GetPanel();
    if (!panel || spine) return;
    for (const Handle<Renderer>& renderer : renderList) {
        if (!renderer) continue;
        for (const Ref<Material>& material : renderer->GetSharedMaterials()) {
            if (material && material->GetShader()) ClipMaterial(*material, *panel);
        }
    }
    const Handle<UIDrawCall> drawCall = GetDrawCall();
    UpdateRenderQueue(drawCall ? drawCall->GetRenderQueue() : Material::kTransparentQueue);
}

void UIDepthHelper::ClipMaterial(Material& material, const UIPanel& panel) const {
    const Shader& shader = *material.GetShader();
    const bool clips = panel.GetClipping() == UIPanel::Clipping::SoftClip;
    // Reached from every clip update; a shader that already suits the panel ends it here. Clipping
    // other than SoftClip counts as none.
    if (clips == UIDrawCall::IsClippedVariant(shader)) return;
    if (!clips) {
        if (const Ref<Shader> plain = UIDrawCall::FindUnclippedVariant(shader)) material.SetShader(plain);
        return;
    }
    if (const Ref<Shader> clipped = UIDrawCall::FindClippedVariant(shader)) {
        material.SetShader(clipped);
    } else {
        BLog::LogWarning("Can't find replace clip shader : {0}", UIDrawCall::GetClippedName(shader));
    }
    const Corners corners = panel.GetWorldCorners();
    material.SetVector(kBottomLeftId, {corners[0], 1});
    material.SetVector(kTopRightId, {corners[2], 1});
    material.SetVector(kClipArgumentsId, panel.GetClipArguments());
}

void UIDepthHelper::UpdateSpineClip() {
    const Handle<UIDrawCall> drawCall = GetDrawCall();
    if (!drawCall || !spine) return;
    spine->cliped = drawCall->GetClipCount() != 0;
    if (spine->cliped) {
        // The nearest panel that clips, which need not be the helper's own, nor its object's parent.
        Handle<UIPanel> panel = GetPanel();
        while (!panel->HasClipping() && panel->GetParentPanel()) panel = panel->GetParentPanel();
        const Matrix4x4 toPanel = WexoMath::GetRelativeMatrix(&GetTransform(), &panel->GetTransform());
        const Vector4 range = panel->GetDrawCallClipRange();
        const Vector2 halfSize(range.z, range.w), scale(toPanel[0].x, toPanel[1].y);
        // A local point p becomes p * scale + offset, which runs from -1 to 1 across the clip
        // range. With the range's centre at x 100, a half width of 200 and an unscaled skeleton at
        // 150, the offset is 0.25 and the scale 0.005: p = 150 gives 1, the right edge.
        spine->ClipRange0 = {(Vector2(toPanel[3]) - Vector2(range)) / halfSize, scale / halfSize};
        spine->ClipArgs0 = panel->GetClipArguments();
    }
    if (const Ref<Shader> shader = spine->GetSpineShader();
        shader && UIDrawCall::IsClippedVariant(*shader) != spine->cliped) {
        const Ref<Shader> other =
            spine->cliped ? UIDrawCall::FindClippedVariant(*shader) : UIDrawCall::FindUnclippedVariant(*shader);
        if (other) spine->SetSpineShader(other);
    }
    // Last, because with a skeleton it ends in UpdateMaterialProp, and the clip fields and the
    // shader are to be set by then.
    UpdateRenderQueue(drawCall->GetRenderQueue());
}

}  // namespace ferro
