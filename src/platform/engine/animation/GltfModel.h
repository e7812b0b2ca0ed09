#pragma once

#include <memory>
#include <optional>

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/base/Bytes.h"
#include "platform/engine/render/Mesh.h"

namespace ferro {

struct SourceFile;

/// What the engine takes from a glTF 2.0 file, already in its own axes: x is mirrored, so that a model still faces +z.
/// Every index in it is valid or kNone. Usable from any thread.
struct GltfModel {
    static constexpr int kNone = -1;

    struct Node {
        std::string name;    ///< Unique, since clips find bones by it.
        int parent = kNone;  ///< An earlier node.
        Vector3 position;
        Quaternion rotation;
        Vector3 scale{1};
        int part = kNone;
    };

    /// A mesh, together with the skin that it is used with.
    struct Part {
        std::string name;
        MeshData mesh;
        std::vector<int> surfaces;  ///< One for each sub-mesh.
        std::vector<int> bones;     ///< Nodes, one for each bind pose.
    };

    struct Surface {
        std::string name;
        Color color = Color::White();
        int picture = kNone;
    };

    /// Reads either form of the file. Buffers and images outside it come from its siblings only. Throws DataError.
    static GltfModel Decode(const SourceFile& file);

    std::vector<Node> nodes;
    std::vector<Part> parts;
    std::vector<Surface> surfaces;
    /// The picture files that surfaces show, not yet decoded: each only once, however many images of the file name it.
    /// They lie in `pictureSource`, which the caller drops once it has decoded those that it needs.
    std::vector<ByteView> pictures;
    std::shared_ptr<const void> pictureSource;
    std::vector<ClipData> clips;
};

}  // namespace ferro
