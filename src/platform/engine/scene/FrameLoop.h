#pragma once

#include "platform/engine/base/Signal.h"

namespace ferro {

/// The points of a frame at which the engine's systems work. A system joins when it is first used.
enum class Phase {
    Input,      ///< First of all.
    Animation,  ///< After OnFrame and the routines.
    Particles,  ///< After the bones have moved, before OnLateFrame.
    Render,     ///< After OnLateFrame.
    Present,    ///< After the end-of-frame routines, before destruction.
};

class FrameLoop {
public:
    static Signal<>& At(Phase phase);

    /// One frame, in the order that docs/architecture.md shows. Never call it from inside one.
    static void RunFrame();

    /// Runs frames until Application::Quit or `frameLimit`, if that is above 0, and returns the exit code.
    /// It keeps to the target frame rate unless the clock is stepped.
    static int Run(int frameLimit = 0);

    /// The end of the program: Application::Quitting, then the scene and the routines, then Application::Stopped.
    /// Only the first call does anything.
    static void Shutdown();
};

}  // namespace ferro
