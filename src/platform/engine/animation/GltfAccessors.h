#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/base/Bytes.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Math.h"

namespace tinygltf {
class Model;
}

// Checked reading of a glTF file's arrays, which the parser leaves to its user. All of it throws DataError.
namespace ferro {

/// The element that one part of a file refers to by number.
template <class T>
const T& Referenced(const std::vector<T>& list, int index, std::string_view kind) {
    if (index < 0 || index >= std::ssize(list)) throw DataError(fmt::format("there is no {} {}", kind, index));
    return list[index];
}

ByteView ReadBufferView(const tinygltf::Model& model, int view);

/// Scalars and vectors. Components that the file does not hold are those of `padding`.
std::vector<Vector4> ReadVectors(const tinygltf::Model& model, int accessor, Vector4 padding = {});
std::vector<Matrix4x4> ReadMatrices(const tinygltf::Model& model, int accessor);
std::vector<uint32_t> ReadIndices(const tinygltf::Model& model, int accessor);

}  // namespace ferro
