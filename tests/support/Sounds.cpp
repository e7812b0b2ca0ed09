#include "support/Sounds.h"

#include <numbers>

#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Time.h"
#include "support/Frames.h"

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
            if ((samples[i] + samples[i + 1]) * (high ? -1 : 1) < kNoise) continue;
            high = !high;
            ++crossings;
        }
    });
    RunFrames(RoundToInt(seconds / Time::GetStep().value()));
    const auto level = [&](double sum) {
        return static_cast<float>(std::sqrt(sum / seconds / AudioDevice::kFrequency));
    };
    return {level(left), level(right), static_cast<float>(crossings / seconds / 2)};
}

std::string MakeTone(double seconds, double frequency, int channels) {
    constexpr int kRate = 22050, kSampleBytes = 2, kHalfScale = 16384;
    const int frames = RoundToInt(seconds * kRate), frameBytes = channels * kSampleBytes;
    const auto number = [](int value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i) text += static_cast<char>(value >> 8 * i);
        return text;
    };
    std::string wave = "WAVEfmt " + number(16, 4) + number(1, 2) + number(channels, 2) + number(kRate, 4) +
                       number(kRate * frameBytes, 4) + number(frameBytes, 2) + number(8 * kSampleBytes, 2) + "data" +
                       number(frames * frameBytes, 4);
    for (int i = 0; i < frames * channels; ++i) {
        wave += number(RoundToInt(kHalfScale * std::sin(2 * std::numbers::pi * frequency * (i / channels) / kRate)), 2);
    }
    return "RIFF" + number(static_cast<int>(wave.size()), 4) + wave;
}

}  // namespace ferro
