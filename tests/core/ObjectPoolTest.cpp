/*
 * Exercises pooling of plain records and of engine components. Objects are rented as handles,
 * returned by their hash code, and then checked through the pool's counts, the old handles and the
 * values left in the records. The order of calls matters, because the object returned last is the
 * first to be rented again. Record's static members outlive a single test, so a test sets them
 * before relying on them.
 */
#include <gmock/gmock.h>

#include "core/FerroBehaviourPool.h"
#include "platform/engine/scene/Behaviour.h"
#include "platform/engine/scene/Describe.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

struct Record : PooledRecord {
    static inline bool gRefuse = false;
    static inline int gDisposed = 0;

    Record() {
        // Throwing here lets a test make the pool fail while it creates an object.
        if (gRefuse) throw std::runtime_error("refused");
    }
    void Reset() override {
        value = 0;
        // The callback is moved out before it runs, so it fires once and a nested Reset finds it
        // empty.
        if (onReset) std::exchange(onReset, {})();
    }
    void Dispose() { ++gDisposed; }

    int value = 0;
    std::function<void()> onReset;
};

class Runner : public FerroBehaviour, public PooledObject {
    FERRO_OBJECT(Runner, FerroBehaviour);
};

FERRO_DESCRIBE(Runner) {}

TEST(ObjectPool, RentsTheLastReturnedAndKillsOldHandles) {
    const LogCapture log;
    Record::gDisposed = 0;
    ObjectPool<Record> pool;
    EXPECT_TRUE(pool.Initialize(2, 10));
    EXPECT_FALSE(pool.Initialize(5, 10));
    const Handle<Record> a = pool.RentObject(), b = pool.RentObject(), c = pool.RentObject();
    const int keyA = a->GetHashCode(), keyB = b->GetHashCode();
    a->value = 7;
    // B is returned twice but counts as idle once, which leaves A and B idle out of three.
    for (const int key : {keyA, keyB, keyB, -1}) pool.GiveBackObject(key);
    EXPECT_EQ(log.Count("GiveBackObject failed"), 1);
    EXPECT_EQ(std::pair(pool.TotalObjCount(), pool.IdleObjCount()), std::pair(3, 2));

    pool.KickOutObjectFromPool(keyB);
    // With B removed, A is the newest idle record. It comes back with value 0 instead of 7, and
    // the handle from its first rental stays dead.
    const Handle<Record> again = pool.RentObject();
    EXPECT_EQ(std::pair(again->GetHashCode(), again->value), std::pair(keyA, 0));
    EXPECT_FALSE(a);

    // A and C are rented and B is gone, so the next rent has to construct a record.
    Record::gRefuse = true;
    EXPECT_FALSE(pool.RentObject());
    EXPECT_TRUE(log.Has("create instance failed!!!!!, ex = refused"));
    Record::gRefuse = false;
    pool.Dispose();
    EXPECT_FALSE(c);
    EXPECT_EQ(Record::gDisposed, 3);
}

TEST(ObjectPool, ShrinksToBelowHalfButKeepsTheMinimum) {
    // Returning 41 records against a shrink point of 40 leaves 19, one below half of 40. In the
    // second case the minimum of 30 stops the shrinking earlier.
    for (const auto& [minimum, shrinkPoint, rented, left] :
         {std::array{5, 40, 41, 19}, {30, 40, 41, 30}, {0, 0, 2, 1}}) {
        ObjectPool<Record> pool;
        pool.Initialize(minimum, shrinkPoint);
        // Raw pointers are kept because a handle dies once its record is returned.
        std::vector<Record*> records;
        for (int i = 0; i < rented; ++i) records.push_back(pool.RentObject().Get());
        for (const Record* record : records) pool.GiveBackObject(record->GetHashCode());
        EXPECT_EQ(pool.IdleObjCount(), left);
        EXPECT_EQ(records.back()->value, 0) << "a destroyed record's memory lasts for the frame";
    }
}

TEST(ObjectPool, AResetMayUseThePool) {
    ObjectPool<Record> pool;
    const Handle<Record> record = pool.RentObject();
    const int key = record->GetHashCode();
    Handle<Record> rentedInside;
    // While the record is being reset it is returned again and another one is rented. The inner
    // rent must not hand out the record that is still resetting, and the double return must leave
    // one idle entry.
    record->onReset = [&] {
        pool.GiveBackObject(key);
        rentedInside = pool.RentObject();
    };
    pool.GiveBackObject(key);
    EXPECT_NE(rentedInside->GetHashCode(), key);
    EXPECT_EQ(pool.IdleObjCount(), 1);
}

TEST(FerroBehaviourPool, IdleComponentsSleepOnTheirOwnObjects) {
    const LogCapture log;
    const Handle<GameObject> parent = GameObject::Create("parent");
    FerroBehaviourPool<Runner> pool;
    pool.Initialize(1, 1, parent, "runner");
    EXPECT_FALSE(GameObject::Find("parent/runner"));

    const Handle<Runner> first = pool.RentObject(), second = pool.RentObject();
    EXPECT_TRUE(first->IsActiveAndEnabled() && second->IsActiveAndEnabled());
    const int key = first->GetHashCode();
    for (const int returned : {key, key, second->GetHashCode()}) pool.GiveBackObject(returned);
    // Surplus objects are counted after a frame has passed. One child remains, and it is the first
    // runner's, still found by its key.
    RunFrames(1);
    EXPECT_EQ(parent->GetTransform().GetChildren().size(), 1u);
    EXPECT_FALSE(first);
    EXPECT_FALSE(pool.GetObjByKey(key)->IsActiveAndEnabled());
    EXPECT_FALSE(log.Has("GiveBackObject failed"));

    // The idle object dies with its parent, yet the next rent must still deliver a live component.
    DestroyImmediate(parent);
    EXPECT_TRUE(pool.RentObject()->IsActiveAndEnabled());
}

}  // namespace
}  // namespace ferro
