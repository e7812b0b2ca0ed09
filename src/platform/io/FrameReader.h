#pragma once

#include <functional>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// Cuts a byte stream into the messages that stand behind 32-bit little-endian lengths.
class FrameReader {
public:
    static constexpr size_t kHeaderSize = sizeof(uint32_t);

    /// A longer message is skipped as it passes, without being kept.
    explicit FrameReader(size_t maxMessageSize) : mMaxMessageSize(maxMessageSize) {}

    /// Calls `onMessage` for each message that `bytes` completes.
    void Feed(ByteView bytes, const std::function<void(ByteView)>& onMessage);

private:
    /// The next `count` bytes of the stream, or false when `bytes` ran out first.
    bool Take(ByteView& bytes, size_t count, ByteView& result);

    enum class Stage { Header, Body, Skipping };

    size_t mMaxMessageSize;
    Stage mStage = Stage::Header;
    size_t mLength = 0;
    Bytes mPartial;
};

}  // namespace ferro
