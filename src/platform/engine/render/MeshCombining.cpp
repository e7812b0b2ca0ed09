/*
 * Joins pieces of meshes into one MeshData and then puts it in place of the mesh's own. Combine
 * checks each piece, appends its vertices and bones unless it can share those of the current run,
 * and appends its triangles with indices shifted to where those vertices start. All this gathers
 * in a local object, so a throw leaves the mesh as it was, and the mesh may itself be among the
 * pieces.
 */
#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "platform/engine/base/Json.h"
#include "platform/engine/render/Mesh.h"

namespace ferro {
namespace {

constexpr size_t kMaxBones = std::numeric_limits<uint16_t>::max();

/// A channel that only some of the meshes have is filled up for the others.
template <class T>
void AppendChannel(std::vector<T>& to, const std::vector<T>& from, size_t before, size_t after, T filler = {}) {
    // A channel that neither side has stays empty. Otherwise the first resize makes up for earlier
    // meshes and the last for this one: with 4 colored vertices before and 3 new ones without
    // colors, 3 fillers follow.
    if (to.empty() && from.empty()) return;
    to.resize(before, filler);
    to.insert(to.end(), from.begin(), from.end());
    to.resize(after, filler);
}

void TransformVertices(MeshData& data, size_t firstVertex, size_t firstBone, const Matrix4x4& matrix) {
    // Normals take the transposed inverse to stay perpendicular to the surface under uneven
    // scaling. Tangents lie in the surface and take the matrix itself.
    const Matrix4x4 inverse = Inverse(matrix), forNormals = glm::transpose(inverse);
    for (size_t i = firstVertex; i < data.positions.size(); ++i) {
        data.positions[i] = MultiplyPointAffine(matrix, data.positions[i]);
        if (!data.normals.empty()) data.normals[i] = Normalized(MultiplyVector(forNormals, data.normals[i]));
        if (!data.tangents.empty()) {
            data.tangents[i] = {Normalized(MultiplyVector(matrix, Vector3(data.tangents[i]))), data.tangents[i].w};
        }
    }
    // The vertices have moved by `matrix`, so each bind pose has to undo that first. Multiplying
    // on the right applies the inverse before the old pose.
    for (size_t i = firstBone; i < data.bindPoses.size(); ++i) data.bindPoses[i] *= inverse;
}

void AppendVertices(MeshData& to, const MeshData& from, const std::optional<Matrix4x4>& transform) {
    // Both sizes are taken before positions grows, because the other channels are lined up by
    // them.
    const size_t before = to.positions.size(), after = before + from.positions.size();
    AppendChannel(to.positions, from.positions, before, after);
    AppendChannel(to.normals, from.normals, before, after);
    AppendChannel(to.tangents, from.tangents, before, after);
    AppendChannel(to.colors, from.colors, before, after, Color::White());
    AppendChannel(to.uv, from.uv, before, after);
    AppendChannel(to.uv2, from.uv2, before, after);
    AppendChannel(to.uv3, from.uv3, before, after);
    AppendChannel(to.boneWeights, from.boneWeights, before, after);

    const size_t firstBone = to.bindPoses.size();
    to.bindPoses.insert(to.bindPoses.end(), from.bindPoses.begin(), from.bindPoses.end());
    // Bone numbers have 16 bits. With at most 65535 poses in all, a bone that carries weight still
    // fits after the shift below.
    if (to.bindPoses.size() > kMaxBones) throw DataError("the combined mesh has too many bones");
    for (size_t i = before; i < to.boneWeights.size(); ++i) {
        // Weights without bind poses refer to no bones; kept, they would attach these vertices to
        // bones of another mesh.
        if (from.bindPoses.empty()) to.boneWeights[i] = {};
        for (uint16_t& bone : to.boneWeights[i].bones) bone = static_cast<uint16_t>(bone + firstBone);
    }
    if (transform) TransformVertices(to, before, firstBone, *transform);
}

void AppendTriangles(std::vector<uint32_t>& to, const Mesh::Piece& piece, size_t firstVertex) {
    const size_t first = to.size();
    for (const uint32_t index : piece.mesh->GetData().subMeshes[piece.subMesh]) {
        to.push_back(index + static_cast<uint32_t>(firstVertex));
    }
    // A mirroring transform reverses the winding, so two corners of each triangle are swapped to
    // keep its front: 0, 1, 2 becomes 1, 0, 2. Steps of 3 rely on Check having refused incomplete
    // triangles.
    if (piece.transform && glm::determinant(*piece.transform) < 0) {
        for (size_t i = first; i < to.size(); i += 3) std::swap(to[i], to[i + 1]);
    }
}

void Check(const Mesh::Piece& piece) {
    if (!piece.mesh) throw DataError("a mesh to be combined is missing");
    std::string_view problem = piece.mesh->GetData().FindProblem();
    if (!piece.mesh->IsReadable()) problem = "it is not readable";
    if (piece.subMesh < 0 || piece.subMesh >= piece.mesh->GetSubMeshCount()) problem = "it has no such sub-mesh";
    if (!problem.empty()) throw DataError(fmt::format("cannot combine mesh '{}': {}", piece.mesh->GetName(), problem));
}

/// Whether `piece` can use the vertices that the pieces of `run` share.
bool Continues(std::span<const Mesh::Piece> run, const Mesh::Piece& piece) {
    // A sub-mesh that comes again ends the run and gets vertices of its own. Sub-meshes 0, 1, 0 of
    // one mesh make runs of two and one, so its vertices are stored twice.
    return !run.empty() && run[0].mesh == piece.mesh && run[0].transform == piece.transform &&
           std::ranges::count(run, piece.subMesh, &Mesh::Piece::subMesh) == 0;
}

}  // namespace

void Mesh::Combine(std::span<const Piece> pieces, SubMeshes subMeshes) {
    MeshData combined;
    size_t runStart = 0, firstVertex = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Check(pieces[i]);
        if (!Continues(pieces.subspan(runStart, i - runStart), pieces[i])) {
            runStart = i;
            firstVertex = combined.positions.size();
            AppendVertices(combined, pieces[i].mesh->GetData(), pieces[i].transform);
        }
        // When merging, the first piece opens the single list; without pieces there is none.
        if (i == 0 || subMeshes == SubMeshes::KeepApart) combined.subMeshes.emplace_back();
        AppendTriangles(combined.subMeshes.back(), pieces[i], firstVertex);
    }
    Edit() = std::move(combined);
    // Bounds set for the old content do not apply to the new; Edit has already dropped the
    // measured ones.
    mFixedBounds.reset();
}

}  // namespace ferro
