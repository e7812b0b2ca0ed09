/*
 * Places a mesh's vertices by the world matrices of its bones, and gives the bounds and geometry
 * to draw it with. GetSkinMatrix is the common source: the bounds use the first bone's matrix,
 * while UploadBones packs the matrix of each bind pose into a texture that GetGeometry hands on.
 * mBoneRows mirrors that texture, so an unchanged pose costs no upload.
 */
#include "platform/engine/render/SkinnedMeshRenderer.h"

#include <GLES3/gl3.h>

#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/Transform.h"

namespace ferro {
namespace {

constexpr int kRowsPerBone = 3;

}  // namespace

FERRO_DESCRIBE(SkinnedMeshRenderer) {
    type.Field<&SkinnedMeshRenderer::mMesh>("mesh")
        .Field<&SkinnedMeshRenderer::mBones>("bones")
        .Field<&SkinnedMeshRenderer::mBonesPerVertex>("bonesPerVertex")
        .Field<&SkinnedMeshRenderer::mLocalBounds>("bounds");
}

// The bind pose takes a vertex from mesh space to the bone's space, and the bone then takes it to
// the world.
Matrix4x4 SkinnedMeshRenderer::GetSkinMatrix(size_t bone) const {
    if (!mMesh->HasSkin() || bone >= mBones.size() || !mBones[bone]) return GetTransform().GetLocalToWorld();
    return mBones[bone]->GetLocalToWorld() * mMesh->GetData().bindPoses[bone];
}

Bounds SkinnedMeshRenderer::GetLocalBounds() const {
    if (mLocalBounds || !mMesh) return mLocalBounds.value_or(Bounds());
    // The skin matrix ends in world space, so it is brought back into this object's space.
    return mMesh->GetBounds().Transformed(GetTransform().GetWorldToLocal() * GetSkinMatrix(0));
}

Bounds SkinnedMeshRenderer::GetBounds() const {
    if (mLocalBounds || !mMesh) return GetLocalBounds().Transformed(GetTransform().GetLocalToWorld());
    return mMesh->GetBounds().Transformed(GetSkinMatrix(0));
}

Geometry SkinnedMeshRenderer::GetGeometry(const Camera&) {
    Geometry geometry{mMesh.Get(), GetTransform().GetLocalToWorld()};
    if (mMesh && mMesh->HasSkin() && Window::Open()) {
        UploadBones();
        geometry.boneTexture = mBoneTexture;
        geometry.bonesPerVertex = mBonesPerVertex > 0 ? mBonesPerVertex : QualitySettings::BonesPerVertex;
    }
    return geometry;
}

// A texture rather than uniforms, because a combined mesh has the bones of all its parts: often several hundred.
void SkinnedMeshRenderer::UploadBones() {
    const size_t count = mMesh->GetData().bindPoses.size();
    const bool resized = mBoneRows.size() != count * kRowsPerBone;
    bool changed = resized;
    mBoneRows.resize(count * kRowsPerBone);
    for (size_t bone = 0; bone < count; ++bone) {
        // glm stores columns, so transposing makes rows[i] a row. The fourth is left out, being
        // (0, 0, 0, 1) for an affine matrix.
        const Matrix4x4 rows = glm::transpose(GetSkinMatrix(bone));
        for (int i = 0; i < kRowsPerBone; ++i) {
            if (std::exchange(mBoneRows[bone * kRowsPerBone + i], rows[i]) != rows[i]) changed = true;
        }
    }
    if (!changed) return;

    if (mBoneTexture == 0) glGenTextures(1, &mBoneTexture);
    glBindTexture(GL_TEXTURE_2D, mBoneTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kRowsPerBone, static_cast<GLsizei>(count), 0, GL_RGBA, GL_FLOAT,
                 mBoneRows.data());
    if (!resized) return;
    // Float textures of 32 bits cannot be filtered in OpenGL ES 3.0, and the default filter would
    // want mip levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void SkinnedMeshRenderer::OnDestroy() {
    // IsOpen rather than Open, which would open a window just to delete a texture.
    if (mBoneTexture != 0 && Window::IsOpen()) glDeleteTextures(1, &mBoneTexture);
}

}  // namespace ferro
