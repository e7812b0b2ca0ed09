/*
 * Packs pictures into one texture by keeping a list of maximal free rectangles. Insert takes the
 * lowest, then leftmost place, cuts the free rectangles that the new one meets, and prunes those
 * that lie inside others. PackTextures repeats the whole arrangement for growing sizes and copies
 * pixels only once the size is settled. Places keep the order of the pictures, so a region belongs
 * to the picture with the same index.
 */
#include "ui/atlas/RectanglePacker.h"

namespace ferro {
namespace {

int Right(PixelRect rect) {
    return rect.x + rect.width;
}

int Top(PixelRect rect) {
    return rect.y + rect.height;
}

bool IsContainedIn(PixelRect a, PixelRect b) {
    return a.x >= b.x && a.y >= b.y && Right(a) <= Right(b) && Top(a) <= Top(b);
}

/// Stops at the first picture that does not fit.
std::vector<PixelRect> Arrange(std::span<const Ref<Texture2D>> textures, int width, int height, int padding) {
    RectanglePacker packer(width, height);
    std::vector<PixelRect> places;
    for (const Ref<Texture2D>& texture : textures) {
        // The padding is reserved on both sides, but the stored place is the bare picture: 30 by
        // 20 with a padding of 1 takes 32 by 22, and from the corner 0, 0 the picture starts at 1,
        // 1.
        const auto place = packer.Insert(texture->GetWidth() + 2 * padding, texture->GetHeight() + 2 * padding);
        if (!place) break;
        places.push_back({place->x + padding, place->y + padding, texture->GetWidth(), texture->GetHeight()});
    }
    return places;
}

}  // namespace

RectanglePacker::Atlas RectanglePacker::PackTextures(std::span<const Ref<Texture2D>> textures, int width, int height,
                                                     int padding, int maxSize) {
    if (width > maxSize && height > maxSize) return {};

    std::vector<PixelRect> places;
    while (true) {
        places = Arrange(textures, width, height, padding);
        // A reference, so doubling it changes `width` or `height` itself. Equal sides grow in
        // width first: 64 by 64, 128 by 64, 128 by 128.
        int& shorter = width <= height ? width : height;
        if (places.size() == textures.size() || shorter * 2 > maxSize || std::max(width, height) > maxSize) break;
        shorter *= 2;
    }

    // A new texture is clear all over, which leaves nothing to do for the frames.
    Atlas atlas{MakeAsset<Texture2D>(width, height), {}};
    const float across = 1.f / width, up = 1.f / height;
    for (size_t i = 0; const PixelRect& place : places) {
        atlas.texture->CopyFrom(*textures[i++], {0, 0, place.width, place.height}, place.x, place.y);
        atlas.regions.push_back({place.x * across, place.y * up, place.width * across, place.height * up});
    }
    atlas.texture->MakeUnreadable();
    return atlas;
}

std::optional<PixelRect> RectanglePacker::Insert(int width, int height) {
    const std::optional<PixelRect> node = FindPositionForNewNodeBottomLeft(width, height);
    if (!node) return std::nullopt;

    std::vector<PixelRect> pieces;
    // The pieces are gathered apart, because adding to freeRectangles while erase_if walks it
    // would invalidate the walk.
    std::erase_if(freeRectangles, [&](PixelRect free) { return SplitFreeNode(free, *node, pieces); });
    freeRectangles.insert(freeRectangles.end(), pieces.begin(), pieces.end());
    PruneFreeList();
    return node;
}

std::optional<PixelRect> RectanglePacker::FindPositionForNewNodeBottomLeft(int width, int height) const {
    std::optional<PixelRect> best;
    for (const PixelRect& free : freeRectangles) {
        if (free.width < width || free.height < height) continue;
        if (!best || std::tie(free.y, free.x) < std::tie(best->y, best->x)) best = {free.x, free.y, width, height};
    }
    return best;
}

bool RectanglePacker::SplitFreeNode(PixelRect free, PixelRect used, std::vector<PixelRect>& pieces) {
    // Rectangles that merely share an edge do not meet.
    if (used.x >= Right(free) || Right(used) <= free.x || used.y >= Top(free) || Top(used) <= free.y) return false;
    // Each piece spans the full width or height of `free`, hence the overlaps. With 4 by 3 used at
    // the corner of a free 10 by 10, what remains is 10 by 7 above and 6 by 10 to the right; the
    // two empty pieces are dropped.
    const PixelRect around[] = {
        {free.x, free.y, free.width, used.y - free.y},
        {free.x, Top(used), free.width, Top(free) - Top(used)},
        {free.x, free.y, used.x - free.x, free.height},
        {Right(used), free.y, Right(free) - Right(used), free.height},
    };
    for (const PixelRect& piece : around) {
        if (piece.width > 0 && piece.height > 0) pieces.push_back(piece);
    }
    return true;
}

void RectanglePacker::PruneFreeList() {
    std::vector<PixelRect> kept;
    for (const PixelRect& rect : freeRectangles) {
        // Of two equal rectangles the first is kept, since the second counts as contained in it.
        if (std::ranges::any_of(kept, [&](PixelRect other) { return IsContainedIn(rect, other); })) continue;
        std::erase_if(kept, [&](PixelRect other) { return IsContainedIn(other, rect); });
        kept.push_back(rect);
    }
    freeRectangles = std::move(kept);
}

}  // namespace ferro
