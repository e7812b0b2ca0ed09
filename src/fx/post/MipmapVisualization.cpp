#include "fx/post/MipmapVisualization.h"

#include "assets/shaders/ShaderManager.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Scene.h"

namespace ferro {
namespace {

constexpr int kSide = 4096;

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

Ref<Texture2D> MakeLevelTexture() {
    const auto texture = MakeAsset<Texture2D>(kSide, kSide, TextureFormat::Rgb8, Mipmaps::Yes);
    for (int level = 0; level < texture->GetLevelCount(); ++level) {
        texture->Fill(level < std::ssize(kLevelColors) ? kLevelColors[level] : Color::Black(), level);
    }
    texture->MakeUnreadable();
    return texture;
}

}  // namespace

FERRO_DESCRIBE(MipmapVisualization) {
    type.Message<&MipmapVisualization::Toggle>("Toggle");
}

void MipmapVisualization::OnStart() {
    m_ExampleMaterial = MakeAsset<Material>(ShaderManager::GetInstance().FindShader("B/Character/Unlit/Texture"));
    m_ExampleMaterial->SetMainTexture(MakeLevelTexture());
}

void MipmapVisualization::OnDestroy() {
    RevertAllGameObjectsMaterial();
}

void MipmapVisualization::Toggle() {
    if (!m_ExampleMaterial) return;
    m_FullReplace ? RevertAllGameObjectsMaterial() : ReplaceAllGameObjectsMaterial();
    m_FullReplace = !m_FullReplace;
}

void MipmapVisualization::ReplaceAllGameObjectsMaterial() {
    for (const GameObject* root : Scene::GetRoots()) {
        if (!root->IsActiveSelf()) continue;
        root->ForEachComponentInChildren<Renderer>(Inactive::Skip, [this](Renderer& renderer) {
            m_BackupMaterials.emplace_back(renderer, renderer.GetSharedMaterials());
            renderer.SetSharedMaterials(std::vector(renderer.GetSharedMaterials().size(), m_ExampleMaterial));
        });
    }
}

void MipmapVisualization::RevertAllGameObjectsMaterial() {
    for (auto& [renderer, materials] : std::exchange(m_BackupMaterials, {})) {
        if (renderer) renderer->SetSharedMaterials(std::move(materials));
    }
}

}  // namespace ferro
