#pragma once

#include "ui/toolkit/UIBasicSprite.h"

namespace ferro {

/// Writes the quads of each kind of sprite. Every rectangle is left, bottom, right, top, and already flipped.
struct SpritePainter {
    using AdvancedType = UIBasicSprite::AdvancedType;

    struct Parts {
        AdvancedType center = AdvancedType::Sliced;
        AdvancedType left = AdvancedType::Sliced;
        AdvancedType right = AdvancedType::Sliced;
        AdvancedType bottom = AdvancedType::Sliced;
        AdvancedType top = AdvancedType::Sliced;
    };

    UIGeometry& geometry;
    Vector4 edges;
    Vector4 outerUv;
    Vector4 innerUv;
    Vector4 border;    ///< In units.
    Vector2 tileSize;  ///< Of the part inside the border, in units.
    Color32 color;

    void Simple() const { geometry.AddQuad(edges, outerUv, color); }
    void Mirrored() const;
    void Tiled() const { Cover(edges, innerUv, true, true); }
    /// A corner is drawn unless a side next to it is invisible.
    void Sliced(const Parts& parts) const;
    void Filled(UIBasicSprite::FillDirection direction, float amount, bool invert) const;

private:
    void Cover(Vector4 area, Vector4 uv, bool tileAcross, bool tileUp) const;
    /// The corners are shares of the rectangle.
    void AddShape(const std::array<Vector2, 4>& corners) const;
};

}  // namespace ferro
