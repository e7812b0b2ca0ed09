/*
 * Keeps glyph pictures packed in one square pixel buffer and notes which rows a texture must take
 * over. Add asks Place for a spot and, while there is none, calls MakeRoom, which enlarges the
 * square or evicts entries. The entries keep their own pictures, so the buffer can be cleared and
 * drawn again at any time.
 */
#include "platform/engine/text/GlyphAtlas.h"

#include <algorithm>

#include "platform/engine/base/Time.h"

namespace ferro {

GlyphAtlas::GlyphAtlas(int initialSide, int maxSide)
    : mPacker(initialSide), mMaxSide(maxSide), mPixels(static_cast<size_t>(initialSide) * initialSide) {}

const GlyphAtlas::Entry* GlyphAtlas::Find(uint64_t key) {
    const auto found = mEntries.find(key);
    if (found == mEntries.end()) return nullptr;
    found->second.lastUsedFrame = Time::GetFrameCount();
    return &found->second;
}

bool GlyphAtlas::Add(uint64_t key, GlyphImage image) {
    Entry entry{.image = std::move(image), .lastUsedFrame = Time::GetFrameCount()};
    while (!Place(entry)) {
        if (!MakeRoom()) return false;
    }
    mEntries.insert_or_assign(key, std::move(entry));
    return true;
}

bool GlyphAtlas::Place(Entry& entry) {
    // A blank glyph, such as a space, takes no room but is still stored with its advance.
    if (entry.image.pixels.empty()) return true;
    const auto place = mPacker.Add(entry.image.width + 2 * kMargin, entry.image.height + 2 * kMargin);
    if (!place) return false;
    entry.x = place->x + kMargin;
    entry.y = place->y + kMargin;
    Draw(entry);
    return true;
}

bool GlyphAtlas::MakeRoom() {
    if (GetSide() < mMaxSide) {
        mPacker.Grow(GetSide() * 2);
        Clear();
        // Grow leaves the places valid, but a wider side shifts where each row begins in the
        // buffer, so the pictures are drawn anew.
        for (const auto& [key, entry] : mEntries) Draw(entry);
        return true;
    }
    const auto isStale = [](const auto& item) { return item.second.lastUsedFrame != Time::GetFrameCount(); };
    // With nothing stale, packing again would gain nothing, and Add would loop forever if this
    // returned true.
    if (std::erase_if(mEntries, isStale) == 0) return false;
    mPacker = ShelfPacker(GetSide());
    Clear();
    for (auto item = mEntries.begin(); item != mEntries.end();) {
        item = Place(item->second) ? std::next(item) : mEntries.erase(item);
    }
    return true;
}

void GlyphAtlas::Draw(const Entry& entry) {
    const GlyphImage& image = entry.image;
    for (int row = 0; row < image.height; ++row) {
        // Turns the picture over: at height 3, atlas row 0 takes picture row 2.
        std::copy_n(image.pixels.begin() + (image.height - 1 - row) * image.width, image.width,
                    mPixels.begin() + (entry.y + row) * GetSide() + entry.x);
    }
    // An endRow of 0 means that nothing is noted yet, so firstRow's 0 must not win the minimum.
    mChanges.firstRow = mChanges.endRow == 0 ? entry.y : std::min(mChanges.firstRow, entry.y);
    mChanges.endRow = std::max(mChanges.endRow, entry.y + image.height);
}

void GlyphAtlas::Clear() {
    mPixels.assign(static_cast<size_t>(GetSide()) * GetSide(), 0);
    mChanges = {.moved = true, .firstRow = 0, .endRow = GetSide()};
}

}  // namespace ferro
