#pragma once

#include <memory>
#include <optional>
#include <string>

#include "fx/effects/FxOptions.h"
#include "platform/binding/LuaValue.h"
#include "platform/engine/base/Math.h"

namespace ferro {

/// Where on a model something sticks, and how it follows.
struct FxStickMode {
    /// docs/scripting.md describes them.
    enum class TStickMode : int32_t {
        Spawn = 0,
        UserBone = 1,
        UserBoneNoRotation = 2,
        UserBoneFixedZeroRotation = 3,
        Follow = 4,
        FollowNoRotation = 5,
        PartFollow = 6,
        BoxColiderTop = 7,
        SpawnNoPerspective = 8,
        FollowNoRotationNoPerspective = 9,
        UserBoneNoFixedLocalScale = 10,
        FollowFixedLocalScale = 11,
        SpawnNoRotation = 12,
        FollowFixedRotaion = 13,
        Unknown = 14,
    };

    TStickMode Mode = TStickMode::Spawn;
    std::string BoneName;
    Vector3 Offset;

    void Set(TStickMode mode, std::string boneName, Vector3 offset) { *this = {mode, std::move(boneName), offset}; }
    void Reset() { Set(TStickMode::Unknown, {}, {}); }
};

enum class TAttachedFxType : int32_t {
    AnimFx = 0,      ///< Ends when the model's animation changes.
    StaticFx = 1,    ///< Loops until it is removed.
    PlayOnceFx = 2,  ///< Ends after its life time.
    None = 3,        ///< Stays until it is removed.
};

/// What an attached effect is made from. Times are in seconds of game time.
struct AttachFxBuildInfo {
    std::optional<std::string> PSName;  ///< None in a new record, and empty after Reset.
    /// Scripts change it in place, and may take it away.
    std::shared_ptr<FxStickMode> StickMode = std::make_shared<FxStickMode>();
    TAttachedFxType FxType = TAttachedFxType::AnimFx;
    float PlayDelay = 0;
    float BreakTime = 0;  ///< How long PartFollow follows.
    ferro::FxWeight FxWeight = ferro::FxWeight::DontDestroyOnLoad;
    LuaFunction SucCallBack;
    bool ForceCreate = false;  ///< Whatever the particle budget says.
    FxHideStrategy HideFxStrategy = FxHideStrategy::HideHighLevel;
    int RepeatTimes = 0;  ///< Kept for the scripts.

    /// Its values are not those of a new record.
    void Reset() {
        if (StickMode) StickMode->Reset();
        *this = {.PSName = "",
                 .StickMode = StickMode,
                 .FxType = TAttachedFxType::None,
                 .FxWeight = ferro::FxWeight::DestroyOnLoad,
                 .HideFxStrategy = FxHideStrategy::HideMiddleLevel};
    }
};

}  // namespace ferro
