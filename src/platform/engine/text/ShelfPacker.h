#pragma once

#include <optional>
#include <vector>

namespace ferro {

/// Finds places for small pictures in a square, in rows of similar height.
class ShelfPacker {
public:
    struct Place {
        int x = 0, y = 0;
    };

    explicit ShelfPacker(int side) : mSide(side) {}

    int GetSide() const { return mSide; }
    /// The places given out stay as they are.
    void Grow(int side) { mSide = side; }
    /// None when there is no room.
    std::optional<Place> Add(int width, int height);

private:
    struct Shelf {
        int y, height, used;
    };

    int mSide;
    std::vector<Shelf> mShelves;
};

}  // namespace ferro
