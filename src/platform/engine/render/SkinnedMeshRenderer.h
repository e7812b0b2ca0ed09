#pragma once

#include "platform/engine/render/Renderer.h"

namespace ferro {

/// Draws a mesh that follows bones, on the graphics device. Bone n goes with the mesh's bind pose n; vertices of a
/// bone that is missing stay with this object. A mesh without weights is drawn rigid.
class SkinnedMeshRenderer final : public Renderer {
    FERRO_OBJECT(SkinnedMeshRenderer, Renderer);

public:
    const Ref<Mesh>& GetMesh() const { return mMesh; }
    void SetMesh(Ref<Mesh> mesh) { mMesh = std::move(mesh); }
    const std::vector<Handle<Transform>>& GetBones() const { return mBones; }
    void SetBones(std::vector<Handle<Transform>> bones) { mBones = std::move(bones); }

    /// How many of a vertex's heaviest bones count: 1, 2 or 4, or 0 to follow QualitySettings.
    int GetBonesPerVertex() const { return mBonesPerVertex; }
    void SetBonesPerVertex(int count) { mBonesPerVertex = count; }

    /// In this object's space. Until some are set they are the mesh's, carried along by the first bone.
    Bounds GetLocalBounds() const;
    void SetLocalBounds(Bounds bounds) { mLocalBounds = bounds; }

    Bounds GetBounds() const override;
    Geometry GetGeometry(const Camera& camera) override;

private:
    void OnDestroy() override;

    Matrix4x4 GetSkinMatrix(size_t bone) const;
    void UploadBones();

    Ref<Mesh> mMesh;
    std::vector<Handle<Transform>> mBones;
    int mBonesPerVertex = 0;
    std::optional<Bounds> mLocalBounds;

    unsigned mBoneTexture = 0;
    std::vector<Vector4> mBoneRows;  ///< What the texture holds: three rows a bone.
};

}  // namespace ferro
