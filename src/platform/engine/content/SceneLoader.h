#pragma once

#include <memory>
#include <string>

#include "platform/engine/scene/Routine.h"
#include "platform/engine/scene/Template.h"

namespace ferro {

class AssetStore;

/// A stored scene: a template whose root's children are the scene's roots.
class SceneAsset final : public Asset {
    FERRO_OBJECT(SceneAsset, Asset);

public:
    explicit SceneAsset(Ref<Template> objects) : mObjects(std::move(objects)) {}

    /// Replaces the current scene, inside this call.
    void Enter() const;

private:
    Ref<Template> mObjects;
};

/// Loads scenes by short name or path, from the newest open bundle that has one or else from the built-in resources.
/// A scene that is missing or damaged is logged, and the current one stays.
class SceneLoader {
public:
    static bool Load(std::string_view name);
    /// The files of the scene's bundle are decoded on the loading worker. The operation ends, with or without
    /// success, in a later frame; the load goes on when it is dropped.
    static std::shared_ptr<Operation> LoadAsync(std::string name);
    /// The loads that are under way will end without entering their scenes.
    static void CancelPendingLoads();

private:
    static std::shared_ptr<AssetStore> FindStore(std::string_view name);
};

}  // namespace ferro
