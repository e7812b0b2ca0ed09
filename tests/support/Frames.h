#pragma once

#include <chrono>
#include <functional>

// Tests run on the stepped clock, at 60 frames a second unless they set another step.
namespace ferro {

void RunFrames(int count);

/// Runs one frame that lasts `seconds`.
void RunFrameOf(double seconds);

/// Waits for a worker or a peer: runs frames with the clock held until `done` answers true.
/// False when `limit` of wall time has passed first.
[[nodiscard]] bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60));

}  // namespace ferro
