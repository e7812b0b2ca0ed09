#pragma once

#include "platform/engine/render/Renderer.h"

namespace ferro {

/// Base of the renderers that build their triangles in world space, anew for each camera.
/// One that is created without a material gets a plain blended one.
class EffectRenderer : public Renderer {
    FERRO_OBJECT(EffectRenderer, Renderer);

public:
    Geometry GetGeometry(const Camera& camera) final;

protected:
    /// Where a camera stands and how it is turned, in world space.
    struct Viewpoint {
        Vector3 position, right, up, forward;
        bool orthographic;
    };

    EffectRenderer() = default;

    /// `mesh` comes empty, with one sub-mesh.
    virtual void Build(MeshData& mesh, const Viewpoint& viewpoint) = 0;

private:
    void OnCreate() override;

    Ref<Mesh> mMesh;
};

}  // namespace ferro
