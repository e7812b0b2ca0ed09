/*
 * Rebuilds a mesh from the current pose in each late frame and keeps a private set of materials to
 * draw it with. BuildMesh lists the source material of each sub-mesh, and CopyMaterials makes or
 * refreshes one copy per entry when that list changes. ApplyPanelState then puts this instance's
 * shader, queue and clip values on top. The sub-meshes and the material list must stay in the same
 * order, since they are matched by position.
 */
#include "platform/skeleton/SkeletonRenderer.h"

#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

const PropertyId kClipRangeId = "_ClipRange0";
const PropertyId kClipArgsId = "_ClipArgs0";

void AppendQuad(MeshData& mesh, std::vector<uint32_t>& triangles, const SkeletonDefinition::Image& image,
                const Matrix4x4& bone, Color color) {
    // Corner numbers are relative to the quad, so they are shifted by the vertices already there.
    // The second quad starts at 4 and adds 4, 5, 6 and 4, 6, 7.
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    for (size_t i = 0; i < image.corners.size(); ++i) {
        mesh.positions.push_back(MultiplyPointAffine(bone, Vector3(image.corners[i], 0)));
        mesh.colors.push_back(color);
        mesh.uv.push_back(image.uvs[i]);
    }
    for (const uint32_t corner : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + corner);
}

}  // namespace

FERRO_DESCRIBE(SkeletonRenderer) {
    type.Field<&SkeletonRenderer::mSkeleton>("skeleton");
}

void SkeletonRenderer::SetRenderQueue(int queue) {
    rq = queue;
    MaterialsDirty = true;
}

void SkeletonRenderer::SetSpineShader(Ref<Shader> shader) {
    if (shader == spineShader) return;
    spineShader = std::move(shader);
    MaterialsDirty = true;
}

void SkeletonRenderer::UpdateMaterialProp() {
    // The flag is not cleared here, so once it is set, later calls also carry new clip values to
    // the copies.
    if (!MaterialsDirty || renderMaterials.empty()) return;
    for (const Ref<Material>& copy : renderMaterials) {
        if (copy) ApplyPanelState(*copy);
    }
    if (mMeshRenderer) mMeshRenderer->SetSharedMaterials(renderMaterials);
}

void SkeletonRenderer::EvaluatePose(const SkeletonDefinition& skeleton, SkeletonPose& pose) const {
    // Without an animation the time has no effect.
    pose.Evaluate(skeleton, nullptr, 0);
}

void SkeletonRenderer::OnCreate() {
    mMesh = MakeAsset<Mesh>();
    mMeshRenderer = MeshRenderer::AddTo(GetGameObject(), mMesh, nullptr);
    // What is attached before the first frame asks the mesh renderer for its material.
    BuildMesh();
    // These are the shared source materials. mCopiedMaterials is still empty, so the first late
    // frame with something to show replaces them with copies.
    mMeshRenderer->SetSharedMaterials(mSourceMaterials);
}

void SkeletonRenderer::OnLateFrame() {
    if (!mMeshRenderer || !mMesh) return;
    BuildMesh();
    // A frame in which every slot is empty keeps the copies.
    if (!mSourceMaterials.empty() && mSourceMaterials != mCopiedMaterials) CopyMaterials();
}

void SkeletonRenderer::OnDestroy() {
    Destroy(mMesh);
    mSkeleton = nullptr;
    // The callback is taken out of the member before it runs, so it cannot be run a second time
    // from here.
    if (const auto callback = std::exchange(DestoryCallback, {})) callback();
}

void SkeletonRenderer::BuildMesh() {
    MeshData& mesh = mMesh->Edit();
    mesh.Clear();
    mSourceMaterials.clear();
    if (!mSkeleton) return;

    const SkeletonDefinition& skeleton = mSkeleton->GetDefinition();
    EvaluatePose(skeleton, mPose);
    for (size_t i = 0; i < skeleton.slots.size(); ++i) {
        const SkeletonPose::Slot& slot = mPose.GetSlots()[i];
        if (slot.image == SkeletonDefinition::kNone) continue;
        const SkeletonDefinition::Image& image = skeleton.images[slot.image];
        const Ref<Material>& material = mSkeleton->GetMaterial(image.material);
        // A slot whose material is null is left out like an empty one and does not break a run of
        // equal materials.
        if (!material) continue;

        // Slots must be drawn in their order, so only neighbours can share a sub-mesh.
        if (mSourceMaterials.empty() || mSourceMaterials.back() != material) mSourceMaterials.push_back(material);
        // Slots with materials A, A, B, A give three sub-meshes: the first holds two quads, and
        // the last A gets its own so that it is drawn after B.
        if (mesh.subMeshes.size() < mSourceMaterials.size()) mesh.subMeshes.emplace_back();
        AppendQuad(mesh, mesh.subMeshes[mSourceMaterials.size() - 1], image,
                   mPose.GetBoneMatrices()[skeleton.slots[i].bone], slot.color);
    }
    // Drops sub-meshes beyond this frame's materials, so that both counts agree.
    mesh.subMeshes.resize(mSourceMaterials.size());
}

void SkeletonRenderer::CopyMaterials() {
    mCopiedMaterials = mSourceMaterials;
    // With an unchanged count the existing copies are reused and overwritten; a different count
    // discards them all.
    if (renderMaterials.size() != mSourceMaterials.size()) renderMaterials.assign(mSourceMaterials.size(), nullptr);
    for (size_t i = 0; i < renderMaterials.size(); ++i) {
        const Material& source = *mSourceMaterials[i];
        Ref<Material>& copy = renderMaterials[i];
        if (!copy) copy = source.Copy();
        // A reused copy may carry another source's shader or the panel's. The source's state goes
        // in first and ApplyPanelState last, or the source would overwrite the panel's values.
        copy->SetShader(source.GetShader());
        copy->CopyPropertiesFrom(source);
        ApplyPanelState(*copy);
    }
    mMeshRenderer->SetSharedMaterials(renderMaterials);
}

void SkeletonRenderer::ApplyPanelState(Material& copy) const {
    // With no shader set, the copy keeps the one from its source.
    if (spineShader) copy.SetShader(spineShader);
    copy.SetRenderQueue(rq);
    if (!cliped) return;
    copy.SetVector(kClipRangeId, ClipRange0);
    copy.SetVector(kClipArgsId, ClipArgs0);
}

}  // namespace ferro
