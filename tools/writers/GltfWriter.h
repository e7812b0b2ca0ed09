#pragma once

#include <string>
#include <string_view>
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
        std::string picture;  ///< A picture file that the material shows, embedded in the file's text; none when empty.
    };

    std::string name;  ///< Of the mesh and its node.
    std::vector<Bone> bones;
    std::vector<Vertex> vertices;
    std::vector<Surface> surfaces;
};

/// The content of a ".glb" file.
std::string WriteGltf(const RiggedMesh& model);

/// A "data:" URI that holds `content`, as a glTF file embeds it in its text.
std::string DataUri(std::string_view content, std::string_view mediaType = "image/png");

}  // namespace ferro
