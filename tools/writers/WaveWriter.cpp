/*
 * Builds a whole WAV file in memory, header first, then the samples as 16-bit integers. Number
 * writes the numeric fields, lowest byte first.
 */
#include "writers/WaveWriter.h"

#include "platform/engine/base/Numbers.h"

namespace ferro {
namespace {

constexpr int kSampleBytes = 2;
constexpr double kFullScale = 32768;
constexpr int kPlainSamples = 1;
constexpr int kFormatBytes = 16;

std::string Number(int64_t value, int bytes) {
    std::string text;
    for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> 8 * i);
    return text;
}

}  // namespace

std::string WriteWave(std::span<const float> samples, int rate, int channels) {
    const int frameBytes = channels * kSampleBytes;
    std::string wave = "WAVEfmt " + Number(kFormatBytes, 4) + Number(kPlainSamples, 2) + Number(channels, 2) +
                       Number(rate, 4) + Number(int64_t{rate} * frameBytes, 4) + Number(frameBytes, 2) +
                       Number(8 * kSampleBytes, 2) + "data" + Number(std::ssize(samples) * kSampleBytes, 4);
    for (const float sample : samples)
        wave += Number(ToInteger<int16_t>(std::nearbyint(sample * kFullScale)), kSampleBytes);
    // The size counts what follows it, from "WAVE" on: 36 bytes when there are no samples.
    return "RIFF" + Number(std::ssize(wave), 4) + wave;
}

}  // namespace ferro
