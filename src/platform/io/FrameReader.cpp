/*
 * Runs a small state machine over whatever bytes arrive, so a header or body may be split anywhere
 * between calls; `mPartial` carries the unfinished piece over.
 */
#include "platform/io/FrameReader.h"

#include <algorithm>

namespace ferro {

void FrameReader::Feed(ByteView bytes, const std::function<void(ByteView)>& onMessage) {
    ByteView taken;
    while (true) {
        if (mStage == Stage::Header) {
            if (!Take(bytes, kHeaderSize, taken)) return;
            // The bytes 2C 01 00 00 give 300. The cast keeps the top byte from overflowing a
            // signed int.
            mLength = taken[0] | taken[1] << 8 | taken[2] << 16 | static_cast<uint32_t>(taken[3]) << 24;
            mStage = mLength > mMaxMessageSize ? Stage::Skipping : Stage::Body;
        } else if (mStage == Stage::Body) {
            if (!Take(bytes, mLength, taken)) return;
            mStage = Stage::Header;
            onMessage(taken);
        } else {
            const size_t skipped = std::min(mLength, bytes.size());
            bytes = bytes.subspan(skipped);
            mLength -= skipped;
            if (mLength > 0) return;
            mStage = Stage::Header;
        }
        mPartial.clear();
    }
}

bool FrameReader::Take(ByteView& bytes, size_t count, ByteView& result) {
    result = bytes.first(std::min(count - mPartial.size(), bytes.size()));
    bytes = bytes.subspan(result.size());
    // A piece that lies whole in `bytes` is passed on without copying; so is an empty body.
    if (result.size() == count) return true;
    mPartial.insert(mPartial.end(), result.begin(), result.end());
    result = mPartial;
    return result.size() == count;
}

}  // namespace ferro
