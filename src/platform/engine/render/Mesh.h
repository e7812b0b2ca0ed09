#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/scene/Asset.h"

namespace ferro {

/// Up to four bones that move one vertex, in any order. The weights need not add up to 1.
struct BoneWeights {
    std::array<uint16_t, 4> bones{};
    std::array<float, 4> weights{};
};

/// What a mesh is made of. A channel is empty or has one value for each position. Usable from any thread.
struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Color> colors;  ///< White without them.
    std::vector<Vector2> uv, uv2, uv3;
    std::vector<BoneWeights> boneWeights;
    std::vector<Matrix4x4> bindPoses;  ///< For each bone, from the mesh's space into the bone's.
    /// Three indices a triangle, clockwise as seen from the front. Each list is drawn with a material of its own.
    std::vector<std::vector<uint32_t>> subMeshes;

    /// Empties every list but keeps its memory and the number of sub-meshes, for what is refilled every frame.
    void Clear();
    /// What is wrong with it; empty when it can be drawn.
    std::string_view FindProblem() const;
};

/// Triangles to draw. They reach the graphics device when they are next drawn; a mesh with a problem is then logged
/// and not drawn.
class Mesh final : public Asset {
    FERRO_OBJECT(Mesh, Asset);

public:
    /// One sub-mesh that goes into a combination.
    struct Piece {
        Ref<Mesh> mesh;
        int subMesh = 0;
        std::optional<Matrix4x4> transform;
    };

    enum class SubMeshes { Merge, KeepApart };

    explicit Mesh(MeshData data = {});

    /// A square of side 1 around the origin that faces -z.
    static Ref<Mesh> CreateQuad();

    const MeshData& GetData() const { return mData; }
    /// The data, to be changed now: ask again for each later change.
    MeshData& Edit();
    int GetVertexCount() const;
    int GetSubMeshCount() const { return static_cast<int>(mData.subMeshes.size()); }

    /// Around the positions, unless others have been set.
    const Bounds& GetBounds() const;
    void SetBounds(std::optional<Bounds> bounds) { mFixedBounds = bounds; }

    /// Replaces the content by that of the pieces. Bind poses are appended in order and the bone numbers shifted to
    /// match; different sub-meshes of one mesh that follow each other share its vertices and bones.
    /// Throws DataError, and changes nothing, for a piece that is missing, unreadable or malformed.
    void Combine(std::span<const Piece> pieces, SubMeshes subMeshes);

    /// Gives up the vertices and indices in memory as soon as the device has them. Edit makes it readable again.
    void MakeUnreadable();
    bool IsReadable() const { return mReadable; }

    Ref<Asset> Clone() const override;

    /// For the engine's own use. Bind uploads what has changed, and answers whether there is anything to draw.
    bool Bind();
    void DrawBound(int subMesh) const;
    bool HasSkin() const { return !mData.bindPoses.empty() && (mChanged ? !mData.boneWeights.empty() : mDeviceSkin); }

private:
    struct IndexRange {
        size_t first, count;
    };

    void OnDestroy() override;
    void Upload();
    void UploadVertices();
    void DropVertices();

    MeshData mData;
    std::optional<Bounds> mFixedBounds;
    mutable std::optional<Bounds> mMeasuredBounds;
    bool mReadable = true;
    bool mChanged = true;

    unsigned mVertexArray = 0;
    std::array<unsigned, 2> mBuffers{};  ///< Vertices and indices.
    std::vector<IndexRange> mRanges;     ///< Empty when the upload was refused.
    int mDeviceVertexCount = 0;
    bool mDeviceSkin = false;
};

}  // namespace ferro
