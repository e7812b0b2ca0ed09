#include "core/ClientInfo.h"

#include "platform/engine/base/Immortal.h"

namespace ferro {

ClientInfo::ResourceHooks& ClientInfo::GetResourceHooks() {
    return Immortal<ResourceHooks>();
}

int ClientInfo::localResVersion() {
    const auto& get = GetResourceHooks().getGlobalVersion;
    return get ? get() : 0;
}

void ClientInfo::SetLocalResVersion(int version) {
    if (const auto& set = GetResourceHooks().setGlobalVersion) set(version);
}

int ClientInfo::ResLevel() {
    const auto& get = GetResourceHooks().getLocalLevel;
    return get ? get() : 0;
}

void ClientInfo::SetResLevel(int level) {
    if (const auto& set = GetResourceHooks().setLocalLevel) set(level);
}

int ClientInfo::AllowDownloadSqlite() {
    const auto& needsDatabase = GetResourceHooks().needsDataDatabase;
    return ResLevel() < 0 && needsDatabase && needsDatabase() ? 1 : 0;
}

}  // namespace ferro
