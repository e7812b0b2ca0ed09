/*
 * Turns a skeleton's JSON into a SkeletonDefinition in which names have become indices and image
 * quads are already placed in bone space. SkeletonDefinition::FromJson reads bones, then images,
 * then slots, then animations, because each step looks names up in the lists filled before it. A
 * name that is not found, or a material number out of range, throws DataError, so a caller gets
 * either a whole definition or none. Optional entries fall back to a default where the JSON holds
 * null.
 */
#include "platform/skeleton/SkeletonDefinition.h"

#include <fmt/format.h>

#include "platform/engine/scene/Fields.h"

namespace ferro {
namespace {

using Definition = SkeletonDefinition;

// The fallback doubles as the target that ReadValue fills, so a null entry returns it untouched.
template <class T>
T Read(const Json& data, T absent) {
    if (!data.IsNull()) ReadValue(absent, data);
    return absent;
}

template <class T>
int IndexOf(const std::vector<T>& list, std::string_view name, std::string_view kind) {
    // The search is linear and compares only the name member. If two entries share a name, the
    // first one wins.
    const auto found = std::ranges::find(list, name, &T::name);
    if (found == list.end()) throw DataError(fmt::format("there is no {} '{}'", kind, name));
    return static_cast<int>(found - list.begin());
}

// Only a null name means "none". A name that is given but unknown still throws.
template <class T>
int OptionalIndexOf(const std::vector<T>& list, const Json& name, std::string_view kind) {
    return name.IsNull() ? Definition::kNone : IndexOf(list, name.AsString(), kind);
}

Placement2D ReadPlacement(const Json& json) {
    return {Read(json["position"], Vector2()), json["rotation"].AsFloat(0), Read(json["scale"], Vector2(1))};
}

Definition::Image ReadImage(const std::string& name, const Json& json, int materialCount) {
    constexpr std::array<Vector2, 4> kUnitSquare = {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
    // An image without a material gets number 0, and that default is checked too: with no
    // materials in the file, any image throws.
    Definition::Image image{.name = name, .material = json["material"].AsInt(0)};
    if (image.material < 0 || image.material >= materialCount) {
        throw DataError(fmt::format("there is no material {} for the image '{}'", image.material, name));
    }
    const Vector2 size = Read(json["size"], Vector2(1));
    const Rect region = Read(json["uv"], Rect{0, 0, 1, 1});
    const Matrix4x4 toBone = ReadPlacement(json).ToMatrix();
    for (size_t i = 0; i < kUnitSquare.size(); ++i) {
        // Subtracting 0.5 centres the quad on its placement. With size (4, 2), corner (0, 0)
        // becomes (-2, -1) and corner (1, 1) becomes (2, 1) before the placement is applied.
        image.corners[i] = Vector2(MultiplyPointAffine(toBone, Vector3((kUnitSquare[i] - 0.5f) * size, 0)));
        // The same unit corner picks the texture point, which keeps corners and uvs in step. For a
        // region at (0.5, 0) of size (0.5, 1), corner (1, 0) gives (1, 0).
        image.uvs[i] = Vector2(region.x, region.y) + kUnitSquare[i] * Vector2(region.width, region.height);
    }
    return image;
}

KeyTrack ReadImageTrack(const Json& keys, const Definition& skeleton, int slot) {
    if (keys.AsArray().empty()) return {};
    // Until the first key the slot shows its own image.
    std::vector<float> times{std::numeric_limits<float>::lowest()};
    // An image index travels as a float in a KeyTrack, and SkeletonPose::Apply rounds x back to an
    // int. With own image 2 and the keys [0.5, "b"] and [1, null], where "b" has index 4, the list
    // becomes 2, 4, -1.
    std::vector<Vector4> images{Vector4(skeleton.slots[slot].image)};
    for (const Json& key : keys.AsArray()) {
        if (key.AsArray().size() != 2) throw DataError("an image key is a time and a name");
        times.push_back(key.AsArray()[0].AsFloat());
        images.emplace_back(OptionalIndexOf(skeleton.images, key.AsArray()[1], "image"));
    }
    // Indices must not be blended: halfway between images 2 and 4 would be image 3, which is
    // unrelated to both.
    return {std::move(times), std::move(images), Interpolation::Step};
}

Definition::Animation ReadAnimation(const std::string& name, const Json& json, const Definition& skeleton) {
    Definition::Animation animation{.name = name};
    // Passes a track through and stretches the animation to its end time on the way. The length is
    // thus the latest end among the tracks and, starting from 0, never negative.
    const auto measured = [&animation](KeyTrack track) {
        animation.length = std::max(animation.length, track.GetEndTime());
        return track;
    };
    for (const auto& [bone, tracks] : json["bones"].AsObject()) {
        animation.bones.push_back({.bone = IndexOf(skeleton.bones, bone, "bone"),
                                   .position = measured(KeyTrack::FromJson(tracks["position"], 2)),
                                   .rotation = measured(KeyTrack::FromJson(tracks["rotation"], 1)),
                                   .scale = measured(KeyTrack::FromJson(tracks["scale"], 2))});
    }
    for (const auto& [slotName, tracks] : json["slots"].AsObject()) {
        const int slot = IndexOf(skeleton.slots, slotName, "slot");
        animation.slots.push_back({.slot = slot,
                                   .color = measured(KeyTrack::FromJson(tracks["color"], 4)),
                                   .image = measured(ReadImageTrack(tracks["image"], skeleton, slot))});
    }
    return animation;
}

}  // namespace

Matrix4x4 Placement2D::ToMatrix() const {
    // Depth stays 0 with a depth scale of 1, and the turn is about the forward axis, so points in
    // the plane remain in it.
    return ComposeMatrix(Vector3(position, 0), AngleAxis(rotation, kForward), Vector3(scale, 1));
}

SkeletonDefinition SkeletonDefinition::FromJson(const Json& json) {
    SkeletonDefinition skeleton;
    for (const Json& bone : json["bones"].AsArray()) {
        // Only bones read so far can be found, so a bone that names itself or a later one as its
        // parent throws. SkeletonPose::Evaluate depends on this order to compute the matrices in
        // one pass.
        const int parent = OptionalIndexOf(skeleton.bones, bone["parent"], "earlier bone");
        skeleton.bones.push_back({bone["name"].AsString(), parent, ReadPlacement(bone)});
    }
    const auto materialCount = static_cast<int>(json["materials"].AsArray().size());
    for (const auto& [name, image] : json["images"].AsObject()) {
        skeleton.images.push_back(ReadImage(name, image, materialCount));
    }
    for (const Json& slot : json["slots"].AsArray()) {
        skeleton.slots.push_back({.name = slot["name"].AsString(),
                                  .bone = IndexOf(skeleton.bones, slot["bone"].AsString(), "bone"),
                                  .image = OptionalIndexOf(skeleton.images, slot["image"], "image"),
                                  .color = Read(slot["color"], Color::White())});
    }
    for (const auto& [name, animation] : json["animations"].AsObject()) {
        // The half-built skeleton is passed in for its bones, images and slots, which have to be
        // complete by now.
        skeleton.animations.push_back(ReadAnimation(name, animation, skeleton));
    }
    return skeleton;
}

// The pointer leads into the animations vector, so it lasts only as long as that vector is left
// unchanged. An unknown name gives null.
const SkeletonDefinition::Animation* SkeletonDefinition::FindAnimation(std::string_view name) const {
    const auto found = std::ranges::find(animations, name, &Animation::name);
    return found == animations.end() ? nullptr : &*found;
}

}  // namespace ferro
