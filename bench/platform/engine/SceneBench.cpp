/*
 * Measures how the cost of a frame grows with the number of objects, once with behaviours that
 * leave OnFrame alone and once with behaviours whose OnFrame only counts. Both cases share one
 * template, which fills the scene, times the frames and then clears the scene.
 */
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/FrameLoop.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Scene.h"
#include "support/Frames.h"
#include "support/Measure.h"

namespace ferro {
namespace {

class Sleeper : public FerroBehaviour {
    FERRO_OBJECT(Sleeper, FerroBehaviour);
};

class Ticker : public FerroBehaviour {
    FERRO_OBJECT(Ticker, FerroBehaviour);

    void OnFrame() override { ++mTicks; }

    unsigned mTicks = 0;
};

FERRO_DESCRIBE(Sleeper) {}
FERRO_DESCRIBE(Ticker) {}

// Times one frame of a scene with that many objects, each with a `T`.
template <class T>
void FrameWith(benchmark::State& state) {
    for (int64_t i = 0; i < state.range(0); ++i) GameObject::Create()->AddComponent<T>();
    // One untimed frame, so that work done only in the first frame after creation stays out of the
    // figures.
    RunFrames(1);
    for ([[maybe_unused]] auto iteration : state) FrameLoop::RunFrame();
    state.counters["allocations"] = static_cast<double>(CountAllocations(FrameLoop::RunFrame));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Scene::Clear();
    RunFrames(1);
}

BENCHMARK(FrameWith<Sleeper>)->Arg(0)->Arg(100'000);
BENCHMARK(FrameWith<Ticker>)->Arg(1'000)->Arg(10'000)->Arg(100'000);

}  // namespace
}  // namespace ferro
