/*
 * Turns JSON into field values and resolves the references among them. Vectors, rotations,
 * colours, rectangles and curve keys share one reader of number lists, which throws DataError for
 * a wrong count or an infinite result. LoadContext finds assets through its resolver and scene
 * objects by path below its root.
 */
#include "platform/engine/scene/Fields.h"

#include <fmt/format.h>

#include <charconv>

#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

// The numbers that a shorter list leaves out are taken from `result`.
Vector4 ReadNumbers(const Json& data, size_t fewest, size_t most, Vector4 result = {}) {
    const Json::Array& numbers = data.AsArray();
    if (numbers.size() < fewest || numbers.size() > most) {
        throw DataError(fmt::format("expected a list of {} numbers, found {}", most, numbers.size()));
    }
    for (size_t i = 0; i < numbers.size(); ++i) result[static_cast<int>(i)] = numbers[i].AsFloat();
    // A JSON number can exceed the range of a float, about 3.4e38, and turn infinite. One such
    // number rejects the whole list.
    if (glm::any(glm::isinf(result))) throw DataError("a number is too large");
    return result;
}

Color32 ParseHexColor(std::string_view text) {
    uint32_t rgba = 0;
    const char* end = text.data() + text.size();
    // The parse must also reach the end of the text: "#12G456" has the right length but stops at
    // the G.
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9) ||
        std::from_chars(text.data() + 1, end, rgba, 16).ptr != end) {
        throw DataError(fmt::format("'{}' is no colour", text));
    }
    // Six digits carry no alpha, so they move up a byte and get a full one: "#FF8000" becomes
    // 0xFF8000FF, which gives 255, 128, 0, 255.
    if (text.size() == 7) rgba = rgba << 8 | 0xFF;
    const auto channel = [&](int shift) { return static_cast<uint8_t>(rgba >> shift); };
    return {channel(24), channel(16), channel(8), channel(0)};
}

}  // namespace

LoadContext::LoadContext(AssetResolver assets, Handle<GameObject> root) : mAssets(std::move(assets)), mRoot(root) {}

Ref<Asset> LoadContext::FindAsset(const Json& reference, const TypeInfo& type) const {
    if (reference.IsNull() || !mAssets) return {};
    if (reference.IsString()) return mAssets("", reference.AsString(), type);
    return mAssets(reference["bundle"].AsString(""), reference["asset"].AsString(), type);
}

Object* LoadContext::FindObject(const Json& path, const TypeInfo& type) const {
    if (path.IsNull()) return nullptr;
    // Without a root nothing can be found, so any path but null throws below.
    const Handle<Transform> found = mRoot ? mRoot->GetTransform().Find(path.AsString()) : nullptr;
    if (!found) throw DataError(fmt::format("there is no object '{}'", path.AsString()));
    // True for GameObject and for its bases, so a field of type Object receives the scene object
    // and not one of its components.
    if (GameObject::StaticType().IsA(type)) return &found->GetGameObject();
    if (const Handle<Component> component = found->GetGameObject().GetComponent(type)) return component.Get();
    throw DataError(fmt::format("the object '{}' has no {}", path.AsString(), type.GetName()));
}

void ThrowFieldError(std::string_view field, std::string_view problem) {
    throw DataError(fmt::format("{}: {}", field, problem));
}

void ReadValue(bool& value, const Json& data) {
    value = data.AsBool();
}

void ReadValue(std::string& value, const Json& data) {
    value = data.AsString();
}

void ReadValue(Vector2& value, const Json& data) {
    value = Vector2(ReadNumbers(data, 2, 2));
}

void ReadValue(Vector3& value, const Json& data) {
    value = Vector3(ReadNumbers(data, 3, 3));
}

void ReadValue(Vector4& value, const Json& data) {
    value = ReadNumbers(data, 4, 4);
}

void ReadValue(Quaternion& value, const Json& data) {
    const Vector4 n = ReadNumbers(data, 3, 4);
    // Stored order is x, y, z, w, while the constructor takes w first. Normalizing lets rounded
    // values such as [0, 0, 0.7, 0.7] still give a unit rotation.
    value = data.AsArray().size() == 3 ? FromEuler(Vector3(n)) : Normalized(Quaternion(n.w, n.x, n.y, n.z));
}

void ReadValue(Color& value, const Json& data) {
    if (data.IsString()) {
        value = ParseHexColor(data.AsString()).ToColor();
        return;
    }
    // The ones supply a missing alpha: [1, 0.5, 0] reads as 1, 0.5, 0, 1.
    const Vector4 n = ReadNumbers(data, 3, 4, Vector4(1));
    value = {n.x, n.y, n.z, n.w};
}

void ReadValue(Color32& value, const Json& data) {
    Color color;
    // Going through Color accepts both the text and the list form. A list is thus in Color's
    // scale, not in bytes.
    ReadValue(color, data);
    value = Color32::From(color);
}

void ReadValue(Rect& value, const Json& data) {
    const Vector4 n = ReadNumbers(data, 4, 4);
    value = {n.x, n.y, n.z, n.w};
}

void ReadValue(Bounds& value, const Json& data) {
    ReadValue(value.center, data["center"]);
    ReadValue(value.extents, data["extents"]);
}

void ReadValue(AnimationCurve& value, const Json& data) {
    // Loaded keys replace the field's default curve instead of joining it.
    value = {};
    for (const Json& key : data.AsArray()) {
        const Vector4 n = ReadNumbers(key, 2, 4);
        // Two numbers leave the tangents to the curve. With three, the out tangent stays 0.
        const int index = key.AsArray().size() == 2 ? value.AddSmoothKey(n.x, n.y) : value.AddKey({n.x, n.y, n.z, n.w});
        if (index < 0) throw DataError(fmt::format("two keys of a curve have the time {}", n.x));
    }
}

}  // namespace ferro
