/*
 * Queues timed destructions, assets noted as unreferenced, and memory to free, then drains them at
 * the end of a frame. Destroying an object can fill the other queues, so Run repeats its stages
 * until a whole pass finds nothing.
 */
#include "platform/engine/scene/Disposal.h"

#include <vector>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/Asset.h"

namespace ferro {
namespace {

struct Doomed {
    Handle<Object> object;
    double time;
};

struct DisposalState {
    std::vector<Doomed> doomed;
    std::vector<Asset*> unreferenced;
    std::vector<std::unique_ptr<Tracked>> dead;
};

DisposalState& State() {
    return Immortal<DisposalState>();
}

bool FreeDead() {
    auto& dead = State().dead;
    const bool any = !dead.empty();
    // A destructor may add to the list.
    while (!dead.empty()) {
        // The entry leaves the list before its destructor runs at the end of this block, so
        // additions by the destructor do not disturb it.
        const std::unique_ptr<Tracked> last = std::move(dead.back());
        dead.pop_back();
    }
    return any;
}

}  // namespace

void Disposal::FreeAfterFrame(std::unique_ptr<Tracked> object) {
    State().dead.push_back(std::move(object));
}

void Disposal::DestroyAt(Handle<Object> object, double gameTime) {
    State().doomed.push_back({object, gameTime});
}

void Disposal::NoteUnreferenced(Asset& asset) {
    if (!std::exchange(asset.mNotedUnreferenced, true)) State().unreferenced.push_back(&asset);
}

void Disposal::Run() {
    // Each stage can give the others more to do.
    while (DestroyDueObjects() || DestroyUnreferencedAssets() || FreeDead()) {
    }
}

bool Disposal::DestroyDueObjects() {
    auto& doomed = State().doomed;
    for (size_t i = 0; i < doomed.size(); ++i) {
        // The handle is emptied before the call, which marks the entry for the erase below. The
        // index survives growth of the vector when a callback queues more.
        if (doomed[i].time <= Time::GetTimeAsDouble()) DestroyImmediate(std::exchange(doomed[i].object, {}));
    }
    return std::erase_if(doomed, [](const Doomed& entry) { return !entry.object; }) > 0;
}

bool Disposal::DestroyUnreferencedAssets() {
    auto& assets = State().unreferenced;
    const bool any = !assets.empty();
    while (!assets.empty()) {
        Asset* asset = assets.back();
        assets.pop_back();
        if (asset->mRefCount == 0) DestroyImmediate(asset);
        // Read again because destruction can run code that takes a new reference. Such an asset
        // lives on and may be noted anew.
        if (asset->mRefCount == 0) {
            FreeAfterFrame(std::unique_ptr<Tracked>(asset));
        } else {
            asset->mNotedUnreferenced = false;
        }
    }
    return any;
}

}  // namespace ferro
