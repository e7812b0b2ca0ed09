#pragma once

#include "platform/engine/render/Renderer.h"

namespace ferro {

/// Holds the mesh that the MeshRenderer of its object draws.
class MeshFilter final : public Component {
    FERRO_OBJECT(MeshFilter, Component);

public:
    const Ref<Mesh>& GetMesh() const { return mMesh; }
    void SetMesh(Ref<Mesh> mesh) { mMesh = std::move(mesh); }

private:
    Ref<Mesh> mMesh;
};

/// Draws the mesh of its object's MeshFilter.
class MeshRenderer final : public Renderer {
    FERRO_OBJECT(MeshRenderer, Renderer);

public:
    /// Gives `object` a filter and a renderer unless it has them, and sets their mesh and material.
    static Handle<MeshRenderer> AddTo(GameObject& object, Ref<Mesh> mesh, Ref<Material> material);

    /// Lets the active mesh renderers at and below `root` draw from one shared buffer, so that the device need not
    /// switch buffers between them. Each is still culled, sorted and switched by itself; one that is moved or gets
    /// another mesh drops out.
    static void CombineStatic(GameObject& root);

    Bounds GetBounds() const override;
    Geometry GetGeometry(const Camera& camera) override;

private:
    struct StaticBatch {
        Ref<Mesh> combined;
        Ref<Mesh> original;
        int firstSubMesh = 0;
        uint64_t transformVersion = 0;
    };

    Mesh* FindMesh() const;

    StaticBatch mBatch;
    mutable Handle<MeshFilter> mFilter;
    // The last answer of GetBounds, and what it was computed from.
    mutable Bounds mWorldBounds;
    mutable Bounds mLocalBounds;
    mutable uint64_t mTransformVersion = 0;
};

}  // namespace ferro
