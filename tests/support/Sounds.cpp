/*
 * Measures the sound the engine really mixes, and makes tones whose measurements are known
 * beforehand. Listen taps the mixed stereo samples while frames run, then turns the gathered sums
 * into levels and a frequency. MakeTone gives the WAV content to play.
 */
#include "support/Sounds.h"

#include <numbers>

#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Time.h"
#include "support/Frames.h"
#include "writers/WaveWriter.h"

namespace ferro {

HeardSound Listen(double seconds) {
    double left = 0, right = 0;
    int crossings = 0;
    bool high = false;
    const Subscription tap = AudioDevice::Mixed().Subscribe([&](std::span<const float> samples) {
        constexpr float kNoise = 0.01f;
        for (size_t i = 0; i < samples.size(); i += 2) {
            left += samples[i] * samples[i];
            right += samples[i + 1] * samples[i + 1];
            // A change of side counts only once the sum of both channels has passed zero by
            // kNoise, so near-silence adds no crossings.
            if ((samples[i] + samples[i + 1]) * (high ? -1 : 1) < kNoise) continue;
            high = !high;
            ++crossings;
        }
    });
    RunFrames(RoundToInt(seconds / Time::GetStep().value()));
    const auto level = [&](double sum) {
        return static_cast<float>(std::sqrt(sum / seconds / AudioDevice::kFrequency));
    };
    // Each period crosses zero twice: about 880 crossings in one second give 440 hertz.
    return {level(left), level(right), static_cast<float>(crossings / seconds / 2)};
}

std::string MakeTone(double seconds, double frequency, int channels) {
    constexpr int kRate = 22050;
    std::vector<float> samples;
    for (int frame = 0; frame < RoundToInt(seconds * kRate); ++frame) {
        const double phase = 2 * std::numbers::pi * frequency * frame / kRate;
        samples.insert(samples.end(), channels, static_cast<float>(std::sin(phase) / 2));
    }
    return WriteWave(samples, kRate, channels);
}

}  // namespace ferro
