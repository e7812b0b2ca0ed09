/*
 * Holds mesh data in memory and mirrors it into an OpenGL vertex array with one vertex buffer and
 * one index buffer. Edit marks the data as changed, the next Bind checks and uploads it, and
 * DrawBound draws a range of the index buffer, so Bind has to come first and answer true. An
 * unreadable mesh drops its vertices and indices once they are uploaded, but keeps bind poses,
 * sub-mesh count and measured bounds. Bind and DrawBound need the GL context current on their
 * thread.
 */
#include "platform/engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/render/VertexChannel.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

/// One channel as the device takes it: so many floats a vertex.
struct Stream {
    VertexChannel channel;
    int components;
    std::span<const std::byte> bytes;
};

// Counts on T being nothing but packed floats: a Vector3 gives 3 components. The stream points
// into `values`, which must outlive it.
template <class T>
Stream StreamOf(VertexChannel channel, const std::vector<T>& values) {
    return {channel, sizeof(T) / sizeof(float), std::as_bytes(std::span(values))};
}

/// The heaviest bone first, so that a shader that takes fewer than four takes those that matter.
void SplitWeights(const std::vector<BoneWeights>& vertices, std::vector<Vector4>& bones,
                  std::vector<Vector4>& weights) {
    for (const BoneWeights& vertex : vertices) {
        std::array<int, 4> order = {0, 1, 2, 3};
        // Negative weights and NaN count as 0, which keeps the ordering valid. The loop below
        // stops at the first weight that is not positive and leaves the other slots at zero:
        // weights (0.1, 0.7, 0, 0.2) give the order 1, 3, 0, 2 and fill three slots.
        std::ranges::sort(order, std::greater(), [&](int i) { return vertex.weights[i] > 0 ? vertex.weights[i] : 0; });
        bones.emplace_back();
        weights.emplace_back();
        for (int i = 0; i < 4 && vertex.weights[order[i]] > 0; ++i) {
            bones.back()[i] = vertex.bones[order[i]];
            weights.back()[i] = vertex.weights[order[i]];
        }
    }
}

// While a buffer is bound, OpenGL takes such pointer arguments as byte offsets into it.
const void* AsOffset(size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

}  // namespace

void MeshData::Clear() {
    const auto clear = [](auto&... lists) { (lists.clear(), ...); };
    clear(positions, normals, tangents, colors, uv, uv2, uv3, boneWeights, bindPoses);
    // subMeshes itself is not cleared, as that would destroy the inner lists along with the memory
    // to be reused.
    for (std::vector<uint32_t>& indices : subMeshes) indices.clear();
}

std::string_view MeshData::FindProblem() const {
    for (const size_t size :
         {normals.size(), tangents.size(), colors.size(), uv.size(), uv2.size(), uv3.size(), boneWeights.size()}) {
        if (size != 0 && size != positions.size()) return "a channel does not have one value for each position";
    }
    for (const std::vector<uint32_t>& indices : subMeshes) {
        if (indices.size() % 3 != 0) return "the indices do not make whole triangles";
        // Empty lists are skipped because std::ranges::max needs at least one element. Indices
        // count from 0, so with 4 positions the highest valid one is 3.
        if (!indices.empty() && std::ranges::max(indices) >= positions.size()) return "an index has no vertex";
    }
    // Without bind poses HasSkin is false, so the bone numbers do not matter.
    if (bindPoses.empty()) return {};
    for (const BoneWeights& vertex : boneWeights) {
        for (size_t i = 0; i < vertex.bones.size(); ++i) {
            // A slot without a positive weight may hold any bone number.
            if (vertex.weights[i] > 0 && vertex.bones[i] >= bindPoses.size()) return "a bone has no bind pose";
        }
    }
    return {};
}

FERRO_DESCRIBE(Mesh) {}

Mesh::Mesh(MeshData data) : mData(std::move(data)) {}

Ref<Mesh> Mesh::CreateQuad() {
    const Ref<Mesh> quad = MakeAsset<Mesh>(MeshData{
        .positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}},
        .normals = std::vector(4, -kForward),
        .uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
        .subMeshes = {{0, 1, 2, 2, 3, 0}},
    });
    quad->SetName("Quad");
    return quad;
}

// Marks the mesh as changed before the caller writes anything. A change made through a kept
// reference after the next Bind would therefore not be uploaded, and bounds measured in between
// would be out of date.
MeshData& Mesh::Edit() {
    mChanged = mReadable = true;
    mMeasuredBounds.reset();
    return mData;
}

int Mesh::GetVertexCount() const {
    // After an upload the lists in memory may have been dropped, so the count noted for the device
    // is used.
    return mChanged ? static_cast<int>(mData.positions.size()) : mDeviceVertexCount;
}

const Bounds& Mesh::GetBounds() const {
    if (mFixedBounds) return *mFixedBounds;
    if (!mMeasuredBounds) {
        // Starts from the first position, since starting from the origin would pull it into every
        // box. A mesh without positions gets an empty box at the origin.
        Vector3 min = mData.positions.empty() ? Vector3() : mData.positions[0], max = min;
        for (const Vector3& position : mData.positions) {
            min = glm::min(min, position);
            max = glm::max(max, position);
        }
        mMeasuredBounds = Bounds::FromMinMax(min, max);
    }
    return *mMeasuredBounds;
}

void Mesh::MakeUnreadable() {
    mReadable = false;
    // Pending changes still need the data, so in that case Upload drops it once the device has it.
    if (!mChanged) DropVertices();
}

void Mesh::DropVertices() {
    // GetBounds would return fixed bounds without measuring, so they are set aside for the call.
    // This measures the positions while they still exist, and SetBounds can later go back to the
    // measured box.
    const std::optional<Bounds> fixed = std::exchange(mFixedBounds, std::nullopt);
    GetBounds();
    mFixedBounds = fixed;
    // The empty index lists keep GetSubMeshCount unchanged, and the bind poses are still needed by
    // HasSkin.
    mData = {.bindPoses = std::move(mData.bindPoses), .subMeshes = decltype(mData.subMeshes)(mData.subMeshes.size())};
}

Ref<Asset> Mesh::Clone() const {
    if (!mReadable) throw DataError(fmt::format("Mesh '{}' is not readable", GetName()));
    const Ref<Mesh> copy = MakeAsset<Mesh>(mData);
    copy->SetName(GetName());
    copy->SetBounds(mFixedBounds);
    return copy;
}

bool Mesh::Bind() {
    if (mChanged) {
        // Upload leaves the vertex array bound when it succeeds, so only the unchanged case has to
        // bind it.
        Upload();
    } else if (!mRanges.empty()) {
        glBindVertexArray(mVertexArray);
    }
    return !mRanges.empty();
}

void Mesh::DrawBound(int subMesh) const {
    if (subMesh < 0 || subMesh >= std::ssize(mRanges) || mRanges[subMesh].count == 0) return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mRanges[subMesh].count), GL_UNSIGNED_INT,
                   AsOffset(mRanges[subMesh].first * sizeof(uint32_t)));
}

void Mesh::Upload() {
    // Must run while mChanged is still true; afterwards GetVertexCount would return the old device
    // count.
    mDeviceVertexCount = GetVertexCount();
    mDeviceSkin = !mData.boneWeights.empty();
    // Reset before the check, so a mesh with a problem is logged once for each edit and not at
    // every Bind. Its empty mRanges keep it from being drawn.
    mChanged = false;
    mRanges.clear();
    if (const std::string_view problem = mData.FindProblem(); !problem.empty()) {
        EngineLog::Error("Mesh '{}' cannot be drawn: {}", GetName(), problem);
        return;
    }
    if (mVertexArray == 0) {
        glGenVertexArrays(1, &mVertexArray);
        glGenBuffers(2, mBuffers.data());
    }
    glBindVertexArray(mVertexArray);
    UploadVertices();

    size_t total = 0;
    for (const std::vector<uint32_t>& indices : mData.subMeshes) {
        // The exchange yields the total before this list: lists of 6 and 3 indices give the ranges
        // {0, 6} and {6, 3}.
        mRanges.push_back({std::exchange(total, total + indices.size()), indices.size()});
    }
    // The vertex array records this binding, so it must be bound already. Bind later brings the
    // index buffer back with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mBuffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, total * sizeof(uint32_t), nullptr, GL_DYNAMIC_DRAW);
    for (size_t i = 0; i < mRanges.size(); ++i) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, mRanges[i].first * sizeof(uint32_t),
                        mRanges[i].count * sizeof(uint32_t), mData.subMeshes[i].data());
    }
    if (!mReadable) DropVertices();
}

void Mesh::UploadVertices() {
    std::vector<Vector4> bones, weights;
    SplitWeights(mData.boneWeights, bones, weights);
    const Stream streams[] = {
        StreamOf(kPositionChannel, mData.positions),
        StreamOf(kNormalChannel, mData.normals),
        StreamOf(kTangentChannel, mData.tangents),
        StreamOf(kColorChannel, mData.colors),
        StreamOf(kUvChannel, mData.uv),
        StreamOf(kUv2Channel, mData.uv2),
        StreamOf(kUv3Channel, mData.uv3),
        StreamOf(kBonesChannel, bones),
        StreamOf(kWeightsChannel, weights),
    };
    size_t total = 0;
    for (const Stream& stream : streams) total += stream.bytes.size();
    glBindBuffer(GL_ARRAY_BUFFER, mBuffers[0]);
    glBufferData(GL_ARRAY_BUFFER, total, nullptr, GL_DYNAMIC_DRAW);

    for (size_t offset = 0; const Stream& stream : streams) {
        if (stream.bytes.empty()) {
            // The vertex array remembers the previous upload, so a channel that has since gone
            // must be switched off or it would read stale offsets.
            glDisableVertexAttribArray(stream.channel);
            continue;
        }
        glBufferSubData(GL_ARRAY_BUFFER, offset, stream.bytes.size(), stream.bytes.data());
        // Channels lie one after another, each tightly packed, hence the stride of 0. With 4
        // vertices the positions fill bytes 0 to 47 and the normals start at 48.
        glVertexAttribPointer(stream.channel, stream.components, GL_FLOAT, GL_FALSE, 0, AsOffset(offset));
        glEnableVertexAttribArray(stream.channel);
        offset += stream.bytes.size();
    }
}

void Mesh::OnDestroy() {
    // GL calls need a context, so nothing is deleted once the window is closed.
    if (mVertexArray != 0 && Window::IsOpen()) {
        glDeleteVertexArrays(1, &mVertexArray);
        glDeleteBuffers(2, mBuffers.data());
    }
    mData = {};
}

}  // namespace ferro
