#pragma once

#include <functional>

#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class Camera;
class UIPanel;
class UIWidget;

/// One mesh with one material: a run of a panel's widgets that can be drawn together. Panels take draw calls from a
/// pool and give them back, so hold none beyond the widget's `onDrawCallChanged`.
///
/// Inside a clipping panel it draws with the shader "Hidden/<name> 1"; see resources/shaders/ui/Widget.glsl.
class UIDrawCall final : public FerroBehaviour {
    FERRO_OBJECT(UIDrawCall, FerroBehaviour);

public:
    static constexpr int kMostVertices = 65000;

    /// Only stored: bounds are always measured.
    static inline bool useConstBounds = false;
    /// Offers a renderer to the scene's HUD pass, which answers whether it draws it from now on.
    static inline std::function<bool(Handle<Renderer>)> addSceneHudRender;

    /// "DC Manager", under which all draw calls lie. It is made on first use and survives scene changes.
    static GameObject& GetManager();
    /// How many wait in the pool.
    static int GetInactiveCount();

    /// The clipping variant of `shader`, or the shader that it is a variant of. Empty when there is none.
    static Ref<Shader> FindClippedVariant(const Shader& shader);
    static Ref<Shader> FindUnclippedVariant(const Shader& shader);
    static std::string GetClippedName(const Shader& shader);
    static bool IsClippedVariant(const Shader& shader);

    /// The geometry is refilled at the next panel update.
    bool isDirty = false;
    /// At every panel update, whether or not the queue is another. Neither of these may change the scene.
    std::function<void(int queue)> onRenderQueueChanged;
    /// At every panel update while the draw call is clipped, and once when it no longer is.
    std::function<void()> onClipChanged;

    /// In the order of drawing.
    const std::vector<UIWidget*>& GetWidgets() const { return widgets; }
    Handle<UIPanel> GetPanel() const;

    const Ref<Material>& GetBaseMaterial() const { return mBaseMaterial; }
    const Ref<Texture>& GetMainTexture() const { return mTexture; }
    const Ref<Shader>& GetShader() const { return mShader; }
    /// The draw call's own copy of the material, which is what it draws with. It is there as soon as a widget is.
    const Ref<Material>& GetDynamicMaterial() const { return mDynamicMaterial; }

    int GetRenderQueue() const { return mRenderQueue; }
    void SetRenderQueue(int queue);
    /// How many panels clip it.
    int GetClipCount() const { return mClipCount; }
    /// The camera that alone draws it, that of its panel (UIPanel::FindOwningCamera); none for every camera. It is
    /// set at every panel update, before onRenderQueueChanged, so that renderers that a widget draws itself can follow.
    Handle<Camera> GetOnlyCamera() const { return mOnlyCamera; }

    const Mesh& GetMesh() const { return *mMesh; }
    Handle<MeshRenderer> GetRenderer() const { return mRenderer; }
    /// How often its geometry has been filled.
    int GetFillCount() const { return mFillCount; }

    bool IsRendererEnabled() const { return mRendererEnable; }
    void EnableMeshRenderer() { SetRendererEnabled(true); }
    void DisableMeshRenderer() { SetRendererEnabled(false); }
    /// It only holds a place in the order for renderers that a widget draws itself.
    void SetAsFXDC() { mIsFXDC = true; }
    bool IsFXDC() const { return mIsFXDC; }
    /// Hands the drawing over to the scene's HUD pass, if that takes it.
    void AddThisToCommandBuffer();

private:
    friend class PanelBaker;
    friend class UIPanel;
    friend class UIWidget;

    static UIDrawCall& Create(UIPanel& panel, const UIWidget& first);
    static void ReleaseInactive();
    /// Lets go of its widgets and goes back to the pool.
    void Release();

    void OnWillRender() override;
    void SetOnlyCamera(Handle<Camera> camera);
    void OnDestroy() override;

    bool Suits(const UIWidget& widget) const;
    bool DrawsLike(const UIDrawCall& other) const;
    void TakeLooksOf(const UIWidget& widget);
    void ChooseShader();
    void UpdateMaterial(int clipCount);
    void WriteClipping();
    void SetRendererEnabled(bool enabled);
    /// From its widgets. False when none has anything to draw.
    bool UpdateGeometry();
    bool CheckGeometry(int vertexCount) const;
    void WriteMesh(int vertexCount);

    UIPanel* mPanel = nullptr;
    std::vector<UIWidget*> widgets;
    std::vector<Handle<UIWidget>> mRenderListeners;

    Ref<Material> mBaseMaterial;
    Ref<Texture> mTexture;
    Ref<Shader> mShader;
    Ref<Material> mDynamicMaterial;
    bool mShaderIsMaterials = false;

    Ref<Mesh> mMesh;
    Handle<MeshRenderer> mRenderer;
    Handle<Camera> mOnlyCamera;
    int mRenderQueue = Material::kTransparentQueue;
    int mClipCount = 0;
    int mFillCount = 0;
    bool hasSetTrans = false;
    bool BatchHide = false;
    bool mRendererEnable = true;
    bool mIsFXDC = false;
    bool mIsHudFollow = false;
};

}  // namespace ferro
