#pragma once

#include <optional>

#include "platform/engine/render/Material.h"

namespace ferro {

/// The materials of the tiles that are shown or were given up lately, by tile key. Times and counts are CommonConst's.
class TileCache {
public:
    /// The tile's material, which counts as shown again; none when it is not cached.
    Ref<Material> Take(std::string_view key);
    /// A key that is cached keeps its material.
    void AddTileResCache(std::string key, Ref<Material> material);
    /// These start the time-out: of one tile, and of all that are shown.
    void GiveUp(std::string_view key);
    void GiveUpAll();

    /// Once a frame: frees a few of the tiles whose time-out has run.
    void TryClearTileResCache();

    bool IsShown(std::string_view key) const;
    int GetCount() const { return static_cast<int>(mEntries.size()); }

private:
    struct TileResCache {
        std::string key;
        Ref<Material> material;
        std::optional<float> releaseTime;  ///< None while it is shown.
    };

    TileResCache* Find(std::string_view key);

    std::vector<TileResCache> mEntries;  ///< Oldest first.
    float lastCacheTime = 0;
    bool immediateCheck = false;
};

}  // namespace ferro
