#pragma once

#include <unordered_map>
#include <utility>

#include "platform/engine/text/FontFace.h"
#include "platform/engine/text/ShelfPacker.h"

namespace ferro {

/// A square of one byte a pixel, the bottom row first, that holds glyph pictures under keys of its user's choice.
/// When it is full it doubles; at its largest size it drops the glyphs that were not used in this frame.
class GlyphAtlas {
public:
    /// Empty pixels around each glyph, so that filtering and outlines do not pick up its neighbours.
    static constexpr int kMargin = 2;

    struct Entry {
        GlyphImage image;
        int x = 0, y = 0;  ///< Of the picture's bottom left corner.
        int lastUsedFrame = 0;
    };

    /// What has happened since TakeChanges was last called.
    struct Changes {
        bool moved = false;            ///< The size or the places: texture coordinates handed out before are wrong.
        int firstRow = 0, endRow = 0;  ///< The rows that were written.
    };

    GlyphAtlas(int initialSide, int maxSide);

    int GetSide() const { return mPacker.GetSide(); }
    ByteView GetPixels() const { return mPixels; }

    /// Counts as a use. The entry lasts until the next Add.
    const Entry* Find(uint64_t key);
    /// False when this frame's glyphs alone leave no room.
    bool Add(uint64_t key, GlyphImage image);
    Changes TakeChanges() { return std::exchange(mChanges, {}); }

private:
    bool Place(Entry& entry);
    bool MakeRoom();
    void Draw(const Entry& entry);
    void Clear();

    ShelfPacker mPacker;
    int mMaxSide;
    Bytes mPixels;
    std::unordered_map<uint64_t, Entry> mEntries;
    Changes mChanges;
};

}  // namespace ferro
