/*
 * Fills a scene with many copies of one animated model. The constructor writes a skeleton and a
 * looping clip as JSON, registers them as two bundles and shows one model; Add and Clear then
 * change the crowd that a benchmark measures.
 */
#pragma once

#include "models/spawn/TemplateFactoryManager.h"
#include "support/ModelScene.h"

namespace ferro {

/// Models of three parts, on a skeleton of a character's size whose bones all move.
class ModelCrowd : public ModelScene {
public:
    ModelCrowd() {
        std::string nodes = R"({"name": "Bip_Spine"}, {"name": "Bip_Head"}, {"name": "Bip_Legs"})";
        std::string curves = R"("Bip_Head": {"rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]})";
        for (int i = 3; i < kBones; ++i) {
            // The loop starts at 3 because three nodes are listed already, so "Bip_i" is also node
            // number i. Each node has the one before it as its child, except at multiples of 6,
            // which end a chain: 11 leads down to 6, and 5 down to 2.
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

    ~ModelCrowd() { Clear(false); }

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
    static constexpr int kBones = 60;

    // Initialized before the constructor's body runs, which already needs it for Show.
    std::shared_ptr<VisualPropertyInfo> mLooks = MultiSkin();
};

}  // namespace ferro
