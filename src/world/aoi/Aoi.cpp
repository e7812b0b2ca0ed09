/*
 * Works out, step by step, which markers have come near a watcher or fallen behind it, and tells
 * the scripts. To save work it compares only pairs in which one side counts as moved, plus a list
 * of nearly close pairs that it tests in every step. A step goes through those hot pairs, then the
 * departures, then sorts the entities into moved and still ones and pairs them up. Callbacks run
 * in the middle of these loops, so the code checks mCleared after them before it touches an entity
 * again.
 */
#include "world/aoi/Aoi.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

// Marks an entry of a list that is being walked as gone; the list is closed up afterwards.
constexpr size_t kDropped = SIZE_MAX;

float SquaredLength(Vector2 vector) {
    return glm::dot(vector, vector);
}

}  // namespace

Aoi& Aoi::GetInstance() {
    return Immortal<Aoi>();
}

// Only types 1 to 9 get default radii, squared: 400 to enter, 576 to leave, 1000 to be hot. The
// other slots stay at zero, and as no squared distance is below zero, their markers cannot enter
// until SetRadis is called.
Aoi::Aoi() {
    std::fill(mRadii.begin() + static_cast<int>(AoiType::MainRole),
              mRadii.begin() + static_cast<int>(AoiType::UVScrollGrass) + 1,
              Radii::From(mDefaultEnterRadis, mDefaultLeaveRadis));
}

void Aoi::SetRadis(AoiType type, float enterRadis, float leaveRadis) {
    // Written as a negation so that NaN is refused too.
    if (!(enterRadis >= 0 && leaveRadis >= 0)) return;
    const auto index = static_cast<size_t>(type);
    if (index >= mRadii.size())
        throw std::out_of_range(fmt::format("the type {} has no radii", static_cast<int>(type)));
    mRadii[index] = Radii::From(enterRadis, leaveRadis);
    // The minimum only ever shrinks. With 20 the squared limit is 0.25 * 400 = 100, so an entity
    // must go more than ten units to count as moved.
    mMinEnterRadis = std::min(mMinEnterRadis, enterRadis);
    mMoveRadis2 = mMoveFactor * mMinEnterRadis * mMinEnterRadis;
    // Makes the next step test the new radii even if nobody stirs.
    for (Entity& entity : mEntities) entity.moved |= entity.isWatcher;
}

// Type 2 and number 1234 give 20001234. Numbers that lie ten million apart share an id.
int32_t Aoi::CreateId(AoiType type, int32_t typeId) {
    constexpr int32_t kIdsAType = 10'000'000;
    return static_cast<int32_t>(static_cast<uint32_t>(typeId % kIdsAType) + static_cast<uint32_t>(type) * kIdsAType);
}

int32_t Aoi::AddEntity(bool isWatcher, AoiType type, int32_t typeId, Vector2 position) {
    const int32_t id = CreateId(type, typeId);
    // The index is the size before the push. It stays valid because entities are only removed all
    // together, in ClearAll.
    if (mEntityMap.try_emplace(id, mEntities.size()).second)
        mEntities.push_back({type, typeId, isWatcher, position, position});
    return id;
}

void Aoi::EntityUpdate(int32_t id, Vector2 position) {
    const auto found = mEntityMap.find(id);
    if (found == mEntityMap.end()) return;
    Entity& entity = mEntities[found->second];
    entity.curPos = position;
    // Measured from lastPos rather than from the previous call, so that many small steps add up.
    if (SquaredLength(position - entity.lastPos) > mMoveRadis2) {
        entity.lastPos = position;
        entity.moved = true;
    }
}

void Aoi::ClearAll() {
    mEntities.clear();
    mEntityMap.clear();
    mWatcherInterestMap.clear();
    mHotEntityPair.clear();
    mCleared = true;
}

void Aoi::OnUpdate() {
    if (!mEnabled) return;
    mCleared = false;
    FlushPair();
    FlushInterestEntity();
    if (mCleared) return;
    // Must follow FlushInterestEntity, which still needs the watchers' moved flags that are reset
    // here.
    DistributeEntity();
    GenPairList(mStaticWatcher, mMoveMarker);
    GenPairList(mMoveWatcher, mStaticMarker);
    GenPairList(mMoveWatcher, mMoveMarker);
}

void Aoi::FlushPair() {
    for (size_t i = mHotEntityPair.size(); i-- > 0;) {
        const EntityPair pair = mHotEntityPair[i];
        const float distance = SquaredDistance(pair);
        const Radii radii = RadiiOf(pair.marker);
        if (distance < radii.enter) AddToInterestList(pair);
        if (mCleared) return;
        // Fetched only after the callback, which may have added an entity and so moved the list in
        // memory.
        Entity& marker = mEntities[pair.marker];
        if (marker.interesting || distance > radii.hot) {
            marker.hot = false;
            mHotEntityPair[i].marker = kDropped;
        }
    }
    std::erase_if(mHotEntityPair, [](EntityPair pair) { return pair.marker == kDropped; });
}

void Aoi::FlushInterestEntity() {
    // A callback can only change these lists by clearing them.
    for (auto& [watcher, markers] : mWatcherInterestMap) {
        if (!mEntities[watcher].moved) continue;
        for (size_t& marker : markers) {
            if (!(SquaredDistance({watcher, marker}) > RadiiOf(marker).leave)) continue;
            mEntities[marker].interesting = false;
            // The slot is marked before the callback runs, since ClearAll inside it would free the
            // list that holds the slot.
            Notify(mLeaveCallBackMap, std::exchange(marker, kDropped));
            if (mCleared) return;
        }
        std::erase(markers, kDropped);
    }
}

void Aoi::DistributeEntity() {
    for (EntityList* list : {&mStaticWatcher, &mMoveWatcher, &mStaticMarker, &mMoveMarker}) list->clear();
    for (size_t i = 0; i < mEntities.size(); ++i) {
        Entity& entity = mEntities[i];
        if (entity.isWatcher) {
            (std::exchange(entity.moved, false) ? mMoveWatcher : mStaticWatcher).push_back(i);
        } else if (!entity.hot && !entity.interesting) {
            (std::exchange(entity.moved, false) ? mMoveMarker : mStaticMarker).push_back(i);
        }
    }
}

void Aoi::GenPairList(const EntityList& watchers, const EntityList& markers) {
    for (const size_t watcher : watchers) {
        for (const size_t marker : markers) {
            // Also ends the later calls of the same step, so OnUpdate need not check between them.
            if (mCleared) return;
            const float distance = SquaredDistance({watcher, marker});
            const Radii radii = RadiiOf(marker);
            if (distance < radii.enter) {
                AddToInterestList({watcher, marker});
            } else if (distance < radii.hot) {
                mEntities[marker].hot = true;
                mHotEntityPair.push_back({watcher, marker});
            }
        }
    }
}

void Aoi::AddToInterestList(EntityPair pair) {
    // The first watcher to come near keeps the marker, and the scripts hear of it once.
    if (std::exchange(mEntities[pair.marker].interesting, true)) return;
    const auto found = std::ranges::find(mWatcherInterestMap, pair.watcher, &Interests::watcher);
    Interests& interests =
        found == mWatcherInterestMap.end() ? mWatcherInterestMap.emplace_back(Interests{pair.watcher}) : *found;
    interests.markers.push_back(pair.marker);
    Notify(mEnterCallBackMap, pair.marker);
}

void Aoi::Notify(const std::map<AoiType, LuaFunction>& callbacks, size_t marker) const {
    const Entity& entity = mEntities[marker];
    if (const auto found = callbacks.find(entity.type); found != callbacks.end())
        found->second(entity.type, entity.typeId);
}

float Aoi::SquaredDistance(EntityPair pair) const {
    return SquaredLength(mEntities[pair.watcher].curPos - mEntities[pair.marker].curPos);
}

Aoi::Radii Aoi::RadiiOf(size_t marker) const {
    const auto index = static_cast<size_t>(mEntities[marker].type);
    return index < mRadii.size() ? mRadii[index] : Radii::From(mDefaultEnterRadis, mDefaultLeaveRadis);
}

}  // namespace ferro
