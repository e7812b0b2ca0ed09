#pragma once

#include "platform/engine/base/Bytes.h"
#include "platform/engine/base/Json.h"

namespace ferro {

/// One byte for each cell of a map, column by column.
class CellGrid {
public:
    /// Far beyond any real map; it keeps a damaged size from claiming all memory.
    static constexpr int64_t kMostCells = int64_t{1} << 24;

    static constexpr bool IsPossibleSize(int64_t width, int64_t height) {
        return width >= 0 && height >= 0 && width <= kMostCells && height <= kMostCells && width * height <= kMostCells;
    }

    /// All cells are 0. Throws DataError for a size that is not possible.
    CellGrid(int width, int height) : mWidth(width), mHeight(height) {
        if (!IsPossibleSize(width, height)) throw DataError("the map's size is out of range");
        mCells.resize(static_cast<size_t>(width) * height);
    }

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    bool Contains(int x, int y) const { return x >= 0 && x < mWidth && y >= 0 && y < mHeight; }

    /// These three take a cell inside the grid.
    int IndexOf(int x, int y) const { return x * mHeight + y; }
    uint8_t At(int x, int y) const { return mCells[IndexOf(x, y)]; }
    uint8_t& At(int x, int y) { return mCells[IndexOf(x, y)]; }

    std::span<uint8_t> GetCells() { return mCells; }
    ByteView GetCells() const { return mCells; }

private:
    int mWidth;
    int mHeight;
    Bytes mCells;
};

}  // namespace ferro
