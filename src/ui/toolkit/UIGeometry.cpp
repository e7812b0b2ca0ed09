/*
 * Holds the quads of one widget from filling to the shared mesh. A widget fills the lists in step,
 * ApplyTransform writes panel-space copies of the positions, and WriteToBuffers appends those
 * copies with the other channels to a mesh that may already hold other geometry. Clearing or
 * destroying covers the transformed copies too.
 */
#include "ui/toolkit/UIGeometry.h"

#include "platform/engine/render/Mesh.h"

namespace ferro {
namespace {

template <class T>
void Append(std::vector<T>& channel, const BetterList<T>& values) {
    channel.insert(channel.end(), values.begin(), values.end());
}

}  // namespace

// An optional list is checked only if its channel is required, so leftovers in an unused one do no
// harm. Six vertices fail, as they are not whole quads.
bool UIGeometry::IsWellFormed() const {
    const int count = verts.size();
    return count % 4 == 0 && uvs.size() == count && cols.size() == count &&
           (!channels.requireUV2 || uv2s.size() == count) && (!channels.requireUV3 || uv3s.size() == count) &&
           (!channels.requireNormal || norms.size() == count) && (!channels.requireTangent || tans.size() == count);
}

void UIGeometry::Reserve(int vertexCount) {
    verts.AllocateMoreWithSize(vertexCount);
    uvs.AllocateMoreWithSize(vertexCount);
    cols.AllocateMoreWithSize(vertexCount);
    if (channels.requireUV2) uv2s.AllocateMoreWithSize(vertexCount);
    if (channels.requireUV3) uv3s.AllocateMoreWithSize(vertexCount);
    if (channels.requireNormal) norms.AllocateMoreWithSize(vertexCount);
    if (channels.requireTangent) tans.AllocateMoreWithSize(vertexCount);
}

void UIGeometry::AddQuad(Vector4 edges, Vector4 uvEdges, Color32 color) {
    // Each pair indexes left, bottom, right, top as 0 to 3. Edges (0, 0, 10, 20) give (0, 0), (0,
    // 20), (10, 20), (10, 0).
    constexpr std::pair<int, int> kCorners[] = {{0, 1}, {0, 3}, {2, 3}, {2, 1}};
    for (const auto& [x, y] : kCorners) {
        verts.Add(edges[x], edges[y]);
        uvs.Add(uvEdges[x], uvEdges[y]);
        cols.Add(color);
    }
}

void UIGeometry::Clear() {
    [](auto&... lists) { (lists.Clear(), ...); }(verts, uvs, cols, uv2s, uv3s, norms, tans, mTransformed);
}

void UIGeometry::Destroy() {
    [](auto&... lists) { (lists.Destroy(), ...); }(verts, uvs, cols, uv2s, uv3s, norms, tans, mTransformed);
}

void UIGeometry::WriteToBuffers(MeshData& mesh, ExtraChannels wanted) const {
    // Before ApplyTransform there is nothing to append, even if verts is filled.
    if (mTransformed.empty()) return;
    Append(mesh.positions, mTransformed);
    Append(mesh.uv, uvs);
    for (const Color32 color : cols) mesh.colors.push_back(color.ToColor());

    // Keeps an extra channel as long as the positions, which must have been appended first. If the
    // mesh had 8 vertices and this geometry adds 4 without uv2, the resize takes uv2 from 8 to 12
    // with the filler.
    const auto appendExtra = [&]<class T>(std::vector<T>& channel, bool filled, const BetterList<T>& values, T filler) {
        if (filled) Append(channel, values);
        channel.resize(mesh.positions.size(), filler);
    };
    if (wanted.requireUV2) appendExtra(mesh.uv2, channels.requireUV2, uv2s, Vector2());
    if (wanted.requireUV3) appendExtra(mesh.uv3, channels.requireUV3, uv3s, Vector2());
    if (wanted.requireNormal) appendExtra(mesh.normals, channels.requireNormal, norms, kForward);
    if (wanted.requireTangent) appendExtra(mesh.tangents, channels.requireTangent, tans, Vector4());
}

}  // namespace ferro
