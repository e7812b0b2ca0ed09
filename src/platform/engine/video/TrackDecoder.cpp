/*
 * Reads packets from an MP4 file and decodes those of one track into frames. Open prepares the
 * file, picks the track and opens its decoder, in that order, as each step needs the one before.
 * NextFrame then pulls frames and calls SendPacket whenever the decoder wants more input.
 */
#include "platform/engine/video/TrackDecoder.h"

#include <array>

#include "platform/engine/base/Json.h"

namespace ferro {
namespace {

// Limits the area, 16,777,216 pixels, and not the sides: 8192 by 2048 passes.
constexpr int64_t kMaxPixels = 4096 * 4096;
constexpr int kPictureThreads = 2;

}  // namespace

std::unique_ptr<TrackDecoder> TrackDecoder::Open(const std::string& path, AVMediaType type) {
    auto track = std::make_unique<TrackDecoder>();
    track->OpenFile(path);
    const AVCodec* codec = nullptr;
    track->mTrack = track->mCodecs.av_find_best_stream(track->mFile, type, -1, -1, &codec, 0);
    // This code is negative too, so it must be sorted out before Check, which would throw.
    if (track->mTrack == AVERROR_STREAM_NOT_FOUND) return nullptr;
    track->Check(track->mTrack);
    track->OpenDecoder(codec);
    return track;
}

// Also runs when Open throws halfway; FFmpeg's free functions accept pointers that are still null.
TrackDecoder::~TrackDecoder() {
    mCodecs.av_frame_free(&mFrame);
    mCodecs.av_frame_free(&mKept);
    mCodecs.av_packet_free(&mPacket);
    mCodecs.avcodec_free_context(&mDecoder);
    mCodecs.avformat_close_input(&mFile);
}

void TrackDecoder::OpenFile(const std::string& path) {
    // Format and protocol are fixed, or a play list posing as a video could open other files and addresses.
    AVDictionary* options = nullptr;
    mCodecs.av_dict_set(&options, "protocol_whitelist", "file", 0);
    // The prefix keeps a name with a colon, such as "a:b.mp4", from being read as a protocol.
    const std::string address = "file:" + path;
    const int opened =
        mCodecs.avformat_open_input(&mFile, address.c_str(), mCodecs.av_find_input_format("mp4"), &options);
    // Freed before Check, which may throw.
    mCodecs.av_dict_free(&options);
    Check(opened);
    Check(mCodecs.avformat_find_stream_info(mFile, nullptr));
}

void TrackDecoder::OpenDecoder(const AVCodec* codec) {
    // The demuxer then drops the other tracks' packets instead of handing them out.
    for (unsigned i = 0; i < mFile->nb_streams; ++i) {
        if (static_cast<int>(i) != mTrack) mFile->streams[i]->discard = AVDISCARD_ALL;
    }
    mDecoder = mCodecs.avcodec_alloc_context3(codec);
    if (!mDecoder || !mPacket || !mFrame || !mKept) throw std::bad_alloc();
    Check(mCodecs.avcodec_parameters_to_context(mDecoder, GetTrack().codecpar));
    mDecoder->pkt_timebase = GetTrack().time_base;
    // The limit and the thread count must be set before avcodec_open2 to take effect.
    mDecoder->max_pixels = kMaxPixels;
    if (codec->type == AVMEDIA_TYPE_VIDEO) mDecoder->thread_count = kPictureThreads;
    Check(mCodecs.avcodec_open2(mDecoder, codec, nullptr));
}

const AVFrame* TrackDecoder::NextFrame() {
    // One packet may yield no frame or several, so the decoder is asked first and fed when it has
    // none.
    while (mCodecs.avcodec_receive_frame(mDecoder, mFrame) < 0) {
        if (!SendPacket()) return nullptr;
    }
    return mFrame;
}

bool TrackDecoder::SendPacket() {
    if (mDraining) return false;
    // A read error counts as the end. The null packet sent below makes the decoder release the
    // frames it still holds back, so this call returns true and the next one false.
    mDraining = mCodecs.av_read_frame(mFile, mPacket) < 0;
    if (mDraining || mPacket->stream_index == mTrack)
        mCodecs.avcodec_send_packet(mDecoder, mDraining ? nullptr : mPacket);
    mCodecs.av_packet_unref(mPacket);
    return true;
}

void TrackDecoder::Rewind() {
    mCodecs.av_seek_frame(mFile, mTrack, 0, AVSEEK_FLAG_BACKWARD);
    // Drops frames from before the jump and lets the decoder accept packets again after it has
    // been drained.
    mCodecs.avcodec_flush_buffers(mDecoder);
    mDraining = false;
}

void TrackDecoder::Check(int result) const {
    if (result >= 0) return;
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    mCodecs.av_strerror(result, text.data(), text.size());
    throw DataError(text.data());
}

}  // namespace ferro
