#pragma once

#include "models/spawn/ObjectSpawn.h"

namespace ferro {

/// Makes a model of the main template of one bundle.
class PrefabObjctSpawn final : public ObjectSpawn {
public:
    using ObjectSpawn::ObjectSpawn;

private:
    void CreateWithConfig(const VisualPropertyInfo& vpi) override;
    void AssetLoadingComplete(Handle<WWWLoaderBatch> batch);
};

}  // namespace ferro
