/*
 * Keeps a pool of draw calls and gives those in use a material copy and a mesh filled from their
 * widgets. Create takes one from the pool or makes it, and TakeLooksOf copies the looks of the
 * first widget. After that UpdateMaterial follows changes of shader and clipping, while
 * UpdateGeometry drops widgets with nothing to draw and writes the others into the mesh. Release
 * cuts the links to panel and widgets and, where it can, parks the object under an inactive root
 * with its mesh kept for the next user.
 */
#include "ui/toolkit/UIDrawCall.h"

#include "assets/ResCommon.h"
#include "core/BLog.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/scene/Describe.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIWidget.h"

namespace ferro {
namespace {

constexpr std::string_view kHiddenPrefix = "Hidden/";
constexpr std::string_view kClippedSuffix = " 1";
constexpr Bounds kEverywhere{{}, Vector3(1e6f)};

struct ClipSlot {
    PropertyId toUnit, arguments;
};

// These mirror resources/shaders/ui/Clipped.glsl. Of panels that are nested deeper, the innermost count.
const ClipSlot kClipSlots[] = {{"_ClipToUnit0", "_ClipArgs0"},
                               {"_ClipToUnit1", "_ClipArgs1"},
                               {"_ClipToUnit2", "_ClipArgs2"},
                               {"_ClipToUnit3", "_ClipArgs3"}};
const PropertyId kClipTextureId = "_ClipTex";
const PropertyId kNestedKeyword = "NESTED_CLIP";
const PropertyId kTextureKeyword = "TEXTURE_CLIP";

Handle<GameObject> gManager;
Handle<GameObject> gInactiveRoot;

std::vector<Handle<UIDrawCall>>& InactiveDrawCalls() {
    return Immortal<std::vector<Handle<UIDrawCall>>>();
}

/// The shader library answers with a stand-in for a name that it does not know.
Ref<Shader> FindExactly(const std::string& name) {
    const Ref<Shader> shader = ResCommon::instance().findShader(name);
    return shader && shader->GetName() == name ? shader : nullptr;
}

void EraseAll(std::string& text, std::string_view part) {
    for (size_t at = text.find(part); at != text.npos; at = text.find(part, at)) text.erase(at, part.size());
}

/// From the space of `from` to where the clip region of `panel` spans -1 to 1.
Matrix4x4 ToUnitRegion(const UIPanel& from, const UIPanel& panel) {
    // The first two numbers are the centre of the region, the last two half its size. For a centre
    // of 100 and a half width of 50, x is scaled by 0.02 and moved by -2, so 50 becomes -1 and 150
    // becomes 1.
    const Vector4 range = panel.GetDrawCallClipRange();
    const Vector2 scale = 1.f / Vector2(range.z, range.w);
    return ComposeMatrix({-Vector2(range) * scale, 0}, {}, {scale, 1}) *
           WexoMath::GetRelativeMatrix(&from.GetTransform(), &panel.GetTransform());
}

void ResizeQuadIndices(std::vector<uint32_t>& indices, uint32_t quads) {
    constexpr uint32_t kQuad[] = {0, 1, 2, 2, 3, 0};
    const size_t kept = indices.size();
    indices.resize(quads * std::size(kQuad));
    // Only the new tail is written, since older entries stay right whatever the length. Entry 7
    // belongs to quad 1, whose vertices begin at 4, and kQuad[1] adds 1, which gives vertex 5.
    for (size_t i = kept; i < indices.size(); ++i) indices[i] = i / std::size(kQuad) * 4 + kQuad[i % std::size(kQuad)];
}

}  // namespace

FERRO_DESCRIBE(UIDrawCall) {}

GameObject& UIDrawCall::GetManager() {
    if (!gManager) {
        gManager = GameObject::Create("DC Manager");
        gManager->KeepAcrossScenes();
    }
    if (!gInactiveRoot) {
        gInactiveRoot = GameObject::Create("Inactive", gManager->GetTransform());
        gInactiveRoot->SetActive(false);
    }
    return *gManager;
}

int UIDrawCall::GetInactiveCount() {
    return static_cast<int>(InactiveDrawCalls().size());
}

UIDrawCall& UIDrawCall::Create(UIPanel& panel, const UIWidget& first) {
    Handle<UIDrawCall> drawCall;
    if (InactiveDrawCalls().empty()) {
        // It begins as a root, where it is sure to be active, for only then is it told of its destruction.
        const Handle<GameObject> object = GameObject::Create("Draw Call");
        drawCall = object->AddComponent<UIDrawCall>();
    } else {
        drawCall = InactiveDrawCalls().back();
        InactiveDrawCalls().pop_back();
    }
    GameObject& object = drawCall->GetGameObject();
    if (!drawCall->mMesh) drawCall->mMesh = MakeAsset<Mesh>(MeshData{.subMeshes = {{}}});
    drawCall->mRenderer = MeshRenderer::AddTo(object, drawCall->mMesh, nullptr);
    object.SetLayer(panel.GetGameObject().GetLayer());
    object.GetTransform().SetParent(GetManager().GetTransform(), false);
    drawCall->mPanel = &panel;
    drawCall->mClipCount = panel.GetClipCount();
    // This comes last because ChooseShader reads the clip count and, for its warning, the panel.
    drawCall->TakeLooksOf(first);
    return *drawCall;
}

void UIDrawCall::Release() {
    // The loop relies on SetDrawCall(nullptr) taking the widget out of `widgets`; otherwise it
    // would not end.
    const UIWidget::DrawCallEdit edit;
    while (!widgets.empty()) widgets.back()->SetDrawCall(nullptr);
    // From here on OnDestroy finds no panel, so destroying the object below does not call back
    // into the panel that gave it up.
    mPanel = nullptr;
    mRenderListeners.clear();
    onRenderQueueChanged = nullptr;
    onClipChanged = nullptr;
    mBaseMaterial = mDynamicMaterial = nullptr;
    mTexture = nullptr;
    mShader = nullptr;
    SetOnlyCamera(nullptr);
    mClipCount = 0;
    isDirty = hasSetTrans = BatchHide = mIsFXDC = mIsHudFollow = false;
    EnableMeshRenderer();
    if (mRenderer) mRenderer->SetSharedMaterial(nullptr);

    if (IsBeingDestroyed() || !gInactiveRoot || gManager->IsBeingDestroyed()) return Destroy(GetGameObject());
    GetTransform().SetParent(gInactiveRoot->GetTransform(), false);
    InactiveDrawCalls().emplace_back(this);
}

void UIDrawCall::ReleaseInactive() {
    // The list is emptied before anything is destroyed, because OnDestroy erases from it and could
    // otherwise change it under the loop.
    for (const Handle<UIDrawCall>& drawCall : std::exchange(InactiveDrawCalls(), {}))
        Destroy(drawCall->GetGameObject());
}

void UIDrawCall::OnDestroy() {
    std::erase(InactiveDrawCalls(), Handle<UIDrawCall>(this));
    if (!mPanel) return;
    mPanel->Rebuild();
    mPanel->RemoveDrawCall(*this);
}

Handle<UIPanel> UIDrawCall::GetPanel() const {
    return mPanel;
}

std::string UIDrawCall::GetClippedName(const Shader& shader) {
    return fmt::format("{}{}{}", kHiddenPrefix, shader.GetName(), kClippedSuffix);
}

bool UIDrawCall::IsClippedVariant(const Shader& shader) {
    return shader.GetName().ends_with(kClippedSuffix);
}

Ref<Shader> UIDrawCall::FindClippedVariant(const Shader& shader) {
    return FindExactly(GetClippedName(shader));
}

// Undoes GetClippedName: "Hidden/A/B 1" loses " 1", then "Hidden/", and "A/B" is looked up.
Ref<Shader> UIDrawCall::FindUnclippedVariant(const Shader& shader) {
    std::string name = shader.GetName();
    EraseAll(name, kClippedSuffix);
    EraseAll(name, kHiddenPrefix);
    return FindExactly(name);
}

bool UIDrawCall::Suits(const UIWidget& widget) const {
    return mBaseMaterial.Get() == widget.GetMaterial().Get() && mTexture.Get() == widget.GetMainTexture().Get() &&
           mShader.Get() == widget.GetShader().Get();
}

bool UIDrawCall::DrawsLike(const UIDrawCall& other) const {
    return mBaseMaterial == other.mBaseMaterial && mTexture == other.mTexture && mShader == other.mShader;
}

void UIDrawCall::TakeLooksOf(const UIWidget& widget) {
    mBaseMaterial = widget.GetMaterial();
    mTexture = widget.GetMainTexture();
    mShader = widget.GetShader();
    // Notes whether the shader came with the material. If so, UpdateMaterial follows a later
    // change of the material's shader; a shader that the widget chose apart from it stays.
    mShaderIsMaterials = mBaseMaterial && mBaseMaterial->GetShader() == mShader;

    // A copy, since the queue, the texture, keywords and clip values are written into it and must
    // not reach others that use the base material.
    mDynamicMaterial = mBaseMaterial ? mBaseMaterial->Copy() : MakeAsset<Material>(mShader);
    if (mTexture) mDynamicMaterial->SetMainTexture(mTexture);
    mDynamicMaterial->SetRenderQueue(mRenderQueue);
    if (mRenderer) mRenderer->SetSharedMaterial(mDynamicMaterial);
    ChooseShader();
}

// The variant goes into the material alone, and mShader keeps the widget's own shader. So Suits
// still matches inside a clipping panel, and the plain shader returns when the count falls to 0.
// Without a variant the widgets are drawn unclipped.
void UIDrawCall::ChooseShader() {
    Ref<Shader> shader = mShader;
    if (mClipCount > 0 && shader && !IsClippedVariant(*shader)) {
        if (const Ref<Shader> clipped = FindClippedVariant(*shader)) {
            shader = clipped;
        } else {
            BLog::LogWarning("Panel '{0}' cannot clip: there is no shader {1}", mPanel->GetName(),
                             GetClippedName(*shader));
        }
    }
    mDynamicMaterial->SetShader(shader);
}

void UIDrawCall::UpdateMaterial(int clipCount) {
    // A shader that arrives later is put into the materials that wait for it, and no widget hears of that.
    const bool replaced = mShaderIsMaterials && mBaseMaterial && mBaseMaterial->GetShader() != mShader;
    if (replaced) mShader = mBaseMaterial->GetShader();
    const bool clipChanged = std::exchange(mClipCount, clipCount) != clipCount;
    if (replaced || clipChanged) ChooseShader();
    if (mClipCount > 0) WriteClipping();
    if (onClipChanged && (clipChanged || mClipCount > 0)) onClipChanged();
}

void UIDrawCall::WriteClipping() {
    Material& material = *mDynamicMaterial;
    material.SetKeyword(kNestedKeyword, mClipCount > 1);
    const UIPanel* panel = mPanel;
    // One clipping panel needs the first slot alone. With more, all four are written, so that no
    // values of an earlier nesting remain: three clipping panels fill slots 0 to 2, and slot 3
    // gets the zero matrix.
    for (const ClipSlot& slot : std::span(kClipSlots).first(mClipCount > 1 ? std::size(kClipSlots) : 1)) {
        while (panel && !panel->HasClipping()) panel = panel->GetParentPanel().Get();
        // A spare slot maps everything to the middle of its region.
        material.SetMatrix(slot.toUnit, panel ? ToUnitRegion(*mPanel, *panel) : Matrix4x4(0));
        material.SetVector(slot.arguments, panel ? panel->GetClipArguments() : Vector4(1));
        if (!panel) continue;
        if (&slot == kClipSlots) {
            const bool masks = panel->GetClipping() == UIPanel::Clipping::TextureMask;
            material.SetKeyword(kTextureKeyword, masks);
            material.SetTexture(kClipTextureId, masks ? panel->GetClipTexture() : nullptr);
        }
        panel = panel->GetParentPanel().Get();
    }
}

void UIDrawCall::SetRenderQueue(int queue) {
    // The listener runs before the new queue is stored, so inside it GetRenderQueue still gives
    // the old one.
    if (onRenderQueueChanged) onRenderQueueChanged(queue);
    mRenderQueue = queue;
    if (mDynamicMaterial) mDynamicMaterial->SetRenderQueue(queue);
    SetRendererEnabled(mRendererEnable);
}

void UIDrawCall::SetRendererEnabled(bool enabled) {
    mRendererEnable = enabled;
    if (mRenderer) mRenderer->SetEnabled(enabled);
}

void UIDrawCall::AddThisToCommandBuffer() {
    if (!mRenderer || mIsFXDC || !addSceneHudRender) return;
    // A renderer that the pass takes is switched off here, or it would be drawn twice. If the pass
    // declines after having taken it, it is switched on again. If it had not taken it before
    // either, the enabled state is left alone, so that DisableMeshRenderer keeps its effect.
    const bool taken = addSceneHudRender(mRenderer);
    // When the HUD pass is switched off again, the draw call must draw itself.
    if (std::exchange(mIsHudFollow, taken) || taken) SetRendererEnabled(!taken);
}

void UIDrawCall::OnWillRender() {
    // Callbacks may change the list or release this draw call, so the size is read anew each time,
    // and the material and the callback are held as copies during the call.
    for (size_t i = 0; i < mRenderListeners.size(); ++i) {
        const UIWidget* widget = mRenderListeners[i].Get();
        const Ref<Material> material = mDynamicMaterial;
        if (const auto callback = widget ? widget->onRender : nullptr) callback(*material);
    }
}

void UIDrawCall::SetOnlyCamera(Handle<Camera> camera) {
    mOnlyCamera = camera;
    if (mRenderer) mRenderer->SetOnlyCamera(camera);
}

bool UIDrawCall::UpdateGeometry() {
    int vertexCount = 0;
    // From the back, because SetDrawCall(nullptr) shortens `widgets`, and the places still to be
    // visited keep their index.
    for (size_t i = widgets.size(); i-- > 0;) {
        UIWidget& widget = *widgets[i];
        if (widget.IsVisible() && widget.HasVertices()) {
            vertexCount += widget.mGeometry.GetTransformed().size();
        } else {
            widget.SetDrawCall(nullptr);
        }
    }
    isDirty = false;
    // The mesh keeps its old content in this case, so the caller must not go on drawing with it.
    if (vertexCount == 0) return false;

    ++mFillCount;
    // Geometry that fails the check is written as 0 vertices: the mesh becomes empty, but the draw
    // call keeps its widgets and still answers true.
    WriteMesh(CheckGeometry(vertexCount) ? vertexCount : 0);
    if (mPanel->IsScrollView) {
        mDynamicMaterial->SetInt(UIPanel::SrcAlphaBendModeID, static_cast<int>(BlendFactor::One));
        mDynamicMaterial->SetInt(UIPanel::DstAlphaBendModeID, static_cast<int>(BlendFactor::One));
    }
    return true;
}

bool UIDrawCall::CheckGeometry(int vertexCount) const {
    if (!std::ranges::all_of(widgets, &UIGeometry::IsWellFormed, &UIWidget::mGeometry)) {
        BLog::LogError("UIWidgets must fill the buffer with 4 vertices per quad. Found {0}", vertexCount);
        return false;
    }
    // The limit itself is refused: 16249 quads make 64996 vertices and pass, 16250 make 65000 and
    // do not.
    if (vertexCount < kMostVertices) return true;
    BLog::LogError("Too many vertices on one panel, verts count: {0}", vertexCount);
    BLog::LogError("Too many vertices on one panel: {0},  dc: {1} greater than  6.5W", mPanel->GetName(), GetName());
    return false;
}

void UIDrawCall::WriteMesh(int vertexCount) {
    MeshData& mesh = mMesh->Edit();
    // The indices depend only on the number of quads, so they are kept.
    std::vector<uint32_t> indices = std::move(mesh.subMeshes[0]);
    mesh.Clear();
    ResizeQuadIndices(indices, vertexCount / 4);
    mesh.subMeshes[0] = std::move(indices);
    mMesh->SetBounds(mPanel->alwaysOnScreen ? std::optional(kEverywhere) : std::nullopt);
    mRenderListeners.clear();
    if (vertexCount == 0) return;

    // The widgets share the vertex arrays of one mesh, so an extra channel that one of them needs
    // is asked of all. The union must be complete before the first widget writes, hence the two
    // loops.
    ExtraChannels channels;
    for (UIWidget* widget : widgets) {
        const ExtraChannels& own = widget->mGeometry.channels;
        channels.requireUV2 |= own.requireUV2;
        channels.requireUV3 |= own.requireUV3;
        channels.requireNormal |= own.requireNormal;
        channels.requireTangent |= own.requireTangent;
        if (widget->onRender) mRenderListeners.emplace_back(widget);
    }
    for (const UIWidget* widget : widgets) widget->mGeometry.WriteToBuffers(mesh, channels);
}

}  // namespace ferro
