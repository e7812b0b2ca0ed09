/*
 * Swaps the materials of the active renderers for one whose texture has a different colour in its
 * larger mip levels, and puts the old ones back on the next toggle. OnStart makes that material,
 * and OnFrame builds the title and button when they are missing and keeps them in the screen's
 * corner. Disabling removes the controls but leaves swapped materials in place; destroying the
 * component restores them.
 */
#include "fx/post/MipmapVisualization.h"

#include "assets/shaders/ShaderManager.h"
#include "platform/engine/base/Layers.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Scene.h"
#include "ui/screens/PlainWidgets.h"
#include "ui/toolkit/UIDrawCall.h"
#include "ui/toolkit/UIPanel.h"
#include "ui/toolkit/UIRoot.h"
#include "ui/toolkit/WexoTools.h"

namespace ferro {
namespace {

// A full chain from 4096 down to 1 has 13 levels. The eight colours cover 4096 to 32, and the five
// from 16 to 1 are black.
constexpr int kSide = 4096;

constexpr int kControlsDepth = 80000;
// In pixels from the top left corner of the screen.
constexpr Rect kTitleRect{10, 10, 250, 30};
constexpr Rect kButtonRect{10, 45, 180, 30};

// The smaller levels are black.
constexpr std::array<Color, 8> kLevelColors = {{
    {1, 0, 1},
    {1, 0.92156863f, 0.015686275f},
    {0, 0, 1},
    {0, 1, 0},
    {1, 0, 0},
    {1, 1, 1},
    {0, 1, 1},
    {0.5f, 0.5f, 0.5f},
}};

// The levels are filled one by one, since levels averaged down from the first would all share its
// colour. MakeUnreadable comes last because Fill still has to write the pixels.
Ref<Texture2D> MakeLevelTexture() {
    const auto texture = MakeAsset<Texture2D>(kSide, kSide, TextureFormat::Rgb8, Mipmaps::Yes);
    for (int level = 0; level < texture->GetLevelCount(); ++level) {
        texture->Fill(level < std::ssize(kLevelColors) ? kLevelColors[level] : Color::Black(), level);
    }
    texture->MakeUnreadable();
    return texture;
}

// Screen rectangles count y downwards and the UI counts it upwards, hence the minus signs. The
// button's {10, 45, 180, 30} gives (100, -60).
Vector2 CentreOf(Rect onScreen) {
    return {onScreen.x + onScreen.width / 2, -onScreen.y - onScreen.height / 2};
}

}  // namespace

FERRO_DESCRIBE(MipmapVisualization) {
    type.Message<&MipmapVisualization::Toggle>("Toggle");
}

void MipmapVisualization::OnStart() {
    m_ExampleMaterial = MakeAsset<Material>(ShaderManager::GetInstance().FindShader("B/Character/Unlit/Texture"));
    m_ExampleMaterial->SetMainTexture(MakeLevelTexture());
}

void MipmapVisualization::OnFrame() {
    if (!mControls) BuildControls();
    const float unitsPerPixel = UIRoot::GetPixelSizeAdjustmentOf(mControls);
    // The parent's origin is the middle of the screen, so the corner lies half a screen left and
    // up: 1920 by 1080 at one unit per pixel gives (-960, 540). Doing this each frame follows a
    // change of resolution.
    const Vector2 corner = WexoTools::GetScreenSize() * Vector2(-0.5f, 0.5f) * unitsPerPixel;
    mControls->GetTransform().SetLocalPosition({corner, 0});
    mControls->GetTransform().SetLocalScale(Vector3(unitsPerPixel));
    if (mCaption) mCaption->SetText(m_FullReplace ? "Replace Single" : "Replace All");
}

void MipmapVisualization::OnDisable() {
    // Emptying the handle makes OnFrame build the controls again once the component is enabled.
    Destroy(std::exchange(mControls, {}));
}

void MipmapVisualization::BuildControls() {
    Handle<UIRoot> root = UIRoot::ActiveMainRoot();
    if (!root) root = WexoTools::CreateUI(Layers::Find("UI"));
    mControls = WexoTools::AddChild(root->GetGameObject(), "MipmapVisualization");
    mControls->AddComponent<UIPanel>()->SetDepth(kControlsDepth);

    const Handle<UILabel> title = UILabel::Create(mControls);
    title->SetOverflowMethod(UILabel::Overflow::ShrinkContent);
    title->SetAlignment(UILabel::Alignment::Left);
    title->SetDimensions(RoundToInt(kTitleRect.width), RoundToInt(kTitleRect.height));
    title->GetTransform().SetLocalPosition({CentreOf(kTitleRect), 0});
    title->SetText("Mipmap Visualization Demo");

    const auto toggle = [self = Handle<MipmapVisualization>(this)] { self->Toggle(); };
    mCaption =
        PlainWidgets::AddButton(mControls, CentreOf(kButtonRect), {kButtonRect.width, kButtonRect.height}, 1, toggle);
}

void MipmapVisualization::OnDestroy() {
    RevertAllGameObjectsMaterial();
}

// Does nothing until OnStart has made the material.
void MipmapVisualization::Toggle() {
    if (!m_ExampleMaterial) return;
    m_FullReplace ? RevertAllGameObjectsMaterial() : ReplaceAllGameObjectsMaterial();
    m_FullReplace = !m_FullReplace;
}

// Renderers that are inactive, or appear after this call, keep their own materials.
void MipmapVisualization::ReplaceAllGameObjectsMaterial() {
    for (const GameObject* root : Scene::GetRoots()) {
        if (!root->IsActiveSelf()) continue;
        root->ForEachComponentInChildren<Renderer>(Inactive::Skip, [this](Renderer& renderer) {
            // The button must stay readable, and a draw call may serve other widgets by the time of the revert.
            if (renderer.GetComponent<UIDrawCall>()) return;
            // The backup has to be taken before the next line overwrites the list.
            m_BackupMaterials.emplace_back(renderer, renderer.GetSharedMaterials());
            // The number of slots stays the same, so that a renderer with three materials shows
            // the example in all three parts.
            renderer.SetSharedMaterials(std::vector(renderer.GetSharedMaterials().size(), m_ExampleMaterial));
        });
    }
}

// The list is emptied as it is taken, so a second call, such as OnDestroy after a toggle back,
// changes nothing. Renderers destroyed in the meantime are skipped.
void MipmapVisualization::RevertAllGameObjectsMaterial() {
    for (auto& [renderer, materials] : std::exchange(m_BackupMaterials, {})) {
        if (renderer) renderer->SetSharedMaterials(std::move(materials));
    }
}

}  // namespace ferro
