#include "platform/engine/scene/Scene.h"

#include <algorithm>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/scene/GameObject.h"

namespace ferro {
namespace {

struct SceneState {
    std::string name;
    std::vector<GameObject*> roots;
    Signal<> replaced;
};

// Newest first: what was made later tends to rely on what was made before it.
void DestroyRoots(bool keptOnesToo) {
    std::vector<GameObject*> roots = Scene::GetRoots();
    std::ranges::sort(roots, std::greater(), &GameObject::GetInstanceId);
    for (GameObject* root : roots) {
        if (keptOnesToo || !root->IsKeptAcrossScenes()) DestroyImmediate(root);
    }
}

}  // namespace

const std::string& Scene::GetName() {
    return Immortal<SceneState>().name;
}

const std::vector<GameObject*>& Scene::GetRoots() {
    return Immortal<SceneState>().roots;
}

void Scene::Replace(std::string name) {
    DestroyRoots(false);
    Immortal<SceneState>().name = std::move(name);
    Replaced().Emit();
}

Signal<>& Scene::Replaced() {
    return Immortal<SceneState>().replaced;
}

void Scene::Clear() {
    // A callback may ask for a manager that is gone and so make it anew; two such managers must not hold up the quit.
    constexpr int kMostRounds = 8;
    DestroyRoots(false);
    for (int round = 0; round < kMostRounds && !GetRoots().empty(); ++round) DestroyRoots(true);
}

void Scene::AddRoot(GameObject& object) {
    auto& roots = Immortal<SceneState>().roots;
    object.mRootIndex = roots.size();
    roots.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object) {
    if (object.mRootIndex == GameObject::kNoRoot) return;
    auto& roots = Immortal<SceneState>().roots;
    roots.back()->mRootIndex = object.mRootIndex;
    roots[object.mRootIndex] = roots.back();
    roots.pop_back();
    object.mRootIndex = GameObject::kNoRoot;
}

}  // namespace ferro
