#include "assets/model_cache/EntityType.h"

namespace ferro {

std::string ToString(EntityType type) {
    static constexpr const char* kNames[] = {"Invalid",  "MainRole", "OtherRole", "NPC",     "Monster",
                                             "AnimItem", "Item",     "FX",        "Weapon",  "Mount",
                                             "Pet",      "Wing",     "Sprite",    "Soldier", "Unknown"};
    const auto number = static_cast<int32_t>(type);
    if (type < EntityType::Invalid || type > EntityType::Unknown) return std::to_string(number);
    return kNames[number - static_cast<int32_t>(EntityType::Invalid)];
}

}  // namespace ferro
