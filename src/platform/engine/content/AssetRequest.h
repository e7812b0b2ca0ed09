#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/scene/Asset.h"
#include "platform/engine/scene/Routine.h"

namespace ferro {

class AssetStore;

/// A load of assets whose files are decoded on the loading worker. It completes even if its bundle is unloaded
/// meanwhile; dropping it gives the load up.
class AssetRequest final : public Operation {
public:
    using Assets = std::vector<Ref<Asset>>;

    /// Decodes `files` of the store, and then takes what `collect` loads from it.
    static std::shared_ptr<AssetRequest> Start(std::shared_ptr<AssetStore> store, std::vector<size_t> files,
                                               std::function<Assets(AssetStore&)> collect);

    /// Never in the frame of the request.
    bool IsDone() const override { return !mStore; }
    /// The first of the assets, or none.
    Ref<Asset> GetAsset() const { return mAssets.empty() ? nullptr : mAssets.front(); }
    /// Empty until it is done.
    const Assets& GetAssets() const { return mAssets; }

private:
    std::shared_ptr<AssetStore> mStore;
    std::function<Assets(AssetStore&)> mCollect;
    Assets mAssets;
};

}  // namespace ferro
