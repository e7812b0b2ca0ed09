#include "platform/engine/audio/SoundFile.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <mutex>

#include "platform/engine/base/Json.h"
#include "platform/engine/base/Numbers.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace ferro {
namespace {

constexpr int kMaxFrequency = 192000;
constexpr size_t kMaxDecodedSamples = size_t{64} << 20;
constexpr size_t kSamplesPerRead = 16384;
constexpr float kFullScale = 32768;

/// The library keeps the reason of a failed opening in one place for all threads.
std::mutex gOpening;

}  // namespace

SoundFile::SoundFile(std::shared_ptr<const Bytes> file) : mFile(std::move(file)) {
    SF_VIRTUAL_IO access{};
    access.get_filelen = [](void* self) -> sf_count_t { return std::ssize(*static_cast<SoundFile*>(self)->mFile); };
    access.tell = [](void* self) -> sf_count_t { return static_cast<SoundFile*>(self)->mOffset; };
    access.seek = [](sf_count_t offset, int whence, void* self) -> sf_count_t {
        SoundFile& sound = *static_cast<SoundFile*>(self);
        const sf_count_t size = std::ssize(*sound.mFile);
        const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? sound.mOffset : size;
        return sound.mOffset = base + std::clamp(offset, -base, size - base);
    };
    access.read = [](void* target, sf_count_t count, void* self) -> sf_count_t {
        SoundFile& sound = *static_cast<SoundFile*>(self);
        count = std::clamp<sf_count_t>(count, 0, std::ssize(*sound.mFile) - sound.mOffset);
        std::copy_n(sound.mFile->begin() + sound.mOffset, count, static_cast<uint8_t*>(target));
        sound.mOffset += count;
        return count;
    };

    const std::lock_guard lock(gOpening);
    SF_INFO info{};
    SNDFILE* decoder = nullptr;
    {
#ifdef __SANITIZE_ADDRESS__
        // Refusing a damaged Ogg Vorbis file, the library loses a few kilobytes that it had set up for it, and nothing
        // here can free them. A bundle reads a damaged file once, and a sound that failed is not asked for again.
        const __lsan::ScopedDisabler libraryKeepsIt;
#endif
        decoder = sf_open_virtual(&access, SFM_READ, &info, this);
    }
    if (!decoder) throw DataError(fmt::format("not a sound file: {}", sf_strerror(nullptr)));
    mDecoder.reset(decoder, &sf_close);
    if (info.channels > 2 || info.samplerate > kMaxFrequency) {
        throw DataError(
            fmt::format("a sound of {} channels at {} Hz cannot be played", info.channels, info.samplerate));
    }
    mFormat = {info.channels, info.samplerate};
    mLength = static_cast<float>(static_cast<double>(info.frames) / info.samplerate);
}

size_t SoundFile::Read(std::span<int16_t> samples) {
    // Lossy sound overshoots full scale, which the library's own conversion would wrap around.
    mDecoded.resize(samples.size());
    const sf_count_t frames = sf_readf_float(mDecoder.get(), mDecoded.data(), std::ssize(samples) / mFormat.channels);
    const size_t count = static_cast<size_t>(std::max<sf_count_t>(frames, 0) * mFormat.channels);
    for (size_t i = 0; i < count; ++i) samples[i] = ToInteger<int16_t>(mDecoded[i] * kFullScale);
    return count;
}

void SoundFile::Rewind() {
    sf_seek(mDecoder.get(), 0, SEEK_SET);
}

std::vector<int16_t> SoundFile::ReadAll() {
    std::vector<int16_t> samples, part(kSamplesPerRead);
    while (const size_t count = Read(part)) {
        if (samples.size() > kMaxDecodedSamples) throw DataError("the sound is too long to be held whole; stream it");
        samples.insert(samples.end(), part.begin(), part.begin() + count);
    }
    return samples;
}

}  // namespace ferro
