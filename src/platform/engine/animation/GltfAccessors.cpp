/*
 * Turns the typed byte arrays of a glTF model into vectors, matrices and indices, checking each
 * range before it is read. The public readers call ReadElements, which validates the accessor's
 * type and length, reads its base values through ReadRun and lays sparse changes over them.
 * ReadRun decodes strided elements from the bytes that ReadBufferView has confined to their
 * buffer. Numbers travel as doubles in between, since a double holds each of the supported
 * component types exactly.
 */
#include "platform/engine/animation/GltfAccessors.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/engine/base/Numbers.h"

namespace ferro {
namespace {

/// An accessor without a buffer view costs the file nothing, so its size needs a limit of its own.
constexpr size_t kMostElements = 1 << 22;
constexpr size_t kMatrixWidth = 16;

// How to read one component type: its glTF code, its size in bytes and a decoder to double.
struct ComponentType {
    int code;
    size_t size;
    double (*read)(const uint8_t* bytes, bool normalized);
};

template <class T>
constexpr ComponentType Describe(int code) {
    // Copies the bytes because they need not be aligned for T. Normalized integers are divided by
    // the largest value of T, so a uint8_t 255 gives 1; an int8_t -128 would give about -1.008 and
    // is raised to -1. The flag has no effect on floats.
    return {code, sizeof(T), [](const uint8_t* bytes, bool normalized) {
                T stored;
                std::memcpy(&stored, bytes, sizeof(T));
                const double value = stored;
                if (!std::isfinite(value)) throw DataError("an accessor holds what is not a finite number");
                return normalized && std::integral<T> ? std::max(value / std::numeric_limits<T>::max(), -1.0) : value;
            }};
}

constexpr ComponentType kComponentTypes[] = {
    Describe<int8_t>(TINYGLTF_COMPONENT_TYPE_BYTE),
    Describe<uint8_t>(TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE),
    Describe<int16_t>(TINYGLTF_COMPONENT_TYPE_SHORT),
    Describe<uint16_t>(TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT),
    Describe<uint32_t>(TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT),
    Describe<float>(TINYGLTF_COMPONENT_TYPE_FLOAT),
};

/// `count` elements of `width` numbers each, somewhere in a buffer view.
struct Run {
    int view;
    size_t offset;
    size_t count;
    size_t width;
    int componentType;
    bool normalized = false;
};

// Reads the run as one flat list, element after element, with the gaps of the stride left out.
std::vector<double> ReadRun(const tinygltf::Model& model, const Run& run) {
    const auto type = std::ranges::find(kComponentTypes, run.componentType, &ComponentType::code);
    if (type == std::end(kComponentTypes)) throw DataError(fmt::format("unknown component type {}", run.componentType));
    // Has to precede the next line, which indexes bufferViews without a check of its own.
    const ByteView bytes = ReadBufferView(model, run.view);
    const size_t viewStride = model.bufferViews[run.view].byteStride;
    // An empty run must leave here, because count - 1 below would wrap around to a huge number.
    if (run.count == 0) return {};

    const size_t elementSize = run.width * type->size;
    // A stride of 0 means tightly packed: three floats then advance by 12 bytes.
    const size_t stride = viewStride != 0 ? viewStride : elementSize;
    // Written with subtraction and division so that huge offsets or counts can't overflow a sum or
    // product. The last element needs only its own size, not a whole stride: with 100 bytes,
    // offset 4, size 12 and stride 16, (100 - 4 - 12) / 16 is 5, so 6 elements fit and the last
    // ends at byte 96.
    if (run.offset > bytes.size() || elementSize > bytes.size() - run.offset ||
        run.count - 1 > (bytes.size() - run.offset - elementSize) / stride) {
        throw DataError("an accessor reaches beyond its buffer view");
    }
    std::vector<double> numbers;
    numbers.reserve(run.count * run.width);
    for (size_t i = 0; i < run.count; ++i) {
        const uint8_t* element = bytes.data() + run.offset + i * stride;
        for (size_t k = 0; k < run.width; ++k) numbers.push_back(type->read(element + k * type->size, run.normalized));
    }
    return numbers;
}

struct Elements {
    std::vector<double> numbers;
    size_t width;
};

// Overwrites single elements of an array already filled to the accessor's full count. The indices
// are scalars with a component type of their own, while the values share type, width and
// normalization with the accessor. A negative count or offset would turn huge in the cast and fail
// the range check of ReadRun. If a place occurs twice, the later value stays.
void ApplySparse(const tinygltf::Model& model, const tinygltf::Accessor& accessor, Elements& elements) {
    const auto& [indices, values] = std::tie(accessor.sparse.indices, accessor.sparse.values);
    const auto count = static_cast<size_t>(accessor.sparse.count);
    const size_t width = elements.width;
    const auto places =
        ReadRun(model, {indices.bufferView, static_cast<size_t>(indices.byteOffset), count, 1, indices.componentType});
    const auto changed = ReadRun(model, {values.bufferView, static_cast<size_t>(values.byteOffset), count, width,
                                         accessor.componentType, accessor.normalized});
    for (size_t i = 0; i < count; ++i) {
        const auto place = ToInteger<size_t>(places[i]);
        if (place >= accessor.count) throw DataError("a sparse accessor changes an element that it does not have");
        std::copy_n(&changed[i * width], width, &elements.numbers[place * width]);
    }
}

Elements ReadElements(const tinygltf::Model& model, int index, int leastWidth, int mostWidth) {
    const tinygltf::Accessor& accessor = Referenced(model.accessors, index, "accessor");
    const int width = tinygltf::GetNumComponentsInType(accessor.type);
    // Since callers ask for at least 1, this also rejects unknown types, for which tinygltf gives
    // -1, and keeps the width a valid divisor.
    if (width < leastWidth || width > mostWidth) throw DataError(fmt::format("accessor {} has the wrong type", index));
    // Checked before the resize below, where no buffer limits the count.
    if (accessor.count > kMostElements) throw DataError(fmt::format("accessor {} is too long", index));

    Elements elements{.width = static_cast<size_t>(width)};
    if (accessor.bufferView >= 0) {
        elements.numbers = ReadRun(model, {accessor.bufferView, accessor.byteOffset, accessor.count, elements.width,
                                           accessor.componentType, accessor.normalized});
    } else {
        // Without a buffer view the elements are zeros, on which the sparse changes are then laid.
        elements.numbers.resize(accessor.count * elements.width);
    }
    if (accessor.sparse.isSparse) ApplySparse(model, accessor, elements);
    return elements;
}

}  // namespace

ByteView ReadBufferView(const tinygltf::Model& model, int index) {
    const tinygltf::BufferView& view = Referenced(model.bufferViews, index, "buffer view");
    const ByteView buffer = Referenced(model.buffers, view.buffer, "buffer").data;
    // Compares the length with what remains after the offset, as adding the two could overflow.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
        throw DataError("a buffer view reaches beyond its buffer");
    }
    return buffer.subspan(view.byteOffset, view.byteLength);
}

std::vector<Vector4> ReadVectors(const tinygltf::Model& model, int accessor, Vector4 padding) {
    const auto [numbers, width] = ReadElements(model, accessor, 1, Vector4::length());
    // Starting from the padding leaves the missing components in place. At width 3, number 7 goes
    // to component 1 of vector 2.
    std::vector<Vector4> vectors(numbers.size() / width, padding);
    for (size_t i = 0; i < numbers.size(); ++i) vectors[i / width][i % width] = static_cast<float>(numbers[i]);
    return vectors;
}

std::vector<Matrix4x4> ReadMatrices(const tinygltf::Model& model, int accessor) {
    const auto [numbers, width] = ReadElements(model, accessor, kMatrixWidth, kMatrixWidth);
    // The numbers run column by column: number 22 belongs to matrix 1, where 22 % 16 = 6 gives
    // column 1 and row 2.
    std::vector<Matrix4x4> matrices(numbers.size() / width);
    for (size_t i = 0; i < numbers.size(); ++i)
        matrices[i / width][i % width / 4][i % 4] = static_cast<float>(numbers[i]);
    return matrices;
}

std::vector<uint32_t> ReadIndices(const tinygltf::Model& model, int accessor) {
    std::vector<uint32_t> indices;
    // Indices must be scalars. Passing through double loses nothing, even for the largest 32-bit
    // index.
    for (const double number : ReadElements(model, accessor, 1, 1).numbers)
        indices.push_back(ToInteger<uint32_t>(number));
    return indices;
}

}  // namespace ferro
