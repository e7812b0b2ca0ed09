#pragma once

#include "platform/engine/particles/EffectRenderer.h"

namespace ferro {

/// Base of lines and trails: a band that faces the camera, whose width and colour change evenly from start to end.
/// Widths are in world units, whatever the object's scale.
class RibbonRenderer : public EffectRenderer {
    FERRO_OBJECT(RibbonRenderer, EffectRenderer);

public:
    void SetWidths(float start, float end);
    void SetColors(Color start, Color end);
    float GetStartWidth() const { return mStartWidth; }
    float GetEndWidth() const { return mEndWidth; }
    Color GetStartColor() const { return mStartColor; }
    Color GetEndColor() const { return mEndColor; }

    Bounds GetBounds() const final;

protected:
    RibbonRenderer() = default;

    /// Appends the points of the band, from its start, in world space.
    virtual void CollectPoints(std::vector<Vector3>& points) const = 0;

private:
    void Build(MeshData& mesh, const Viewpoint& viewpoint) final;
    std::span<const Vector3> GetPoints() const;

    float mStartWidth = 1;
    float mEndWidth = 1;
    Color mStartColor = Color::White();
    Color mEndColor = Color::White();

    mutable std::vector<Vector3> mPoints;  ///< Kept for its memory.
};

}  // namespace ferro
