/*
 * Keeps the table through which handles find their objects: a living object holds one slot, and
 * clearing or refilling that slot cuts off the handles that carry its old id.
 */
#include "platform/engine/scene/Handle.h"

#include <utility>
#include <vector>

#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

struct FreeSlots : std::vector<uint32_t> {};

uint32_t gLastId = 0;

}  // namespace

constinit Tracked::Slot Tracked::gEmptySlot;
constinit Tracked::Slot* Tracked::gSlots = &gEmptySlot;

void ThrowMissingObject() {
    throw MissingObject();
}

void Tracked::Enlist() {
    auto& slots = Immortal<std::vector<Slot>>();
    FreeSlots& free = Immortal<FreeSlots>();
    if (free.empty()) {
        // The first call makes two slots and takes slot 1, since slot 0 must stay empty for
        // default handles and retired objects.
        slots.resize(slots.empty() ? 2 : slots.size() + 1);
        // Resizing may have moved the array.
        gSlots = slots.data();
        mSlot = static_cast<uint32_t>(slots.size() - 1);
    } else {
        mSlot = free.back();
        free.pop_back();
    }
    if (++gLastId == 0) ++gLastId;
    mId = static_cast<int32_t>(gLastId);
    gSlots[mSlot] = {this, mId};
}

void Tracked::Retire() {
    if (!IsAlive()) return;
    gSlots[mSlot] = {};
    Immortal<FreeSlots>().push_back(std::exchange(mSlot, 0));
}

void Tracked::RenewIdentity() {
    Retire();
    Enlist();
}

}  // namespace ferro
