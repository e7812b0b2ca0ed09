#include "platform/engine/content/SceneLoader.h"

#include <ranges>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/content/AssetStore.h"
#include "platform/engine/content/Bundle.h"
#include "platform/engine/scene/Describe.h"
#include "platform/engine/scene/ObjectTree.h"
#include "platform/engine/scene/Scene.h"

namespace ferro {
namespace {

const Importer kImporter({".scene.json"}, SceneAsset::StaticType, [](SourceFile& file) -> AssetMaker {
    return [name = file.name, data = file.ParseJson()](ImportContext& context) {
        context.Add(MakeAsset<SceneAsset>(ObjectTree::Load(name, data, context.GetResolver())));
    };
});

int gCancellations = 0;

struct SceneOperation final : Operation {
    bool IsDone() const override { return done; }

    bool done = false;
};

bool HasScene(const AssetStore& store, std::string_view name) {
    const BundleFiles& files = *store.GetFiles();
    return std::ranges::any_of(files.Match(name),
                               [&](size_t file) { return files.GetFiles()[file].Holds(SceneAsset::StaticType()); });
}

Routine EnterWhenLoaded(std::shared_ptr<AssetRequest> request, std::shared_ptr<SceneOperation> operation) {
    const int cancellations = gCancellations;
    co_await NextFrame();
    if (request) {
        co_await request;
        const Ref<SceneAsset> scene = Cast<SceneAsset>(request->GetAsset());
        if (scene && cancellations == gCancellations) Guarded("scene load", [&] { scene->Enter(); });
    }
    operation->done = true;
}

}  // namespace

FERRO_DESCRIBE(SceneAsset) {}

void SceneAsset::Enter() const {
    Scene::Replace(GetName());

    // One copy of the whole, so that the roots can refer to each other; it wakes root by root as they leave the holder.
    const Handle<GameObject> holder = GameObject::Create();
    holder->SetActive(false);
    const Handle<GameObject> whole = mObjects->Instantiate(holder->GetTransform());
    const auto& children = whole->GetTransform().GetChildren();
    for (const Handle<Transform> root : std::vector<Handle<Transform>>(children.begin(), children.end())) {
        if (root) root->SetParent(nullptr, true);
    }
    DestroyImmediate(holder);
}

std::shared_ptr<AssetStore> SceneLoader::FindStore(std::string_view name) {
    for (const Ref<Bundle>& bundle : Bundle::GetAllOpen() | std::views::reverse) {
        if (HasScene(*bundle->mStore, name)) return bundle->mStore;
    }
    if (HasScene(*AssetStore::BuiltIn(), name)) return AssetStore::BuiltIn();
    EngineLog::Error("Cannot load the scene '{}': no open bundle holds it", name);
    return nullptr;
}

bool SceneLoader::Load(std::string_view name) {
    const std::shared_ptr<AssetStore> store = FindStore(name);
    const Ref<SceneAsset> scene = store ? Cast<SceneAsset>(store->Load(name, SceneAsset::StaticType())) : nullptr;
    if (scene) scene->Enter();
    return static_cast<bool>(scene);
}

std::shared_ptr<Operation> SceneLoader::LoadAsync(std::string name) {
    std::shared_ptr<AssetRequest> request;
    if (const std::shared_ptr<AssetStore> store = FindStore(name)) {
        request = AssetRequest::Start(store, store->FilesToDecode({}, Asset::StaticType()), [name](AssetStore& from) {
            return AssetRequest::Assets{from.Load(name, SceneAsset::StaticType())};
        });
    }
    auto operation = std::make_shared<SceneOperation>();
    RoutineScheduler::Start(EnterWhenLoaded(request, operation));
    return operation;
}

void SceneLoader::CancelPendingLoads() {
    ++gCancellations;
}

}  // namespace ferro
