#include "platform/engine/text/ShelfPacker.h"

namespace ferro {
namespace {

/// Shelves come in steps of this height, so that the glyphs of one font size share a few of them.
constexpr int kHeightStep = 4;

}  // namespace

std::optional<ShelfPacker::Place> ShelfPacker::Add(int width, int height) {
    if (width > mSide) return std::nullopt;
    Shelf* best = nullptr;
    for (Shelf& shelf : mShelves) {
        const bool fits = shelf.height >= height && shelf.used + width <= mSide;
        if (fits && (!best || shelf.height < best->height)) best = &shelf;
    }
    const int newY = mShelves.empty() ? 0 : mShelves.back().y + mShelves.back().height;
    const int newHeight = (height + kHeightStep - 1) / kHeightStep * kHeightStep;
    const bool wasteful = !best || best->height > newHeight * 3 / 2;
    if (wasteful && newY + newHeight <= mSide) best = &mShelves.emplace_back(Shelf{newY, newHeight, 0});
    if (!best) return std::nullopt;
    best->used += width;
    return Place{best->used - width, best->y};
}

}  // namespace ferro
