#pragma once

#include <string>

namespace ferro {

/// What was heard during some frames. Levels are root mean squares, 1 being full scale.
struct HeardSound {
    float left = 0, right = 0;
    float frequency = 0;  ///< Of a plain tone, in hertz.

    float Level() const { return left + right; }
};

/// Runs frames for `seconds` and measures the real mix.
HeardSound Listen(double seconds);

/// A WAV file of a sine tone at half of full scale, the same in every channel.
std::string MakeTone(double seconds, double frequency = 440, int channels = 1);

}  // namespace ferro
