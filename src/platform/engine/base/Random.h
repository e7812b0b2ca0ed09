#pragma once

// Chance for the main thread. It starts from the same seed in every run, so a stepped run repeats exactly.
namespace ferro {

/// From 0 up to, but without, `count`; 0 when that leaves nothing.
int RandomIndex(int count);
float RandomBetween(float from, float to);

}  // namespace ferro
