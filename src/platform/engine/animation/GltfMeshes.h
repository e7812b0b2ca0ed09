#pragma once

#include "platform/engine/render/Mesh.h"

namespace tinygltf {
class Model;
struct Primitive;
struct Skin;
}  // namespace tinygltf

// From glTF's right-handed axes and linear colours to the engine's.
namespace ferro {

inline constexpr Vector4 kMirrorPosition{-1, 1, 1, 1};
inline constexpr Vector4 kMirrorRotation{1, -1, -1, 1};

Color FromLinear(Vector4 color);

/// Adds the triangles as one more sub-mesh. Channels that only some sub-meshes have are filled up. Throws DataError.
void AppendPrimitive(MeshData& mesh, const tinygltf::Model& model, const tinygltf::Primitive& primitive);
/// One for each joint. Throws DataError.
std::vector<Matrix4x4> ReadBindPoses(const tinygltf::Model& model, const tinygltf::Skin& skin);

}  // namespace ferro
