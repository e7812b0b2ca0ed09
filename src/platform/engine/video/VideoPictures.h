#pragma once

#include <memory>
#include <string>

#include "platform/engine/base/Bytes.h"

struct AVFrame;
struct SwsContext;

namespace ferro {

class TrackDecoder;

/// The pictures of an MP4 file in the order of showing. One thread at a time may use it.
class VideoPictures {
public:
    /// Throws when the file cannot be read or holds no picture.
    explicit VideoPictures(const std::string& path);
    ~VideoPictures();

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int64_t GetFrameCount() const;
    double GetFrameRate() const;

    /// Moves on to the picture that is shown at `time`, in seconds from the first. True when that is a new one.
    bool AdvanceTo(double time);
    /// Whether the last picture has had its time by then.
    bool IsOverAt(double time) const { return !mNext && time >= mNextTime; }
    /// RGBA, the bottom row first.
    ByteView GetPixels() const;
    void Rewind();

private:
    void DecodeNext();
    void Convert(const AVFrame& frame);

    std::unique_ptr<TrackDecoder> mTrack;
    SwsContext* mScaler = nullptr;
    const AVFrame* mNext = nullptr;
    double mNextTime = 0;  ///< When mNext is due; without one, when the video ends.
    int mWidth = 0, mHeight = 0;
    Bytes mPixels;
};

}  // namespace ferro
