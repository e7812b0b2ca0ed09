#pragma once

#include "platform/engine/particles/EffectRenderer.h"

namespace ferro {

/// Draws the particles of its object's ParticleSystem as squares, the oldest first.
class ParticleRenderer final : public EffectRenderer {
    FERRO_OBJECT(ParticleRenderer, EffectRenderer);

public:
    Bounds GetBounds() const override;

private:
    void Build(MeshData& mesh, const Viewpoint& viewpoint) override;

    /// The squares lie in the emitter's x-z plane instead of facing the camera.
    bool mFlat = false;
};

}  // namespace ferro
