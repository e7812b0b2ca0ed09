#pragma once

#include <fmt/format.h>

#include <string>

namespace ferro {

/// The bundles of a map, relative to the bundle folder. A base of TerrainHelper.
struct MapPaths {
    static std::string GetFerroScenePrefabPath(std::string_view name) { return fmt::format("2dmap/{0}.ferro3d", name); }
    static std::string GetSceneObstacleConfigPath(std::string_view name) {
        return fmt::format("2dmap/{0}Data.ferro3d", name);
    }
    static std::string GetSceneComponentConfigPath(std::string_view name) {
        return fmt::format("2dmap/{0}Component.ferro3d", name);
    }
    static std::string GetSceneFileBundle(std::string_view name) { return fmt::format("map/scene/{0}.ferro3d", name); }
};

}  // namespace ferro
