#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/KeyTrack.h"

namespace ferro {

/// A place in the plane. It scales, then turns (degrees, anticlockwise), then moves.
struct Placement2D {
    Vector2 position;
    float rotation = 0;
    Vector2 scale{1, 1};

    Matrix4x4 ToMatrix() const;
};

/// What a skeleton file says. Every index in it is valid, and a bone comes after its parent.
struct SkeletonDefinition {
    static constexpr int kNone = -1;

    struct Bone {
        std::string name;
        int parent = kNone;
        Placement2D placement;
    };

    /// A textured quad that a slot can show. Its corners go clockwise from the bottom left.
    struct Image {
        std::string name;
        int material = 0;
        std::array<Vector2, 4> corners;  ///< In the space of the slot's bone.
        std::array<Vector2, 4> uvs;
    };

    struct Slot {
        std::string name;
        int bone = 0;
        int image = kNone;
        Color color = Color::White();
    };

    /// Keys are relative to the bone's own placement: added to position and rotation, multiplied with scale.
    struct BoneTracks {
        int bone = 0;
        KeyTrack position, rotation, scale;
    };

    struct SlotTracks {
        int slot = 0;
        KeyTrack color;
        KeyTrack image;  ///< Steps through image indices.
    };

    struct Animation {
        std::string name;
        float length = 0;
        std::vector<BoneTracks> bones;
        std::vector<SlotTracks> slots;
    };

    /// Throws DataError.
    static SkeletonDefinition FromJson(const Json& json);

    const Animation* FindAnimation(std::string_view name) const;

    std::vector<Bone> bones;
    std::vector<Image> images;
    std::vector<Slot> slots;  ///< From back to front.
    std::vector<Animation> animations;
};

}  // namespace ferro
