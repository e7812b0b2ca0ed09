#pragma once

#include "ui/toolkit/UIWidget.h"

namespace ferro {

class Camera;
class Renderer;
class SkeletonRenderer;

/// Lets the renderers at and below its object, such as particles or a 2D skeleton, draw between the widgets of a panel
/// and be clipped by it. They are switched on only while the helper has a draw call, whose queue they take, and are
/// drawn only by the camera that draws that (UIDrawCall::GetOnlyCamera).
class UIDepthHelper final : public UIWidget {
    FERRO_OBJECT(UIDepthHelper, UIWidget);

public:
    /// Adds the helper, or enables the one that is there. A new one on an active object has copied the materials
    /// before `shareMaterial` counts.
    static Handle<UIDepthHelper> Begin(GameObject& object, bool shareMaterial);
    static void End(GameObject& object);

    /// Whether the renderers keep their materials rather than get copies.
    bool IsShareMaterial() const { return isShareMaterial; }
    /// Only stored.
    void SetRefreshDrawCall(bool refresh) { isRefreshDrawCall = refresh; }
    /// Activates or deactivates the object's children.
    void SetEnable(bool enable);

    WidgetType GetWidgetType() const override { return WidgetType::Particle; }
    Ref<Material> GetMaterial() const override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnFill(UIGeometry& geometry) override;

    void Init();
    void UnshareMaterials();
    void TakeSkeletonShader();
    void SetRenderersEnabled(bool enabled);
    void ShowOnlyTo(Handle<Camera> camera);
    /// Takes its draw call's camera and queue.
    void FollowDrawCall(Handle<Camera> camera, int queue);
    void DrawCallHasChanged(Handle<UIDrawCall> drawCall);
    void UpdateRenderQueue(int queue);
    void UpdateEffectClip();
    void ClipMaterial(Material& material, const UIPanel& panel) const;
    void UpdateSpineClip();
    void WriteBackPosition();

    std::vector<Handle<Renderer>> renderList;
    std::vector<Ref<Material>> unsharedMaterials;
    Handle<SkeletonRenderer> spine;
    Ref<Material> mSortedMaterial;  ///< The one by which it took its place in the panel.
    Vector3 oldPos{0};              ///< The world position last written back.
    int mRenderQueue = Material::kTransparentQueue;
    bool isShareMaterial = false;
    bool isRefreshDrawCall = true;
};

}  // namespace ferro
