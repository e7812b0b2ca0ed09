/*
 * Turns a sprite's rectangle, texture coordinates and colour into quads appended to the shared
 * geometry. Plain, mirrored and sliced pictures go out as axis-aligned quads, and the sliced and
 * tiled ones pass through Cover, which cuts an area into tiles along either axis. Partial fills go
 * through AddShape instead, which takes corners as shares of the rectangle and so places vertices
 * and texture coordinates alike. The painter keeps no state between calls: its methods are const
 * and write through the geometry reference.
 */
#include "ui/toolkit/SpritePainter.h"

#include <span>

#include "platform/engine/base/Numbers.h"

namespace ferro {
namespace {

using FillDirection = UIBasicSprite::FillDirection;

constexpr float kLeastFill = 0.001f;
/// Beyond this many along one axis the tiles grow, so that no size can exhaust the memory.
constexpr int kMostTiles = 512;

/// A quarter turn about `pivot`, from the direction of `from` to that of `to`, in shares of the rectangle.
struct Quadrant {
    Vector2 pivot, from, to;
};

// Each table lists its quadrants clockwise, every `from` being the `to` of the one before, so that
// a fill can run through them without a gap.
constexpr Quadrant kQuarterTurn[] = {{{0, 0}, {0, 1}, {1, 0}}};
constexpr Quadrant kHalfTurn[] = {{{0.5f, 0}, {0, 0}, {0.5f, 1}}, {{0.5f, 0}, {0.5f, 1}, {1, 0}}};
constexpr Quadrant kFullTurn[] = {{{0.5f, 0.5f}, {0.5f, 1}, {1, 0.5f}},
                                  {{0.5f, 0.5f}, {1, 0.5f}, {0.5f, 0}},
                                  {{0.5f, 0.5f}, {0.5f, 0}, {0, 0.5f}},
                                  {{0.5f, 0.5f}, {0, 0.5f}, {0.5f, 1}}};

std::span<const Quadrant> QuadrantsOf(FillDirection direction) {
    if (direction == FillDirection::Radial90) return kQuarterTurn;
    if (direction == FillDirection::Radial180) return kHalfTurn;
    return kFullTurn;
}

/// The part of a quadrant that a ray has passed after `share` of its turn.
std::array<Vector2, 4> Sweep(const Quadrant& quadrant, float share) {
    const auto [pivot, from, to] = quadrant;
    // The corner opposite the pivot: for pivot (0, 0), from (0, 1) and to (1, 0) it is (1, 1).
    const Vector2 corner = from + to - pivot;
    const auto slope = [](float turned) { return std::tan(glm::radians(90 * turned)); };
    // Past half the turn the ray has left the first outer edge and moves along the second. At a
    // share of 0.75 the slope is tan 22.5°, about 0.41, so the last point lies 41% of the way from
    // `to` back to the corner. At 1 it is `to` itself.
    if (share > 0.5f) return {pivot, from, corner, Lerp(to, corner, slope(1 - share))};
    const Vector2 reached = Lerp(from, corner, slope(share));
    // Up to the half the part is a triangle. The reached point is given twice because AddShape
    // takes four corners.
    return {pivot, from, reached, reached};
}

/// One axis of an area, cut into tiles of which the last may be partial.
class Tiling {
public:
    struct Tile {
        float from, to, uvTo;
    };

    Tiling(float from, float to, float uvFrom, float uvTo, std::optional<float> tileLength)
        : mFrom(from), mTo(to), mUvFrom(uvFrom), mUvTo(uvTo) {
        constexpr float kSliver = 0.001f;
        const float length = to - from;
        // An absent length compares as less than 0, so it gives one step over the whole axis, as
        // does a length of 0.
        mStep = tileLength > 0 ? std::max(*tileLength, length / kMostTiles) : length;
        // A length of 100 with tiles of 30 gives 3.33, so 4 tiles. The sliver keeps a rounding
        // remainder from adding a tile too thin to see: 3.0005 still gives 3. An empty axis has no
        // tiles, and the division by a zero step is then not reached.
        mCount = length > 0 ? std::clamp(CeilToInt(length / mStep - kSliver), 1, kMostTiles) : 0;
    }

    int GetCount() const { return mCount; }

    Tile operator[](int index) const {
        const float from = mFrom + index * mStep;
        // The last tile ends exactly at the area's edge. In the example above it runs from 90 to
        // 100 and shows a third of the texture span.
        const float to = index + 1 == mCount ? mTo : mFrom + (index + 1) * mStep;
        return {from, to, Lerp(mUvFrom, mUvTo, (to - from) / mStep)};
    }

private:
    float mFrom, mTo, mUvFrom, mUvTo;
    float mStep;
    int mCount;
};

/// The four lines that cut one axis into slices. Borders that do not fit shrink alike.
std::array<float, 4> SliceLines(float from, float to, float firstBorder, float lastBorder) {
    const float borders = firstBorder + lastBorder;
    // With borders of 20 and 40 on a length of 30 the scale is 0.5, and the lines fall at 0, 10,
    // 10 and 30. The middle slice is then empty and yields no quads. The test also avoids dividing
    // by zero without borders.
    const float scale = borders > 0 ? Clamp01((to - from) / borders) : 0;
    return {from, from + firstBorder * scale, to - lastBorder * scale, to};
}

}  // namespace

void SpritePainter::Mirrored() const {
    const float middle = (edges.x + edges.z) * 0.5f;
    geometry.AddQuad({edges.x, edges.y, middle, edges.w}, outerUv, color);
    // Left and right texture edges change places, so both halves meet at the same texture column.
    geometry.AddQuad({middle, edges.y, edges.z, edges.w}, {outerUv.z, outerUv.y, outerUv.x, outerUv.w}, color);
}

void SpritePainter::Sliced(const Parts& parts) const {
    // Positions and texture coordinates share their indices: slice i lies between entries i and i
    // + 1 of both arrays.
    const std::array xs = SliceLines(edges.x, edges.z, border.x, border.z);
    const std::array ys = SliceLines(edges.y, edges.w, border.y, border.w);
    const std::array us = {outerUv.x, innerUv.x, innerUv.z, outerUv.z};
    const std::array vs = {outerUv.y, innerUv.y, innerUv.w, outerUv.w};
    constexpr int kMiddle = 1;

    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            const AdvancedType side = column == 0 ? parts.left : parts.right;
            const AdvancedType end = row == 0 ? parts.bottom : parts.top;
            // This holds for the corners; the next two lines replace it for the middle row and
            // column. A corner is skipped if either its end or its side is invisible.
            AdvancedType type = end == AdvancedType::Invisible ? end : side;
            if (row == kMiddle) type = side;
            if (column == kMiddle) type = row == kMiddle ? parts.center : end;
            if (type == AdvancedType::Invisible) continue;

            const bool tiled = type == AdvancedType::Tiled;
            // Tiles repeat only along an axis on which the slice stretches: a tiled left side
            // repeats upwards, the centre both ways, and a corner not at all.
            Cover({xs[column], ys[row], xs[column + 1], ys[row + 1]},
                  {us[column], vs[row], us[column + 1], vs[row + 1]}, tiled && column == kMiddle,
                  tiled && row == kMiddle);
        }
    }
}

void SpritePainter::Filled(FillDirection direction, float amount, bool invert) const {
    if (amount < kLeastFill) return;
    if (amount >= 1) return Simple();

    // Inverting moves the share to the other end: 0.3 then covers 0.7 to 1.
    const float from = invert ? 1 - amount : 0;
    const float to = invert ? 1 : amount;
    if (direction == FillDirection::Horizontal) return AddShape({{{from, 0}, {from, 1}, {to, 1}, {to, 0}}});
    if (direction == FillDirection::Vertical) return AddShape({{{0, from}, {0, to}, {1, to}, {1, from}}});

    const std::span<const Quadrant> quadrants = QuadrantsOf(direction);
    // For Radial360 an amount of 0.6 makes 2.4 quarters: two full quadrants, then 0.4 of a third.
    const float quarters = amount * quadrants.size();
    for (size_t i = 0; i < quarters; ++i) {
        // A copy, since an inverted fill swaps its ends. Taking the quadrants from the last one as
        // well makes the whole sweep run backwards.
        Quadrant quadrant = quadrants[invert ? quadrants.size() - 1 - i : i];
        if (invert) std::swap(quadrant.from, quadrant.to);
        AddShape(Sweep(quadrant, Clamp01(quarters - i)));
    }
}

void SpritePainter::Cover(Vector4 area, Vector4 uv, bool tileAcross, bool tileUp) const {
    const Tiling columns(area.x, area.z, uv.x, uv.z, tileAcross ? std::optional(tileSize.x) : std::nullopt);
    const Tiling rows(area.y, area.w, uv.y, uv.w, tileUp ? std::optional(tileSize.y) : std::nullopt);
    // Counts the vertices already there, because several slices are appended to the same geometry.
    geometry.Reserve(geometry.verts.size() + 4 * columns.GetCount() * rows.GetCount());
    for (int y = 0; y < rows.GetCount(); ++y) {
        const Tiling::Tile row = rows[y];
        for (int x = 0; x < columns.GetCount(); ++x) {
            const Tiling::Tile column = columns[x];
            geometry.AddQuad({column.from, row.from, column.to, row.to}, {uv.x, uv.y, column.uvTo, row.uvTo}, color);
        }
    }
}

void SpritePainter::AddShape(const std::array<Vector2, 4>& corners) const {
    for (const Vector2& corner : corners) {
        geometry.verts.Add(Lerp(edges.x, edges.z, corner.x), Lerp(edges.y, edges.w, corner.y));
        geometry.uvs.Add(Lerp(outerUv.x, outerUv.z, corner.x), Lerp(outerUv.y, outerUv.w, corner.y));
        geometry.cols.Add(color);
    }
}

}  // namespace ferro
