#pragma once

namespace ferro::test {

/// The engine as every test begins with it: headless, verbose, on a clock stepped at 60 frames a second. Main calls it
/// once, before the tests run.
void PrepareEngine();

/// Registers the steps that leave the engine as PrepareEngine did after each test: no scene objects, routines or open
/// bundles, the clock and input at their start, and the settings as they were. They run after the layers' steps, which
/// may still need the scene. Harmless to call twice.
void AddEngineSteps();

}  // namespace ferro::test
