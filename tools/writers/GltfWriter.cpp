/*
 * Writes a RiggedMesh as binary glTF: a header, a JSON chunk and, if there is any data, a binary
 * chunk. Write adds the mesh first and the bones after it; Store collects the raw data in mBuffer
 * and describes it in mViews and mAccessors, so that the JSON can refer to it by number. The
 * chunks are put together last, when both parts are complete. The model is mirrored in x on the
 * way, which positions, normals, rotations and the order of triangle corners all have to follow.
 */
#include "writers/GltfWriter.h"

#include <fmt/format.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/base/Json.h"

namespace ferro {
namespace {

// The codes that glTF uses for these types; Byte and Short are the unsigned ones.
enum class Component { Byte = 5121, Short = 5123, Float = 5126 };

constexpr uint32_t kVersion = 2;
// Three words: the magic "glTF", the version and the length of the whole.
constexpr size_t kHeaderBytes = 12;

Vector3 Mirrored(Vector3 vector) {
    return {-vector.x, vector.y, vector.z};
}

// Copies the machine's own byte order, which is GLB's on a little-endian machine.
std::string Word(size_t value) {
    const auto word = static_cast<uint32_t>(value);
    return {reinterpret_cast<const char*>(&word), sizeof word};
}

void Align(std::string& bytes, char padding) {
    // The negated size wraps round, and its remainder is what is missing up to a multiple of 4: 10
    // bytes get 2 more, 12 get none.
    bytes.append(-bytes.size() % 4, padding);
}

std::string Chunk(std::string_view type, std::string content, char padding) {
    // Before the length is taken, since a GLB chunk's length includes its padding.
    Align(content, padding);
    return Word(content.size()).append(type) + content;
}

class Writer {
public:
    explicit Writer(const RiggedMesh& model) : mModel(model) {}

    std::string Write() {
        mFile.Set("asset", Json::Members{{"version", "2.0"}});
        if (!mModel.vertices.empty()) AddMesh();
        AddBones();
        // Only now, since AddSkin and AddBones still change nodes that are already in the list.
        mFile.Set("nodes", mNodes);
        // A model of bones alone stores no data, and glTF allows neither empty lists nor an empty
        // buffer.
        if (!mBuffer.empty()) {
            mFile.Set("accessors", mAccessors);
            mFile.Set("bufferViews", mViews);
            // The first buffer has no uri, which in a GLB means the binary chunk. Store leaves
            // mBuffer at a multiple of 4, so Chunk adds nothing to this length.
            mFile.Set("buffers", Json::Array{Json::Members{{"byteLength", mBuffer.size()}}});
        }
        std::string chunks = Chunk("JSON", mFile.ToText(), ' ');
        // The length of 4 takes in the literal's closing zero, which belongs to the chunk's type.
        if (!mBuffer.empty()) chunks += Chunk({"BIN", 4}, mBuffer, '\0');
        return "glTF" + Word(kVersion) + Word(kHeaderBytes + chunks.size()) + chunks;
    }

private:
    /// Stores `convert` of each item, and answers the accessor's number.
    size_t Store(const auto& items, const char* type, Component component, auto convert) {
        const size_t start = mBuffer.size();
        for (const auto& item : items) {
            // Nothing checks that the type of `value` fits `type` and `component`; the caller has
            // to see to it, as the bytes are stored as they are.
            const auto value = convert(item);
            mBuffer.append(reinterpret_cast<const char*>(&value), sizeof value);
        }
        mAccessors.emplace_back(Json::Members{{"bufferView", mViews.size()},
                                              {"componentType", static_cast<int>(component)},
                                              {"count", items.size()},
                                              {"type", type}});
        mViews.emplace_back(
            Json::Members{{"buffer", 0}, {"byteOffset", start}, {"byteLength", mBuffer.size() - start}});
        // After the view is recorded, so that its length leaves the padding out. The three indices
        // of one triangle make a view of 6 bytes, and the next one starts at 8.
        Align(mBuffer, '\0');
        return mAccessors.size() - 1;
    }

    Json StoreVertices() {
        using enum Component;
        using Vertex = RiggedMesh::Vertex;
        const std::vector<Vertex>& all = mModel.vertices;
        Json channels;
        channels.Set("POSITION", Store(all, "VEC3", Float, [](const Vertex& v) { return Mirrored(v.position); }));
        channels.Set("NORMAL", Store(all, "VEC3", Float, [](const Vertex& v) { return Mirrored(v.normal); }));
        // glTF counts v from the upper edge, so 0.25 becomes 0.75.
        channels.Set("TEXCOORD_0",
                     Store(all, "VEC2", Float, [](const Vertex& v) { return Vector2(v.uv.x, 1 - v.uv.y); }));
        if (mModel.bones.empty()) return channels;
        // Each vertex hangs on one bone: its index takes the first of four places, and the weights
        // give that place everything. The index counts within the skin's joints, which AddSkin
        // lists in the order of the bones.
        channels.Set("JOINTS_0",
                     Store(all, "VEC4", Byte, [](const Vertex& v) { return std::array<uint8_t, 4>{v.bone}; }));
        channels.Set("WEIGHTS_0", Store(all, "VEC4", Float, [](const Vertex&) { return Vector4(1, 0, 0, 0); }));
        return channels;
    }

    void AddMesh() {
        // Stored once for all surfaces; each primitive only has indices of its own into the same
        // vertices.
        const Json channels = StoreVertices();
        Json::Array materials, primitives, textures, images;
        // Takes copies, since the corners are swapped below and the model is const.
        for (auto [material, triangles, picture] : mModel.surfaces) {
            // Mirroring reverses the direction in which the corners run, and with it the front of
            // a triangle. Swapping two of them makes up for that: 0, 1, 2 becomes 0, 2, 1.
            for (size_t i = 0; i + 2 < triangles.size(); i += 3) std::swap(triangles[i + 1], triangles[i + 2]);
            const size_t indices = Store(triangles, "SCALAR", Component::Short, std::identity());
            // The size of a list is the number of the entry added next: here the material's, below
            // the texture's and the image's.
            primitives.emplace_back(
                Json::Members{{"attributes", channels}, {"indices", indices}, {"material", materials.size()}});
            Json& added = materials.emplace_back(Json::Members{{"name", material}});
            if (picture.empty()) continue;
            added.Set("pbrMetallicRoughness",
                      Json::Members{{"baseColorTexture", Json::Members{{"index", textures.size()}}}});
            textures.emplace_back(Json::Members{{"source", images.size()}});
            images.emplace_back(Json::Members{{"uri", DataUri(picture)}});
        }
        mFile.Set("materials", materials);
        if (!images.empty()) {
            mFile.Set("textures", textures);
            mFile.Set("images", images);
        }
        mFile.Set("meshes", Json::Array{Json::Members{{"name", mModel.name}, {"primitives", primitives}}});
        mNodes.emplace_back(Json::Members{{"name", mModel.name}, {"mesh", 0}});
        if (!mModel.bones.empty()) AddSkin();
    }

    void AddSkin() {
        mNodes.back().Set("skin", 0);
        Json::Array joints;
        // These nodes are not there yet. AddBones runs next and adds them in the same order, so
        // with the mesh as node 0, three bones get 1, 2 and 3. A node added in between would shift
        // them.
        for (size_t i = 0; i < mModel.bones.size(); ++i) joints.emplace_back(mNodes.size() + i);
        // The mesh is bound to bones that are shifted but not turned, so the inverse is a plain
        // shift back: a bone at (1, 2, 3) is mirrored to (-1, 2, 3) and gives (1, -2, -3).
        const size_t poses = Store(mModel.bones, "MAT4", Component::Float, [](const RiggedMesh::Bone& bone) {
            return glm::translate(Matrix4x4(), -Mirrored(bone.position));
        });
        mFile.Set("skins", Json::Array{Json::Members{{"joints", joints}, {"inverseBindMatrices", poses}}});
    }

    void AddBones() {
        const size_t first = mNodes.size();
        for (const auto& [name, position, parent, turn] : mModel.bones) {
            // Bone positions are the model's, while a node's translation counts from its parent:
            // with the parent at height 1 and the bone at 1.5, it is 0.5. A negative parent marks
            // a root.
            const Vector3 offset = Mirrored(position - (parent < 0 ? Vector3() : mModel.bones[parent].position));
            if (parent >= 0) {
                // The parent's node has to be there already, so a parent must stand before its
                // children in the model's bones.
                Json children = mNodes[first + parent]["children"];
                children.Append(mNodes.size());
                mNodes[first + parent].Set("children", children);
            }
            // Mirroring a rotation in x keeps the quaternion's x and w and turns the signs of y
            // and z.
            mNodes.emplace_back(Json::Members{{"name", name},
                                              {"translation", Json::Array{offset.x, offset.y, offset.z}},
                                              {"rotation", Json::Array{turn.x, -turn.y, -turn.z, turn.w}}});
        }
    }

    const RiggedMesh& mModel;
    Json mFile;
    Json::Array mNodes, mAccessors, mViews;
    std::string mBuffer;
};

}  // namespace

std::string WriteGltf(const RiggedMesh& model) {
    return Writer(model).Write();
}

std::string DataUri(std::string_view content, std::string_view mediaType) {
    static constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string uri = fmt::format("data:{};base64,", mediaType);
    for (size_t i = 0; i < content.size(); i += 3) {
        uint32_t group = 0;
        const size_t bytes = std::min<size_t>(3, content.size() - i);
        // Missing bytes count as zeros, so that a short last group still has 24 bits. The cast
        // keeps a negative char from setting all the higher bits.
        for (size_t j = 0; j < 3; ++j) group = group << 8 | (j < bytes ? static_cast<uint8_t>(content[i + j]) : 0);
        // n bytes reach into n + 1 digits, and '=' fills up to four. A single "M", 0x4D, makes the
        // group 0x4D0000, whose digits 19 and 16 give "TQ==".
        for (size_t j = 0; j < 4; ++j) uri += j <= bytes ? kDigits[group >> (18 - 6 * j) & 63] : '=';
    }
    return uri;
}

}  // namespace ferro
