/*
 * Reads the values that recipes have in common and writes the finished files. The readers replace
 * null with a default, so makers can leave optional entries unchecked. The writers all end in
 * Folder::Write, which puts a file below the folder's path.
 */
#include "art/Recipe.h"

#include <fmt/format.h>

#include "platform/engine/base/Files.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/scene/Fields.h"

namespace ferro {
namespace {

template <class T>
T Read(const Json& data, T value) {
    if (!data.IsNull()) ReadValue(value, data);
    return value;
}

}  // namespace

Vector2 AsVector2(const Json& data, Vector2 absent) {
    // A single number fills both components, so 2 means (2, 2).
    return data.IsNumber() ? Vector2(data.AsFloat()) : Read(data, absent);
}

Vector3 AsVector3(const Json& data, Vector3 absent) {
    return data.IsNumber() ? Vector3(data.AsFloat()) : Read(data, absent);
}

Color AsColor(const Json& data) {
    return Read(data, Color::White());
}

std::vector<float> AsNumbers(const Json& data, size_t least) {
    std::vector<float> numbers;
    for (const Json& number : data.AsArray()) numbers.push_back(number.AsFloat());
    // Callers may index below `least` without a check of their own; further numbers are kept.
    if (numbers.size() < least) throw DataError(fmt::format("{} needs {} numbers", data.ToText(), least));
    return numbers;
}

Folder Folder::Bundle(std::string_view path) const {
    // "sound/bell" becomes assetbundle/android/sound/bell.ferro3d below this folder, so calling it
    // on a bundle would nest the path.
    return Folder(mPath / fmt::format("assetbundle/android/{}.ferro3d", path));
}

void Folder::Write(std::string_view file, std::string_view content) const {
    ReplaceFile(mPath / file, AsBytes(content));
}

void Folder::WritePng(std::string_view name, const Image& image) const {
    Write(fmt::format("{}.png", name), AsText(image.EncodePng()));
}

void Folder::WriteClampedPng(std::string_view name, const Image& image) const {
    WritePng(name, image);
    // This is the bundle's whole bundle.json: a second call in the same folder, or another write
    // of that file, would replace it. The doubled braces are how fmt spells single ones.
    Write("bundle.json", fmt::format(R"({{"files": {{"{}.png": {{"wrap": "clamp"}}}}}})", name));
}

}  // namespace ferro
