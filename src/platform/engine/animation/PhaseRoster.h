#pragma once

#include <map>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/scene/FrameLoop.h"

namespace ferro {

/// The components of one type that a phase of the frame advances, through `T::Advance(seconds)`. They join when they
/// are enabled and leave when they are disabled; Advance itself must enable and disable nothing.
template <class T, Phase When>
class PhaseRoster {
public:
    PhaseRoster() {
        FrameLoop::At(When).SubscribeForever([this] {
            const float seconds = Time::GetDeltaTime();
            for (const auto& [id, member] : mMembers) member->Advance(seconds);
        });
    }

    static void Join(T& member) { Immortal<PhaseRoster>().mMembers.emplace(member.GetInstanceId(), &member); }
    static void Leave(T& member) { Immortal<PhaseRoster>().mMembers.erase(member.GetInstanceId()); }

private:
    std::map<int32_t, T*> mMembers;
};

}  // namespace ferro
