#pragma once

#include <array>
#include <map>
#include <unordered_map>

#include "platform/binding/LuaValue.h"

namespace ferro {

enum class AoiType {
    MainRole = 1,
    NPC = 2,
    Door = 3,
    SceneEffect = 4,
    ScenePrefab = 5,
    AoiCount = 6,
    JumpPointEffect = 7,
    JiGuanMen = 8,
    UVScrollGrass = 9,
};

/// Tells the scripts when a marker comes near a watcher and when it is left behind. A marker belongs to the first
/// watcher that came near, and leaves only in a frame in which that watcher has moved.
/// The callbacks get the marker's type and number, run inside OnUpdate, and may call anything here.
class Aoi {
public:
    /// The only one that is ticked.
    static Aoi& GetInstance();

    Aoi();

    void SetEnable(bool enabled) { mEnabled = enabled; }
    /// Ignores a negative radius. Throws for a type outside 0 to 14.
    void SetRadis(AoiType type, float enterRadis, float leaveRadis);
    void RegisterEnterCallBack(AoiType type, LuaFunction callback) { mEnterCallBackMap[type] = std::move(callback); }
    void RegisterLeaveCallBack(AoiType type, LuaFunction callback) { mLeaveCallBackMap[type] = std::move(callback); }

    /// Returns the id that type and number make. An entity that is there already stays as it is.
    int32_t AddEntity(bool isWatcher, AoiType type, int32_t typeId, Vector2 position);
    void EntityUpdate(int32_t id, Vector2 position);
    /// Forgets all entities without calling back. From inside a callback it also ends the frame's step.
    void ClearAll();

    void OnUpdate();

private:
    static constexpr float mDefaultEnterRadis = 20;
    static constexpr float mDefaultLeaveRadis = 24;
    static constexpr float mHotFactor = 2.5f;
    static constexpr float mMoveFactor = 0.25f;
    static constexpr size_t kTypesWithRadii = 15;

    /// Squared.
    struct Radii {
        float enter = 0, leave = 0, hot = 0;

        static Radii From(float enter, float leave) {
            return {enter * enter, leave * leave, enter * enter * mHotFactor};
        }
    };

    struct Entity {
        AoiType type;
        int32_t typeId;
        bool isWatcher;
        Vector2 curPos;
        Vector2 lastPos;  ///< Where it last counted as moved.
        bool moved = true;
        bool hot = false;  ///< Nearly close enough, and so tested every frame.
        bool interesting = false;
    };

    // Entities are named by their index, since a callback that adds one moves them all.
    using EntityList = std::vector<size_t>;

    struct EntityPair {
        size_t watcher;
        size_t marker;
    };

    struct Interests {
        size_t watcher;
        EntityList markers;
    };

    static int32_t CreateId(AoiType type, int32_t typeId);

    void FlushPair();
    void FlushInterestEntity();
    void DistributeEntity();
    void GenPairList(const EntityList& watchers, const EntityList& markers);
    void AddToInterestList(EntityPair pair);
    void Notify(const std::map<AoiType, LuaFunction>& callbacks, size_t marker) const;

    float SquaredDistance(EntityPair pair) const;
    Radii RadiiOf(size_t marker) const;

    bool mEnabled = false;
    bool mCleared = false;  ///< Since this frame's step began.
    std::array<Radii, kTypesWithRadii> mRadii;
    float mMinEnterRadis = mDefaultEnterRadis;
    float mMoveRadis2 = mMoveFactor * mDefaultEnterRadis * mDefaultEnterRadis;
    std::vector<Entity> mEntities;
    std::unordered_map<int32_t, size_t> mEntityMap;
    std::vector<Interests> mWatcherInterestMap;
    std::vector<EntityPair> mHotEntityPair;
    EntityList mStaticWatcher, mMoveWatcher, mStaticMarker, mMoveMarker;
    std::map<AoiType, LuaFunction> mEnterCallBackMap, mLeaveCallBackMap;
};

}  // namespace ferro
