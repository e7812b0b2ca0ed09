#pragma once

#include <cstdint>
#include <string>

namespace ferro {

/// What a model shows. It picks the model's layer, the folder of its bundles and how long its assets are cached.
/// The scripts pass the number, so any value may turn up.
enum class EntityType : int32_t {
    Invalid = -1,
    MainRole,
    OtherRole,
    NPC,
    Monster,
    AnimItem,
    Item,
    FX,
    Weapon,
    Mount,
    Pet,
    Wing,
    Sprite,
    Soldier,
    Unknown,
};

/// The enumerator's name, or the number where there is none.
std::string ToString(EntityType type);

}  // namespace ferro
