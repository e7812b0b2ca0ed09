#pragma once

#include "platform/engine/base/Text.h"
#include "platform/engine/content/Bundle.h"
#include "world/map2d/PlacementList.h"

namespace ferro {

/// The navigation files and placement lists of the maps that were visited lately, by name. A base of
/// Scene2DLoadManager.
class SceneConfigCache {
public:
    /// These two take the asset out of the bundle, and answer false when it has none. A placement list that cannot be
    /// read is logged and counts as none.
    bool AddSceneObstacleConfigToCache(const std::string& name, const Ref<Bundle>& bundle);
    bool AddSceneComponentConfigToCache(const std::string& name, const Ref<Bundle>& bundle);

    /// Null when that part is not cached. Asking keeps both parts of the name from expiring.
    std::shared_ptr<const Bytes> GetSceneObstacleConfigFromCache(std::string_view name);
    std::shared_ptr<const PlacementList> GetSceneComponentConfigFromCache(std::string_view name);

    /// Forgets what has not been asked for in a long time, within the limits of CommonConst.
    void TryClearSceneConfigCache();

private:
    struct SceneConfigData {
        SceneConfigData();

        std::shared_ptr<const Bytes> obstacleInfo;
        std::shared_ptr<const PlacementList> componentInfo;
        float lastUsedTime;
    };

    SceneConfigData Use(std::string_view name);

    TextMap<SceneConfigData> mRecords;
    float lastSceneConfigCheckTime = 0;
};

}  // namespace ferro
