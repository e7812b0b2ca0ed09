#pragma once

#include <string>
#include <vector>

#include "platform/engine/base/Math.h"

namespace ferro {

/// One mesh and its skeleton, either of which may be empty, as the engine is to see them: in its space, with the
/// texture's origin at the bottom and with fronts that run clockwise.
struct RiggedMesh {
    struct Bone {
        std::string name;
        Vector3 position;     ///< In the model's space.
        int parent = -1;      ///< An earlier bone.
        Quaternion rotation;  ///< Only for a bone that has neither children nor vertices.
    };

    struct Vertex {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;
        uint8_t bone = 0;
    };

    struct Surface {
        std::string material;
        std::vector<uint16_t> triangles;
    };

    std::string name;  ///< Of the mesh and its node.
    std::vector<Bone> bones;
    std::vector<Vertex> vertices;
    std::vector<Surface> surfaces;
};

/// The content of a ".glb" file.
std::string WriteGltf(const RiggedMesh& model);

}  // namespace ferro
