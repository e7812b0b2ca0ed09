#pragma once

#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Behaviour.h"

namespace ferro {

class UILabel;

/// A debugging aid: gives every renderer a texture whose levels each have a colour of their own, so that the picture
/// shows which level the device picks where. From 4096 down: magenta, yellow, blue, green, red, white, cyan, grey,
/// black. A button in the top left corner of the screen switches it.
class MipmapVisualization final : public FerroBehaviour {
    FERRO_OBJECT(MipmapVisualization, FerroBehaviour);

public:
    /// Replaces the materials of all renderers there are now, except the UI's, or gives them theirs back.
    void Toggle();

private:
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    void BuildControls();
    void ReplaceAllGameObjectsMaterial();
    void RevertAllGameObjectsMaterial();

    Ref<Material> m_ExampleMaterial;
    std::vector<std::pair<Handle<Renderer>, std::vector<Ref<Material>>>> m_BackupMaterials;
    bool m_FullReplace = false;

    Handle<GameObject> mControls;  ///< Its origin is the screen's top left corner, and its unit a pixel.
    Handle<UILabel> mCaption;
};

}  // namespace ferro
