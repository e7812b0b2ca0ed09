#pragma once

#include "fx/post/BloomPyramid.h"
#include "platform/engine/render/Camera.h"

namespace ferro {

/// Adds bloom, and nothing else, to the camera of its object. Without its shaders the picture stays as it is.
class LutMapping final : public FerroBehaviour, public BloomSettings {
    FERRO_OBJECT(LutMapping, FerroBehaviour);

public:
    LutMapping() : BloomSettings{.diffusion = 5} {}

    bool openBloom = true;
    bool doHdr = false;  ///< Blur in half floats, where the device has them.

    /// For a camera that was added after this component.
    void AddCommandBuffer();

private:
    void OnCreate() override;
    void OnPreCull() override;
    void OnDisable() override;
    void OnDestroy() override;

    Handle<Camera> m_Camera;
    std::shared_ptr<CommandBuffer> m_LegacyCmdBuffer = std::make_shared<CommandBuffer>("Post-processing");
    Ref<Material> bloomMat;
    Ref<Material> copyMat;
};

}  // namespace ferro
