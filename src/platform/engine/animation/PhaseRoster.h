#pragma once

#include <algorithm>
#include <vector>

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
            // By index, so that even a member that broke the rule below could not leave the walk dangling.
            for (size_t i = 0; i < mMembers.size(); ++i) mMembers[i].object->Advance(seconds);
        });
    }

    static void Join(T& member) {
        auto& members = Immortal<PhaseRoster>().mMembers;
        const auto at = Find(members, member.GetInstanceId());
        if (at == members.end() || at->id != member.GetInstanceId())
            members.insert(at, {member.GetInstanceId(), &member});
    }
    static void Leave(T& member) {
        auto& members = Immortal<PhaseRoster>().mMembers;
        const auto at = Find(members, member.GetInstanceId());
        if (at != members.end() && at->id == member.GetInstanceId()) members.erase(at);
    }

private:
    struct Member {
        int32_t id;
        T* object;
    };

    // Kept in the order of their ids. Members come and go with every effect that starts and ends, so they lie in one
    // block that keeps its capacity, rather than in nodes allocated one by one.
    static auto Find(std::vector<Member>& members, int32_t id) {
        return std::ranges::lower_bound(members, id, {}, &Member::id);
    }

    std::vector<Member> mMembers;
};

}  // namespace ferro
