#include <chrono>

#include "models/spawn/TemplateFactoryManager.h"
#include "support/Measure.h"
#include "support/ModelScene.h"

namespace ferro {
namespace {

constexpr int kBones = 60;
constexpr int kMany = 200;
constexpr int kFew = 20;
constexpr int kFramesARun = 300;

template <class Action>
double Microseconds(const Action& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, double ours, double baseline) {
    state.counters["ours_us"] = ours;
    state.counters["baseline_us"] = baseline;
    state.counters["ratio"] = ours / baseline;
}

/// Models of three parts, on a skeleton of a character's size whose bones all move.
class Crowd : public ModelScene {
public:
    Crowd() {
        std::string nodes = R"({"name": "Bip_Spine"}, {"name": "Bip_Head"}, {"name": "Bip_Legs"})";
        std::string curves = R"("Bip_Head": {"rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]})";
        for (int i = 3; i < kBones; ++i) {
            nodes += fmt::format(R"(, {{"name": "Bip_{}", "children": [{}]}})", i, i % 6 ? std::to_string(i - 1) : "");
            curves += fmt::format(R"(, "Bip_{}": {{"rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}})", i);
        }
        AddModelBundle("hero_bone",
                       {{"characterbase.gltf", R"({"asset": {"version": "2.0"}, "nodes": [)" + nodes + "]}"},
                        {"bundle.json", R"({"files": {"characterbase.gltf": {"skinnedRoot": true}}})"}});
        AddModelBundle("hero_anim",
                       {{"hero.controller.json", R"({"layers": [{"states": [{"name": "stat", "clip": "stat"}]}]})"},
                        {"stat.clip.json", R"({"loop": true, "bones": {)" + curves + "}}"}});
        Show(mLooks);  // Keeps the template.
    }

    ~Crowd() { Clear(false); }

    /// Adds models, and builds them inside the call.
    void Add(int count) {
        for (int i = 0; i < count; ++i) models.push_back(Request(mLooks));
        TemplateFactoryManager::GetInstance().SubCacheTimeAfterChangeScene();
    }

    void Clear(bool pool) {
        for (const Handle<ModelData>& model : models) model->Destroy(pool);
        models.clear();
        RunFrames(1);
    }

    std::vector<Handle<ModelData>> models;

private:
    std::shared_ptr<VisualPropertyInfo> mLooks = MultiSkin();
};

void FrameOfManyAnimatedModels(benchmark::State& state) {
    Crowd crowd;
    const auto microsecondsAModel = [&](int count) {
        crowd.Clear(false);
        crowd.Add(count);
        for (const Handle<ModelData>& model : crowd.models) {
            model->SetSkinMeshRenderAlwaysUpdate(true);
            model->RegisterAnimCallback("stat", crowd.Script([] {}), AnimCBMode::AnimCBLoop, 1000);
        }
        RunFrames(kFramesARun);
        state.counters["allocations"] += static_cast<double>(CountAllocations([] { RunFrames(kFramesARun); }));
        return Microseconds([] { RunFrames(kFramesARun); }) / (kFramesARun * count);
    };

    double many = std::numeric_limits<double>::max();
    double few = many;
    for (auto _ : state) {
        few = std::min(few, microsecondsAModel(kFew));
        many = std::min(many, microsecondsAModel(kMany));
    }
    Report(state, many, few);
}
BENCHMARK(FrameOfManyAnimatedModels)->Iterations(5);

void PooledModelAgainstACloned(benchmark::State& state) {
    Crowd crowd;
    double pooled = std::numeric_limits<double>::max();
    double cloned = pooled;
    for (auto _ : state) {
        cloned = std::min(cloned, Microseconds([&] { crowd.Add(kFew); }) / kFew);
        crowd.Clear(true);
        pooled = std::min(pooled, Microseconds([&] { crowd.Add(kFew); }) / kFew);
        crowd.Clear(false);
    }
    Report(state, pooled, cloned);
}
BENCHMARK(PooledModelAgainstACloned)->Iterations(100);

}  // namespace
}  // namespace ferro
