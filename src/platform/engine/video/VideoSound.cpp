/*
 * Turns a sound track into a stream of 16-bit stereo samples at 48000 a second. Read calls
 * DecodeFrame until its request is covered or nothing more comes; that takes a frame from the
 * track, has FitResampler match the resampler to it and appends the converted samples to mDecoded.
 * What one Read leaves there goes to the next.
 */
#include "platform/engine/video/VideoSound.h"

#include <algorithm>
#include <vector>

#include "platform/engine/video/TrackDecoder.h"

namespace ferro {
namespace {

constexpr SoundFormat kFormat{2, 48000};

class VideoSound : public SampleStream {
public:
    explicit VideoSound(std::unique_ptr<TrackDecoder> track) : mTrack(std::move(track)) {}
    ~VideoSound() override { mCodecs.swr_free(&mResampler); }

    SoundFormat GetFormat() const override { return kFormat; }

    size_t Read(std::span<int16_t> samples) override {
        while (mDecoded.size() < samples.size() && DecodeFrame()) continue;
        // Samples of both channels lie in turn, so only whole pairs go out: a request for 7 gives
        // at most 7 / 2 * 2 = 6.
        const size_t count = std::min(mDecoded.size(), samples.size() / kFormat.channels * kFormat.channels);
        std::copy_n(mDecoded.begin(), count, samples.begin());
        mDecoded.erase(mDecoded.begin(), mDecoded.begin() + count);
        return count;
    }

    void Rewind() override {
        mTrack->Rewind();
        mDecoded.clear();
        // The resampler may hold back samples from the old position. Once it is gone, FitResampler
        // makes a new one for the next frame.
        mCodecs.swr_free(&mResampler);
    }

private:
    /// A track may change its layout, sample type or rate from one frame to the next.
    bool FitResampler(const AVFrame& frame) {
        const std::array<int, 3> source{frame.ch_layout.nb_channels, frame.format, frame.sample_rate};
        if (mResampler && source == mSource) return true;
        mSource = source;
        AVChannelLayout from{}, to{};
        mCodecs.av_channel_layout_default(&from, frame.ch_layout.nb_channels);
        mCodecs.av_channel_layout_default(&to, kFormat.channels);
        mCodecs.swr_free(&mResampler);
        mCodecs.swr_alloc_set_opts2(&mResampler, &to, AV_SAMPLE_FMT_S16, kFormat.frequency, &from,
                                    static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        // Freeing also sets mResampler to null, so a context that failed to start is not taken for
        // a usable one later.
        if (mResampler && mCodecs.swr_init(mResampler) < 0) mCodecs.swr_free(&mResampler);
        return mResampler != nullptr;
    }

    bool DecodeFrame() {
        const AVFrame* const frame = mTrack->NextFrame();
        if (!frame || !FitResampler(*frame)) return false;
        const size_t held = mDecoded.size();
        // An upper bound for each channel. With 960 samples held, room for 1100 and 1024 written,
        // mDecoded grows to 3160 and is cut back to 960 + 2048 = 3008.
        const int room = std::max(mCodecs.swr_get_out_samples(mResampler, frame->nb_samples), 0);
        mDecoded.resize(held + static_cast<size_t>(room) * kFormat.channels);
        // Taken after the resize, which may move the storage.
        auto* target = reinterpret_cast<uint8_t*>(mDecoded.data() + held);
        const int written = mCodecs.swr_convert(mResampler, &target, room,
                                                const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        mDecoded.resize(held + static_cast<size_t>(std::max(written, 0)) * kFormat.channels);
        return true;
    }

    const Codecs& mCodecs = Codecs::Get();
    std::unique_ptr<TrackDecoder> mTrack;
    SwrContext* mResampler = nullptr;
    std::array<int, 3> mSource{};
    std::vector<int16_t> mDecoded;
};

}  // namespace

std::shared_ptr<SampleStream> OpenVideoSound(const std::string& path) {
    std::unique_ptr<TrackDecoder> track = TrackDecoder::Open(path, AVMEDIA_TYPE_AUDIO);
    return track ? std::make_shared<VideoSound>(std::move(track)) : nullptr;
}

}  // namespace ferro
