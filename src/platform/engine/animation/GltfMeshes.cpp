/*
 * Converts glTF mesh primitives and skins into the engine's mesh data. AppendPrimitive adds one
 * primitive at a time to a shared MeshData: its vertices go to the end of the common channels and
 * its triangles become a submesh. AttributeReader keeps the channels aligned, so each is either
 * empty or as long as the positions. Positions, normals, tangents and bind poses are all mirrored,
 * and the changes have to stay consistent with one another.
 */
#include "platform/engine/animation/GltfMeshes.h"

#include <tiny_gltf.h>

#include <glm/gtc/color_space.hpp>
#include <numeric>

#include "platform/engine/animation/GltfAccessors.h"
#include "platform/engine/base/Numbers.h"

namespace ferro {
namespace {

constexpr size_t kCorners = 3;

/// Appends the attributes of one primitive to the channels of a mesh.
class AttributeReader {
public:
    AttributeReader(const tinygltf::Model& model, const tinygltf::Primitive& primitive, size_t firstVertex)
        : mModel(model), mPrimitive(primitive), mFirstVertex(firstVertex), mPositions(Find("POSITION")) {
        // Covers both a missing attribute and one with no elements. The other channels take their
        // length from the positions.
        if (mPositions.empty()) throw DataError("a mesh has no positions");
    }

    const std::vector<Vector4>& GetPositions() const { return mPositions; }

    /// Empty when the primitive has no such attribute.
    std::vector<Vector4> Read(const std::string& name) const {
        std::vector<Vector4> values = Find(name);
        if (!values.empty() && values.size() != mPositions.size()) {
            throw DataError(
                fmt::format("a mesh has {} positions but {} of {}", mPositions.size(), values.size(), name));
        }
        return values;
    }

    // Adds this primitive's values and fills the gaps. If the first primitive has 4 vertices
    // without colours and the second has 3 with them, the channel gets 4 fillers and then 3
    // colours. In the opposite order the last resize adds the fillers. A channel that no primitive
    // has used yet stays empty.
    template <class T>
    void Append(std::vector<T>& channel, const std::vector<Vector4>& values, auto convert, T filler = {}) const {
        if (values.empty() && channel.empty()) return;
        channel.resize(mFirstVertex, filler);
        for (const Vector4& value : values) channel.push_back(convert(value));
        channel.resize(mFirstVertex + mPositions.size(), filler);
    }

private:
    std::vector<Vector4> Find(const std::string& name) const {
        const auto found = mPrimitive.attributes.find(name);
        if (found == mPrimitive.attributes.end()) return {};
        // Colours without alpha become opaque, where a padding of 0 would make them transparent.
        return ReadVectors(mModel, found->second, name == "COLOR_0" ? Vector4(1) : Vector4());
    }

    const tinygltf::Model& mModel;
    const tinygltf::Primitive& mPrimitive;
    size_t mFirstVertex;
    // Has to stay the last member: its initializer calls Find, which uses mModel and mPrimitive,
    // and members are initialized in the order of declaration.
    std::vector<Vector4> mPositions;
};

void AppendWeights(MeshData& mesh, const AttributeReader& reader) {
    const std::vector<Vector4> joints = reader.Read("JOINTS_0");
    const std::vector<Vector4> weights = reader.Read("WEIGHTS_0");
    // Two empty lists pass, which is the case of a mesh without a skin.
    if (joints.size() != weights.size()) throw DataError("a mesh has joints or weights, but not both");
    // Append converts the weights in order, once each, so the captured iterator advances in step
    // and pairs each weight with the joints of the same vertex.
    reader.Append(mesh.boneWeights, weights, [joint = joints.begin()](Vector4 weight) mutable {
        BoneWeights result;
        for (int i = 0; i < Vector4::length(); ++i) {
            // The joint of an unused slot is not read but set to 0, so whatever number the file
            // has there can't fail the conversion.
            result.bones[i] = weight[i] > 0 ? ToInteger<uint16_t>((*joint)[i]) : 0;
            result.weights[i] = std::max(weight[i], 0.f);
        }
        ++joint;
        return result;
    });
}

std::vector<uint32_t> ReadTriangles(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                                    size_t firstVertex, size_t vertexCount) {
    // Without an index list, the vertices form triangles in the order in which they are stored.
    std::vector<uint32_t> indices(vertexCount);
    std::iota(indices.begin(), indices.end(), 0);
    if (primitive.indices >= 0) indices = ReadIndices(model, primitive.indices);
    if (indices.size() % kCorners != 0) throw DataError("a mesh ends in the middle of a triangle");
    for (uint32_t& index : indices) {
        // Indices count from the primitive's own first vertex, so the check comes before the
        // shift. With firstVertex 4, index 2 becomes 6.
        if (index >= vertexCount) throw DataError("a triangle uses a vertex that its mesh does not have");
        index += static_cast<uint32_t>(firstVertex);
    }
    // The file's front faces run anticlockwise.
    for (size_t i = 0; i < indices.size(); i += kCorners) std::swap(indices[i + 1], indices[i + 2]);
    return indices;
}

}  // namespace

// glm converts the three colour components and leaves alpha as it is.
Color FromLinear(Vector4 color) {
    const Vector4 gamma = glm::convertLinearToSRGB(color);
    return {gamma.x, gamma.y, gamma.z, gamma.w};
}

void AppendPrimitive(MeshData& mesh, const tinygltf::Model& model, const tinygltf::Primitive& primitive) {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) throw DataError("a mesh is not a list of triangles");
    // Taken before anything is appended, as it marks where this primitive's vertices begin in the
    // shared channels.
    const size_t firstVertex = mesh.positions.size();
    const AttributeReader reader(model, primitive, firstVertex);

    const auto mirrored = [](Vector4 v) { return Vector3(v * kMirrorPosition); };
    // Turns the vertical coordinate round, so 0.25 becomes 0.75.
    const auto fromBottom = [](Vector4 v) { return Vector2(v.x, 1 - v.y); };
    reader.Append(mesh.positions, reader.GetPositions(), mirrored);
    reader.Append(mesh.normals, reader.Read("NORMAL"), mirrored, kUp);
    // Mirroring one axis reverses the cross product of normal and tangent, so the sign in w
    // changes along with x.
    reader.Append(mesh.tangents, reader.Read("TANGENT"), [](Vector4 v) { return Vector4(-v.x, v.y, v.z, -v.w); });
    reader.Append(mesh.colors, reader.Read("COLOR_0"), FromLinear, Color::White());
    reader.Append(mesh.uv, reader.Read("TEXCOORD_0"), fromBottom);
    reader.Append(mesh.uv2, reader.Read("TEXCOORD_1"), fromBottom);
    reader.Append(mesh.uv3, reader.Read("TEXCOORD_2"), fromBottom);
    AppendWeights(mesh, reader);
    mesh.subMeshes.push_back(ReadTriangles(model, primitive, firstVertex, reader.GetPositions().size()));
}

std::vector<Matrix4x4> ReadBindPoses(const tinygltf::Model& model, const tinygltf::Skin& skin) {
    // A skin without matrices still gets one pose for each joint.
    if (skin.inverseBindMatrices < 0) return std::vector<Matrix4x4>(skin.joints.size());
    std::vector<Matrix4x4> poses = ReadMatrices(model, skin.inverseBindMatrices);
    if (poses.size() < skin.joints.size()) throw DataError("a skin has fewer bind matrices than joints");
    // Surplus matrices are dropped, so poses and joints match one to one.
    poses.resize(skin.joints.size());
    const Matrix4x4 mirror = ComposeMatrix({}, {}, Vector3(kMirrorPosition));
    // The vertices are already mirrored: the right factor undoes that, the file's matrix then
    // applies in its own space, and the left factor mirrors the result again.
    for (Matrix4x4& pose : poses) pose = mirror * pose * mirror;
    return poses;
}

}  // namespace ferro
