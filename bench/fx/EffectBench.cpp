/*
 * Measures particle effects in two ways: starting and giving back pooled ones against copying a
 * template, and a steady frame with a crowd of them behind a camera with post-processing. Both
 * benchmarks preload the firework first, because starting one depends on it. Besides time, the
 * steady frame reports allocations and newly made engine objects.
 */
#include "fx/post/HDRHelper.h"
#include "platform/engine/render/Camera.h"
#include "support/EffectPackage.h"
#include "support/Firework.h"
#include "support/Measure.h"
#include "support/Pixels.h"

namespace ferro {
namespace {

constexpr int kEffectsARun = 200;
constexpr int kCrowd = 60;
constexpr int kWarmUpFrames = 240;
constexpr size_t kLutBytes = 32 * 32 * 32 * 8;

/// The baseline does the same without a pool: it copies the template, activates the copy and destroys it.
void PooledEffectAgainstCloning(benchmark::State& state) {
    EffectPackage package;
    package.Preload("firework", Firework());
    // Exists only once the preloading above is done. The baseline copies the pool's own template,
    // so both sides work with the same content.
    const GameObject& original = GameObject::Find("FxTemplatePool")->GetTransform().Find("firework")->GetGameObject();
    CompareWithBaseline(
        state,
        [] {
            for (int i = 0; i < kEffectsARun; ++i) StartFirework()->DestroyOrCacheObject();
            RunFrames(1);
        },
        [&] {
            for (int i = 0; i < kEffectsARun; ++i) {
                const Handle<GameObject> copy = Instantiate(original);
                copy->SetActive(true);
                DestroyImmediate(copy);
            }
            RunFrames(1);
        });
}
BENCHMARK(PooledEffectAgainstCloning);

/// Textures are objects, and each new object takes the next id.
int CountNewObjects(const std::function<void()>& work) {
    const int before = MakeAsset<Material>()->GetInstanceId();
    work();
    // The two probes take ids themselves. If the first gets 100 and the work makes three objects,
    // the second gets 104, and 104 - 100 - 1 is 3. The absolute value allows for ids that count
    // downwards.
    return std::abs(MakeAsset<Material>()->GetInstanceId() - before) - 1;
}

/// With the whole post-processing chain.
void SteadyFrameOfEffects(benchmark::State& state) {
    EffectPackage package;
    package.Preload("firework", Firework());
    const Handle<Camera> camera = AddTestCamera();
    package.AddBundle(HDRHelper::lutTexBytesPath, {{"lut_bytes.bytes", std::string(kLutBytes, '\0')}});
    const Handle<HDRHelper> chain = camera->GetGameObject().AddComponent<HDRHelper>();
    chain->OpenVignette = chain->OpenChromaticAberration = true;
    std::vector<Handle<ParticleInstance>> crowd(kCrowd);
    std::ranges::generate(crowd, StartFirework);
    // The crowd and the chain do their first-time work here, which would otherwise be counted as
    // the cost of a steady frame.
    RunFrames(kWarmUpFrames);

    for (auto _ : state) RunFrames(1);
    state.counters["allocations"] = static_cast<double>(CountAllocations([] { RunFrames(1); }));
    // Counted in a separate frame, so the materials made as probes do not show up among the
    // allocations.
    state.counters["new_objects"] = CountNewObjects([] { RunFrames(1); });

    // Later benchmarks run in the same process and should not find this crowd or its camera.
    for (const Handle<ParticleInstance> fx : crowd) fx->DestroyOrCacheObject();
    DestroyImmediate(camera->GetGameObject());
}
BENCHMARK(SteadyFrameOfEffects);

}  // namespace
}  // namespace ferro
