#pragma once

#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/scene/Component.h"

namespace ferro {

class Camera;

/// What a renderer has to draw for one camera. The pointers must last until that camera has drawn.
struct Geometry {
    Mesh* mesh = nullptr;  ///< Null for nothing.
    Matrix4x4 localToWorld;
    /// The sub-meshes that are this renderer's; all of them unless a count is given.
    int firstSubMesh = 0;
    int subMeshCount = 0;
    /// For a skinned mesh: the device's texture of bone matrices.
    unsigned boneTexture = 0;
    int bonesPerVertex = 0;
};

/// Base of what cameras draw. Material n draws sub-mesh n; surplus materials draw the last sub-mesh again.
/// Opaque queues come first. Within each of the two groups the order is by sorting order, then by queue, and then for
/// transparent ones from back to front.
///
/// A kind that generates its geometry keeps a Mesh of its own, refills it through Mesh::Edit in GetGeometry, and
/// answers it there.
class Renderer : public Component {
    FERRO_OBJECT(Renderer, Component);

public:
    static constexpr int kNoLightmap = -1;

    /// In world space. A camera that does not see this box skips the renderer.
    virtual Bounds GetBounds() const = 0;
    /// Asked after the camera's callbacks, just before it draws. It must not call scripts, render or destroy.
    virtual Geometry GetGeometry(const Camera& camera) = 0;
    /// Whether a camera has seen it in this frame or the one before.
    bool IsVisible() const;

    /// The materials as they are, which other renderers may use too.
    const std::vector<Ref<Material>>& GetSharedMaterials() const { return mMaterials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { mMaterials = std::move(materials); }
    Ref<Material> GetSharedMaterial() const { return mMaterials.empty() ? Ref<Material>() : mMaterials[0]; }
    void SetSharedMaterial(Ref<Material> material);

    /// The materials for changing: each that is not yet this renderer's own is first replaced by a copy, with
    /// " (Instance)" after its name. A renderer without a first material gets one without a shader.
    const std::vector<Ref<Material>>& GetOwnMaterials();
    Ref<Material> GetOwnMaterial();

    /// Values that go before those of the materials. The block is copied; an empty one removes them.
    const PropertyBlock& GetPropertyBlock() const { return mPropertyBlock; }
    void SetPropertyBlock(const PropertyBlock& block) { mPropertyBlock = block; }

    /// While that camera lives, no other draws this renderer; without one, every camera that sees it does.
    Handle<Camera> GetOnlyCamera() const { return mOnlyCamera; }
    void SetOnlyCamera(Handle<Camera> camera) { mOnlyCamera = camera; }

    int GetSortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }

    /// Into RenderSettings::Lightmaps, which is sampled at the mesh's second texture coordinates.
    int GetLightmapIndex() const { return mLightmapIndex; }
    void SetLightmapIndex(int index) { mLightmapIndex = index; }
    /// Scale x, scale y, offset x, offset y.
    Vector4 GetLightmapTiling() const { return mLightmapTiling; }
    void SetLightmapTiling(Vector4 tiling) { mLightmapTiling = tiling; }

protected:
    Renderer() = default;

    /// A kind that overrides these two calls them.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraPass;

    /// The enabled renderers of active objects, in no particular order.
    static std::vector<Renderer*>& Running();
    void MakeOwn(Ref<Material>& material) const;

    std::vector<Ref<Material>> mMaterials;
    PropertyBlock mPropertyBlock;
    Handle<Camera> mOnlyCamera;
    int mSortingOrder = 0;
    int mLightmapIndex = kNoLightmap;
    Vector4 mLightmapTiling{1, 1, 0, 0};
    std::optional<int> mLastSeenFrame;
    size_t mListPosition = 0;
};

}  // namespace ferro
