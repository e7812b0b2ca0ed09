#pragma once

#include <memory>
#include <string>

#include "platform/engine/video/Codecs.h"

namespace ferro {

/// Decodes one track of an MP4 file. For the sources of this folder only.
class TrackDecoder {
public:
    /// None when the file has no track of that type. Throws DataError for a file that cannot be read or decoded.
    static std::unique_ptr<TrackDecoder> Open(const std::string& path, AVMediaType type);

    TrackDecoder() = default;
    TrackDecoder(const TrackDecoder&) = delete;
    ~TrackDecoder();

    const AVStream& GetTrack() const { return *mFile->streams[mTrack]; }
    /// None at the end. The frame lasts until the next call. Damaged packets are skipped.
    const AVFrame* NextFrame();
    /// Makes the frame last handed out last until this is called again.
    void KeepFrame() { std::swap(mFrame, mKept); }
    const AVFrame& GetKeptFrame() const { return *mKept; }
    void Rewind();

private:
    void OpenFile(const std::string& path);
    void OpenDecoder(const AVCodec* codec);
    /// False when the decoder has been told of the end before.
    bool SendPacket();
    void Check(int result) const;

    const Codecs& mCodecs = Codecs::Get();
    AVFormatContext* mFile = nullptr;
    AVCodecContext* mDecoder = nullptr;
    AVPacket* mPacket = mCodecs.av_packet_alloc();
    AVFrame* mFrame = mCodecs.av_frame_alloc();
    AVFrame* mKept = mCodecs.av_frame_alloc();
    int mTrack = -1;
    bool mDraining = false;
};

}  // namespace ferro
