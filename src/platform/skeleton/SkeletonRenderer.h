#pragma once

#include <functional>

#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/skeleton/SkeletonAsset.h"
#include "platform/skeleton/SkeletonPose.h"

namespace ferro {

/// Shows a 2D skeleton in its object's x-y plane, through a mesh filter and a mesh renderer that it adds there.
/// It draws with copies of the skeleton's materials, so that a panel can sort and clip each instance by itself.
class SkeletonRenderer : public FerroBehaviour {
    FERRO_OBJECT(SkeletonRenderer, FerroBehaviour);

public:
    /// Scripts can make one. Nothing here draws through sprite masks, so it holds no materials.
    struct SpriteMaskInteractionMaterials {};

    const Ref<SkeletonAsset>& GetSkeleton() const { return mSkeleton; }
    void SetSkeleton(Ref<SkeletonAsset> skeleton) { mSkeleton = std::move(skeleton); }
    /// As of the last late frame.
    const SkeletonPose& GetPose() const { return mPose; }

    /// The queue of the copies, and the shader that they get in place of their own. UpdateMaterialProp applies them.
    int GetRenderQueue() const { return rq; }
    void SetRenderQueue(int queue);
    const Ref<Shader>& GetSpineShader() const { return spineShader; }
    void SetSpineShader(Ref<Shader> shader);

    /// Writes shader, queue and clip values into the copies. It does nothing until the first late frame has made
    /// them, and nothing until shader or queue has been set once.
    void UpdateMaterialProp();

    /// The name under which a loader made this instance.
    std::string SpineKey;
    /// Called once, when the renderer is destroyed. A clone does not get it.
    std::function<void()> DestoryCallback;

    /// While `cliped` is set, these two go to the shader as "_ClipRange0" and "_ClipArgs0".
    Vector4 ClipRange0;
    Vector4 ClipArgs0;
    bool cliped = false;

protected:
    /// Brings the pose up to date. Here it is the one that the skeleton was built in.
    virtual void EvaluatePose(const SkeletonDefinition& skeleton, SkeletonPose& pose) const;

private:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDestroy() override;

    void BuildMesh();
    void CopyMaterials();
    void ApplyPanelState(Material& copy) const;

    Ref<SkeletonAsset> mSkeleton;

    SkeletonPose mPose;
    Ref<Mesh> mMesh;
    Handle<MeshRenderer> mMeshRenderer;
    std::vector<Ref<Material>> mSourceMaterials;  ///< One for each sub-mesh.
    std::vector<Ref<Material>> mCopiedMaterials;  ///< What the copies were last taken from.

    std::vector<Ref<Material>> renderMaterials;
    Ref<Shader> spineShader;
    bool MaterialsDirty = false;
    int rq = Material::kTransparentQueue;
};

}  // namespace ferro
