#pragma once

#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

/// A debugging aid: gives every renderer a texture whose levels each have a colour of their own, so that the picture
/// shows which level the device picks where. From 4096 down: magenta, yellow, blue, green, red, white, cyan, grey,
/// black.
class MipmapVisualization final : public FerroBehaviour {
    FERRO_OBJECT(MipmapVisualization, FerroBehaviour);

public:
    /// Replaces the materials of all renderers there are now, or gives them theirs back.
    void Toggle();

private:
    void OnStart() override;
    void OnDestroy() override;

    void ReplaceAllGameObjectsMaterial();
    void RevertAllGameObjectsMaterial();

    Ref<Material> m_ExampleMaterial;
    std::vector<std::pair<Handle<Renderer>, std::vector<Ref<Material>>>> m_BackupMaterials;
    bool m_FullReplace = false;
};

}  // namespace ferro
