/*
 * Turns a video track into RGBA pictures, bottom row first, for a given play time. It stays one
 * frame ahead: mNext is decoded but not yet due, and mNextTime tells when it will be. AdvanceTo
 * moves due frames into the track's kept frame and converts the last of them into mPixels.
 */
#include "platform/engine/video/VideoPictures.h"

#include <algorithm>

#include "platform/engine/base/Json.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/video/TrackDecoder.h"

namespace ferro {
namespace {

constexpr int kBytesPerPixel = 4;
/// The scaler writes whole vector registers, so its last row may run over.
constexpr size_t kSpareBytes = 64;
constexpr double kAssumedFrameRate = 30;
constexpr int kFixedPointOne = 1 << 16;

}  // namespace

// Decodes the first frame at once, because its size decides the size of the output and of the
// buffer.
VideoPictures::VideoPictures(const std::string& path) : mTrack(TrackDecoder::Open(path, AVMEDIA_TYPE_VIDEO)) {
    if (mTrack) mNext = mTrack->NextFrame();
    if (!mNext) throw DataError("the file holds no picture");
    if (!Image::IsValidSize(mNext->width, mNext->height)) throw DataError("the picture is too large");
    mWidth = mNext->width;
    mHeight = mNext->height;
    mPixels.resize(static_cast<size_t>(mWidth) * mHeight * kBytesPerPixel + kSpareBytes);
}

VideoPictures::~VideoPictures() {
    Codecs::Get().sws_freeContext(mScaler);
}

// FFmpeg gives 0 when the file does not tell the count.
int64_t VideoPictures::GetFrameCount() const {
    return mTrack->GetTrack().nb_frames;
}

double VideoPictures::GetFrameRate() const {
    const AVRational rate = mTrack->GetTrack().avg_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : kAssumedFrameRate;
}

bool VideoPictures::AdvanceTo(double time) {
    bool changed = false;
    while (mNext && mNextTime <= time) {
        // Must come before DecodeNext, which would overwrite the frame that is now due.
        mTrack->KeepFrame();
        DecodeNext();
        changed = true;
    }
    if (changed) Convert(mTrack->GetKeptFrame());
    return changed;
}

ByteView VideoPictures::GetPixels() const {
    return ByteView(mPixels).first(mPixels.size() - kSpareBytes);
}

// The pixels keep the old picture until the next AdvanceTo.
void VideoPictures::Rewind() {
    mTrack->Rewind();
    mNext = mTrack->NextFrame();
    mNextTime = 0;
}

void VideoPictures::DecodeNext() {
    const AVStream& track = mTrack->GetTrack();
    mNext = mTrack->NextFrame();
    if (!mNext || mNext->best_effort_timestamp == AV_NOPTS_VALUE) {
        // Without a frame or a timestamp, the time moves on by one frame's length, 1/30 of a
        // second at the assumed rate.
        mNextTime += 1 / GetFrameRate();
        return;
    }
    const double start = track.start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(track.start_time);
    // With a time base of 1/12800 and a start of 1024, timestamp 1536 gives 512 / 12800 = 0.04
    // seconds.
    mNextTime = (static_cast<double>(mNext->best_effort_timestamp) - start) * av_q2d(track.time_base);
}

void VideoPictures::Convert(const AVFrame& frame) {
    const Codecs& codecs = Codecs::Get();
    // Reuses the scaler while the frame's size and format stay the same, and otherwise replaces
    // it. The output keeps the first frame's size, so the buffer still fits if the video changes
    // its own.
    mScaler = codecs.sws_getCachedContext(mScaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                          mWidth, mHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!mScaler) throw DataError("the video's pixel format is not supported");
    const int* const colours = codecs.sws_getCoefficients(frame.colorspace);
    // The output has full range, 0 to 255. Brightness stays at 0, and contrast and saturation at 1
    // in 16.16 fixed point.
    codecs.sws_setColorspaceDetails(mScaler, colours, frame.color_range == AVCOL_RANGE_JPEG, colours, 1, 0,
                                    kFixedPointOne, kFixedPointOne);
    const int rowBytes = mWidth * kBytesPerPixel;
    // RGBA is packed into one plane, so the other three pointers stay null.
    uint8_t* const planes[4] = {mPixels.data()};
    const int strides[4] = {rowBytes};
    codecs.sws_scale(mScaler, frame.data, frame.linesize, 0, frame.height, planes, strides);
    // Flipped afterwards: written upwards, each row's overrun would spoil the row before it.
    for (int y = 0; y < mHeight / 2; ++y) {
        const auto row = mPixels.begin() + y * rowBytes;
        // At an odd height the middle row stays: with 5 rows, 0 and 4 are swapped, then 1 and 3.
        std::swap_ranges(row, row + rowBytes, mPixels.begin() + (mHeight - 1 - y) * rowBytes);
    }
}

}  // namespace ferro
