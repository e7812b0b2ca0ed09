#pragma once

#include "art/Field.h"
#include "platform/engine/render/Image.h"

namespace ferro {

/// A picture that is painted layer by layer. Its places count from the top left corner.
class Canvas {
public:
    /// Clear, with the recipe's size and named shapes.
    explicit Canvas(const Json& recipe);
    /// The recipe's layers on such a canvas.
    static Image Draw(const Json& recipe);

    void Paint(const Json& layers);
    /// Its top left corner goes to that pixel.
    void Stamp(const Image& picture, int left, int top);
    /// In pixels.
    Image Cut(int left, int top, int width, int height) const;

    const Image& GetImage() const { return mImage; }
    ShapeReader& GetShapes() { return mShapes; }

private:
    struct Brush;

    Color32* Row(int y) { return &mImage.pixels[static_cast<size_t>(mImage.height - 1 - y) * mImage.width]; }
    void Fill(const Field& shape, const Json& layer);
    void FillCell(const Field& shape, int column, int row, const Brush& brush);
    void Scatter(const Field& shape, const Json& layer);

    float mScale;  ///< Pixels a unit.
    Image mImage;
    int mCellSide;  ///< Pixels between two points of a field.
    ShapeReader mShapes;
    int mScatterCount = 0;
};

}  // namespace ferro
