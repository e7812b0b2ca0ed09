#pragma once

#include <span>
#include <string>

namespace ferro {

/// A WAV file of 16 bits a sample. The channels take turns in `samples`, which are clamped to -1 to 1.
std::string WriteWave(std::span<const float> samples, int rate, int channels);

}  // namespace ferro
