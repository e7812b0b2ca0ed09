#pragma once

#include "ui/toolkit/BetterList.h"

namespace ferro {

struct MeshData;

/// The vertex channels that a widget fills besides positions, texture coordinates and colours.
struct ExtraChannels {
    bool requireUV2 = false;
    bool requireUV3 = false;
    bool requireNormal = false;
    bool requireTangent = false;
};

/// What a widget draws: quads of four vertices, in the widget's own space. Either winding is drawn.
class UIGeometry {
public:
    BetterListVector3 verts;
    BetterListVector2 uvs;
    BetterListColor32 cols;

    /// Which of the four lists below the current fill must write, one value for each vertex. The others are ignored.
    ExtraChannels channels;
    BetterListVector2 uv2s;
    BetterListVector2 uv3s;
    BetterListVector3 norms;
    BetterListVector4 tans;

    bool HasVertices() const { return !verts.empty(); }
    /// Whole quads, and one value for each vertex in every list that counts.
    bool IsWellFormed() const;

    /// Makes room for so many vertices in all, in every list that counts.
    void Reserve(int vertexCount);
    /// Bottom left, top left, top right, bottom right. Both rectangles are left, bottom, right, top.
    void AddQuad(Vector4 edges, Vector4 uvEdges, Color32 color);

    /// Keeps the buffers.
    void Clear();
    /// Gives the buffers back to their pools.
    void Destroy();

    /// Brings the vertices into the panel's space.
    void ApplyTransform(const Matrix4x4& widgetToPanel) { mTransformed.AddRangeWithMatrix(verts, widgetToPanel); }
    const BetterListVector3& GetTransformed() const { return mTransformed; }
    /// Appends the transformed vertices with the `wanted` channels; those that this geometry lacks are padded.
    void WriteToBuffers(MeshData& mesh, ExtraChannels wanted) const;

private:
    BetterListVector3 mTransformed;
};

}  // namespace ferro
