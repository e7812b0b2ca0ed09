#pragma once

#include <functional>

namespace ferro {

enum class LoadingPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

/// The worker that reads and decodes content, and the share of each frame that its results may take.
class BackgroundLoading {
public:
    /// What is left to do on the main thread.
    using Finish = std::function<void()>;

    /// Runs `work` on the worker, where it must neither throw nor hold a Ref, and its result at the start of a later
    /// frame. On the stepped clock that is always the next frame, so that a run can be repeated.
    static void Run(std::function<Finish()> work);

    /// The higher it is, the longer a frame may spend on finished loads. One is taken in every frame regardless.
    static LoadingPriority GetPriority();
    static void SetPriority(LoadingPriority priority);
};

}  // namespace ferro
