#pragma once

#include <cstdint>

namespace ferro {

/// The constants of the navigation file, and the bits of a cell's zone byte.
struct SceneConfig {
    static constexpr uint32_t WINCLIENT_SCENE_FILE = 0x534D4150;  ///< "PAMS"
    static constexpr uint32_t SCENE_FILE_VERSION = 11;

    static constexpr uint8_t ZONE_TYPE_NONE = 0;
    static constexpr uint8_t ZONE_TYPE_BLOCK = 1;  ///< The only one that keeps a path out.
    static constexpr uint8_t ZONE_TYPE_WAY = 2;
    static constexpr uint8_t ZONE_TYPE_SAFE = 4;
    static constexpr uint8_t ZONE_TYPE_SHADOW = 8;
    static constexpr uint8_t ZONE_TYPE_OBSTRUCTION = 16;
    static constexpr uint8_t ZONE_TYPE_FLY = 32;
    static constexpr uint8_t ZONE_TYPE_JUMP = 64;
    static constexpr uint8_t ZONE_TYPE_SWIM = 128;
};

}  // namespace ferro
