/*
 * Turns a recipe into a picture by painting its layers one over another. Paint reads the shape of
 * a layer as a field of distances; then Fill colours it cell by cell, or Scatter strews small
 * pictures over it, which are recipes drawn on canvases of their own. Shapes are measured in units
 * and the image in pixels, with the scale between them. Rows count from the top but are stored
 * from the bottom, so Row, Stamp and Cut turn them over.
 */
#include "art/Canvas.h"

#include <algorithm>

#include "platform/engine/base/Numbers.h"

namespace ferro {
namespace {

// Distances change evenly, so a large picture needs them only for every few pixels.
constexpr int kLargeSide = 512;
constexpr int kLargeCellSide = 4;

Image ClearImage(Vector2 size) {
    const int width = RoundToInt(size.x), height = RoundToInt(size.y);
    // Checked before the pixels are allocated, so a size that cannot be used ends in an error
    // about the recipe.
    if (!Image::IsValidSize(width, height)) throw DataError("a picture has no usable size");
    return {width, height, std::vector(static_cast<size_t>(width) * height, Color32{0, 0, 0, 0})};
}

/// Lays `paint` over the pixel. A pixel that stays clear takes its colour too, so that filtering shows no dark fringe.
void Cover(Color32& pixel, Color32 paint, float coverage) {
    // Half covering an opaque pixel with opaque paint gives above = below = 127.5, so the share is
    // 0.5 and the alpha stays 255.
    const float above = coverage * paint.a, below = (1 - above / 255) * pixel.a;
    // Nothing is left below if the pixel was clear or the paint hides it fully. The share of 1
    // then also avoids dividing 0 by 0.
    const float share = below > 0 ? above / (above + below) : 1;
    const auto blend = [share](float from, float to) {
        return static_cast<uint8_t>(from + (to - from) * share + 0.5f);
    };
    pixel = {blend(pixel.r, paint.r), blend(pixel.g, paint.g), blend(pixel.b, paint.b),
             static_cast<uint8_t>(above + below + 0.5f)};
}

/// The colour of each row of pixels.
std::vector<Color32> Gradient(const Json& fill, float top, float bottom, int rows) {
    std::vector<Color> stops;
    for (const Json& stop : fill.IsArray() ? fill.AsArray() : Json::Array{fill}) stops.push_back(AsColor(stop));
    // Has to come before the subtraction below, which would wrap round for an empty list.
    if (stops.empty()) throw DataError("a fill has no colour");
    const auto spans = static_cast<float>(stops.size() - 1);
    // At the very end of the gradient the place equals spans, and this copy gives the last colour
    // a neighbour to blend with.
    stops.push_back(stops.back());

    std::vector<Color32> colors;
    for (int y = 0; y < rows; ++y) {
        // With three colours spans is 2, so a row three quarters of the way down has place 1.5,
        // halfway between the second and the third.
        const float place = InverseLerp(top, bottom, static_cast<float>(y)) * spans;
        const auto stop = static_cast<size_t>(place);
        colors.push_back(Color32::From(Lerp(stops[stop], stops[stop + 1], place - static_cast<float>(stop))));
    }
    return colors;
}

}  // namespace

// What FillCell needs to know of a layer, worked out once in Fill. The colours are indexed by the
// pixel row, counted from the top.
struct Canvas::Brush {
    std::vector<Color32> rowColors;
    float edge;  ///< How wide, in units, the paint fades out.
};

// The members are set in the order of their declaration, and each uses earlier ones. A recipe of
// 300 by 100 units at scale 2 gives 600 by 200 pixels, which is over 512, so cells are 4 pixels
// wide and the field has a point every 4 / 2 = 2 units.
Canvas::Canvas(const Json& recipe)
    : mScale(recipe["scale"].AsFloat(1)),
      mImage(ClearImage(AsVector2(recipe["size"]) * mScale)),
      mCellSide(std::max(mImage.width, mImage.height) > kLargeSide ? kLargeCellSide : 1),
      mShapes(AsVector2(recipe["size"]), static_cast<float>(mCellSide) / mScale, recipe["shapes"]) {}

Image Canvas::Draw(const Json& recipe) {
    Canvas canvas(recipe);
    canvas.Paint(recipe["layers"]);
    return std::move(canvas.mImage);
}

void Canvas::Paint(const Json& layers) {
    for (const Json& layer : layers.AsArray()) {
        const Field shape = mShapes.Read(layer);
        if (!layer["outline"].IsNull()) {
            Field wider = shape;
            const float width = layer["outlineWidth"].AsFloat(2 / mScale);
            // Taking the width off moves the edge outwards: with width 2, a point 1.5 outside
            // becomes -0.5, inside. The layer itself then covers all but the rim.
            for (float& distance : wider.distances) distance -= width;
            Fill(wider, Json::Members{{"fill", layer["outline"]}});
        }
        layer["scatter"].IsNull() ? Fill(shape, layer) : Scatter(shape, layer);
    }
}

void Canvas::Fill(const Field& shape, const Json& layer) {
    const auto [top, bottom] = shape.GetVerticalExtent();
    // The gradient runs over the height of the shape, not of the picture. The edge is at least a
    // pixel wide, which smooths it and keeps FillCell from dividing by 0.
    const Brush brush{Gradient(layer["fill"], top * mScale, bottom * mScale, mImage.height),
                      std::max(layer["soft"].AsFloat(0), 1 / mScale)};
    // Only the top left point of a cell is tested. Paint ends half an edge outside the shape, and
    // two steps are more than the cell's diagonal of 1.41, so no painted cell is skipped while
    // distances change by at most a unit for each unit.
    const float reach = brush.edge / 2 + 2 * shape.step;
    for (int row = 0; row + 1 < shape.rows; ++row) {
        for (int column = 0; column + 1 < shape.columns; ++column) {
            if (shape.AtPoint(column, row) < reach) FillCell(shape, column, row, brush);
        }
    }
}

void Canvas::FillCell(const Field& shape, int column, int row, const Brush& brush) {
    const int left = column * mCellSide, top = row * mCellSide;
    const int right = std::min(left + mCellSide, mImage.width), bottom = std::min(top + mCellSide, mImage.height);
    const auto shareOf = [this](int pixel) {
        // Measures at the middle of the pixel: 0.125, 0.375, 0.625 and 0.875 in a cell of 4, or
        // 0.5 in a cell of 1.
        return (static_cast<float>(pixel) + 0.5f) / static_cast<float>(mCellSide);
    };
    for (int y = top; y < bottom; ++y) {
        const float first = Lerp(shape.AtPoint(column, row), shape.AtPoint(column, row + 1), shareOf(y - top));
        const float last = Lerp(shape.AtPoint(column + 1, row), shape.AtPoint(column + 1, row + 1), shareOf(y - top));
        const Color32 color = brush.rowColors[y];
        Color32* const pixels = Row(y);
        for (int x = left; x < right; ++x) {
            // The paint is half there on the edge itself, full half an edge inside and gone half
            // an edge outside. With edge 2, a distance of -0.5 gives 0.75, which the curve below
            // turns into 0.84.
            const float inside = Clamp01(0.5f - Lerp(first, last, shareOf(x - left)) / brush.edge);
            Cover(pixels[x], color, inside * inside * (3 - 2 * inside));
        }
    }
}

void Canvas::Scatter(const Field& shape, const Json& layer) {
    std::vector<Image> stamps;
    for (const Json& stamp : layer["scatter"].AsArray()) stamps.push_back(Draw(stamp));
    if (stamps.empty()) return;
    // A spacing below a pixel would make the loops crawl, and 0 would never let them end.
    const Vector2 spacing = glm::max(AsVector2(layer["spacing"]) * mScale, 1.f);
    const float chance = layer["chance"].AsFloat(1), jitter = layer["jitter"].AsFloat(1);
    // Each scattered layer gets four seeds of its own, one for each purpose below: 4 to 7 for the
    // first, 8 to 11 for the second.
    const int seed = 4 * ++mScatterCount;

    for (int row = 0; static_cast<float>(row) * spacing.y < static_cast<float>(mImage.height); ++row) {
        for (int column = 0; static_cast<float>(column) * spacing.x < static_cast<float>(mImage.width); ++column) {
            const auto draw = [&](int purpose) { return Chance(column, row, seed + purpose); };
            // Odd rows are moved by half a slot, like bricks, so that the grid shows less.
            const Vector2 slot(static_cast<float>(column) + (row % 2 == 0 ? 0 : 0.5f), row);
            const Vector2 pixel = (slot + jitter * Vector2(draw(0) - 0.5f, draw(1) - 0.5f)) * spacing;
            // Only the middle of the stamp is tested, so a stamp may hang over the edge of the
            // shape.
            if (draw(2) >= chance || !shape.Contains(pixel / mScale)) continue;
            const Image& stamp = stamps[static_cast<size_t>(draw(3) * static_cast<float>(stamps.size()))];
            Stamp(stamp, RoundToInt(pixel.x) - stamp.width / 2, RoundToInt(pixel.y) - stamp.height / 2);
        }
    }
}

void Canvas::Stamp(const Image& picture, int left, int top) {
    // The limits drop whatever lies outside the canvas, so left and top may be negative.
    for (int y = std::max(top, 0); y < std::min(top + picture.height, mImage.height); ++y) {
        Color32* const pixels = Row(y);
        for (int x = std::max(left, 0); x < std::min(left + picture.width, mImage.width); ++x) {
            Cover(pixels[x], picture.At(x - left, picture.height - 1 - (y - top)), 1);
        }
    }
}

Image Canvas::Cut(int left, int top, int width, int height) const {
    Image part{width, height};
    // Goes through the stored rows, so the part is stored bottom first as well. From a picture 100
    // high, top 10 and height 20 take rows 70 to 89. The rectangle has to lie within the picture.
    for (int row = mImage.height - top - height; row < mImage.height - top; ++row) {
        const auto first = mImage.pixels.begin() + static_cast<ptrdiff_t>(row) * mImage.width + left;
        part.pixels.insert(part.pixels.end(), first, first + width);
    }
    return part;
}

}  // namespace ferro
