/*
 * Shows a flat polygon by putting a mesh renderer on the same object as a UI widget and keeping
 * the two in step. Create builds the mesh and material and sizes the widget. From OnStart on,
 * gaining or losing a draw call switches the renderer on or off, and each render queue report
 * passes the queue to the material and the camera to the renderer. The widget itself holds only a
 * small temporary render texture, taken in OnStart and given back in OnDestroy.
 */
#include "ui/widgets/UIPolygon.h"

#include <numeric>

#include "assets/ResCommon.h"
#include "core/BLog.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

constexpr RenderTextureDescription kPlaceholderTexture{10, 10};

}  // namespace

FERRO_DESCRIBE(UIPolygon) {
    type.Message<&UIPolygon::EnableCollider>("EnableCollider");
}

Handle<UIPolygon> UIPolygon::Create(Handle<GameObject> parent, const std::vector<Vector2>& points) {
    if (points.size() < 3) {
        BLog::LogError("Create UIPolygon vector is not valid");
        return {};
    }
    // The index count is rounded down to whole triangles: 8 points give 8 / 3 * 3 = 6 indices, 0
    // to 5, so points 6 and 7 are vertices that no triangle uses.
    MeshData mesh{.uv = std::vector<Vector2>(points.size()),
                  .subMeshes = {std::vector<uint32_t>(points.size() / 3 * 3)}};
    std::iota(mesh.subMeshes[0].begin(), mesh.subMeshes[0].end(), 0);
    Vector2 reach;
    for (const Vector2& point : points) {
        mesh.positions.emplace_back(point, 0);
        reach = glm::max(reach, glm::abs(point));
    }

    const Handle<UIPolygon> polygon = WexoTools::AddChildComp<UIPolygon>(parent);
    MeshRenderer::AddTo(polygon->GetGameObject(), MakeAsset<Mesh>(std::move(mesh)),
                        MakeAsset<Material>(ResCommon::instance().findShader("B/Character/Unlit/Transparent")));
    // The box is centred on the origin and spans twice the farthest reach on each axis: x from -30
    // to 50 gives a width of 100, not 80.
    polygon->SetDimensions(RoundToInt(2 * reach.x), RoundToInt(2 * reach.y));
    return polygon;
}

Ref<Material> UIPolygon::GetMaterial() const {
    const Handle<MeshRenderer> render = GetComponent<MeshRenderer>();
    return render ? render->GetSharedMaterial() : nullptr;
}

Color UIPolygon::GetFillColor() const {
    const Ref<Material> material = GetMaterial();
    return material ? material->GetMainColor() : Color::White();
}

void UIPolygon::SetFillColor(Color color) {
    if (const Ref<Material> material = GetMaterial()) material->SetMainColor(color);
}

void UIPolygon::EnableCollider() {
    if (const Handle<MeshFilter> filter = GetComponent<MeshFilter>()) {
        GetGameObject().GetOrAddComponent<MeshCollider>()->SetMesh(filter->GetMesh());
    }
}

void UIPolygon::OnStart() {
    tex = RenderTexture::GetTemporary(kPlaceholderTexture);
    // The triangles are not part of the draw call, so a baked picture would not hold them.
    canDynamicBatch = false;
    // The triangles show while the widget has a draw call: not while it, its window or its panel is faded out.
    ShowTriangles(static_cast<bool>(GetDrawCall()));
    // Both callbacks hold handles and test them at each call, since the widget or the draw call
    // may be gone by then.
    onDrawCallChanged = [self = Handle<UIPolygon>(this)](Handle<UIDrawCall> drawCall) {
        if (self) self->ShowTriangles(static_cast<bool>(drawCall));
        if (!drawCall) return;
        // The triangles are for the camera of the draw call, which has just been told it, as at every panel update.
        drawCall->onRenderQueueChanged = [self, drawCall](int queue) {
            const Handle<MeshRenderer> render = self ? self->GetComponent<MeshRenderer>() : nullptr;
            if (render && drawCall) render->SetOnlyCamera(drawCall->GetOnlyCamera());
            if (const Ref<Material> material = self ? self->GetMaterial() : nullptr) material->SetRenderQueue(queue);
        };
    };
    Base::OnStart();
    RebindPanel();
}

void UIPolygon::ShowTriangles(bool show) {
    if (const Handle<MeshRenderer> render = GetComponent<MeshRenderer>()) render->SetEnabled(show);
}

void UIPolygon::OnDestroy() {
    Base::OnDestroy();
    // The exchange empties tex before the release, so GetMainTexture no longer answers a texture
    // that has been given back.
    RenderTexture::ReleaseTemporary(std::exchange(tex, nullptr));
    if (const Handle<MeshFilter> filter = GetComponent<MeshFilter>()) filter->SetMesh(nullptr);
}

void UIPolygon::OnFill(UIGeometry& geometry) {
    geometry.AddQuad({0, 0, 1, 1}, {0, 0, 1, 1}, Color32::From(GetFillColor()));
}

}  // namespace ferro
