#pragma once

#include <span>

#include "platform/engine/base/Signal.h"

namespace ferro {

/// Where sound is mixed. It opens when the first sound plays. Headless, or without a sound card, the mix is made frame
/// by frame on the unscaled clock and is heard by nobody but the listeners of Mixed. Main thread only.
class AudioDevice {
public:
    static constexpr int kFrequency = 48000;

    /// Stereo samples, left first, of a mix that goes to no sound card. Nothing comes while no sound plays.
    static Signal<std::span<const float>>& Mixed();

    /// False when not even a silent mixer can be had, and after the program has stopped.
    static bool EnsureOpen();
    static bool IsOpen();
    /// Whether the mix waits for calls of Mix.
    static bool IsDrivenByFrames();
    static void Mix(double seconds);
};

}  // namespace ferro
