/*
 * Keeps a list of waiting loads under each texture key and tells them when the texture arrives or
 * fails. A waiter is counted either on its template factory or on the spawner itself, and the same
 * choice decides who is told later.
 */
#include "models/spawn/AsyncTextureBook.h"

#include "models/spawn/ObjectSpawn.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

struct Waiter {
    int modelId;
    int load;
    /// Null when the spawner waits for itself.
    std::shared_ptr<TemplateFactory> factory;
};

struct Book {
    TextMap<std::vector<Waiter>> mAsyncMaterialDic;
};

TextMap<std::vector<Waiter>>& Entries() {
    return Immortal<Book>().mAsyncMaterialDic;
}

// The list leaves the book before it is walked, because completing a load may run scripts that add
// waiters for the same key.
std::vector<Waiter> TakeWaiters(const std::string& keyName) {
    auto entry = Entries().extract(keyName);
    return entry ? std::move(entry.mapped()) : std::vector<Waiter>();
}

}  // namespace

void AsyncTextureBook::AddAsyncTexture(const std::string& keyName, ObjectSpawn& waiter) {
    const std::shared_ptr<TemplateFactory> factory = waiter.LoadsForFactory() ? waiter.mTemplateFactory : nullptr;
    // The load's number is stored too, so that a late texture is not counted towards a newer load
    // of the same spawner.
    Entries()[keyName].push_back({waiter.GetId(), waiter.GetCurrentLoad(), factory});
    if (factory) return factory->AddThreadTextureCnt();
    ++waiter.mPendingTextureCount;
}

bool AsyncTextureBook::IsOnItsWay(const std::string& keyName) {
    return Entries().contains(keyName);
}

void AsyncTextureBook::AsyncTextureBack(const std::string& keyName) {
    for (const Waiter& waiter : TakeWaiters(keyName)) {
        if (waiter.factory) {
            waiter.factory->AddCompleteThreadTextureCount();
            waiter.factory->TrySetFactoryReady();
        } else if (const auto spawn = ObjectSpawn::Find(waiter.modelId); spawn && spawn->IsCurrent(waiter.load)) {
            --spawn->mPendingTextureCount;
            spawn->TryComplete();
        }
    }
}

void AsyncTextureBook::AsyncTextureFailed(const std::string& keyName) {
    for (const Waiter& waiter : TakeWaiters(keyName)) {
        if (waiter.factory) {
            // A failed texture counts as completed as well, so the factory's count does not wait
            // for it.
            waiter.factory->AddCompleteThreadTextureCount();
            waiter.factory->FailLoad();
        } else if (const auto spawn = ObjectSpawn::Find(waiter.modelId); spawn && spawn->IsCurrent(waiter.load)) {
            spawn->FailLoad();
        }
    }
}

EntityType AsyncTextureBook::GetTextureUsedModelType(const std::string& keyName) {
    if (const auto entry = Entries().find(keyName); entry != Entries().end()) {
        for (const Waiter& waiter : entry->second) {
            if (const auto spawn = ObjectSpawn::Find(waiter.modelId)) return spawn->GetEntityType();
        }
    }
    return EntityType::Monster;
}

}  // namespace ferro
