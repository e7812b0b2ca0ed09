#include "core/ClientRoot.h"

#include <malloc.h>

#include "core/BLog.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Time.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/scene/FrameLoop.h"

namespace ferro {
namespace {

// Joined before the program begins, and so ahead of the engine's own systems.
[[maybe_unused]] const bool gClockJoined = [] {
    FrameLoop::At(Phase::Input).SubscribeForever([] { ClientRoot::GlobalNowTime = Time::GetRealTime(); });
    return true;
}();

}  // namespace

struct ClientRoot::Kept {
    int64_t mNeedUnloadUnusedAssetsWeight = 0;
};

void ClientRoot::UnloadUnusedAssets(int weight) {
    int64_t& mNeedUnloadUnusedAssetsWeight = Renewed<Kept>().mNeedUnloadUnusedAssetsWeight;
    mNeedUnloadUnusedAssetsWeight += weight;
    if (mNeedUnloadUnusedAssetsWeight < mNeedUnloadUnusedAssetsThreshold) return;
    mNeedUnloadUnusedAssetsWeight = 0;
    DoUnloadUnusedAssets(false);
}

void ClientRoot::DoUnloadUnusedAssets(bool onlyDoGcCollect) {
    if (onlyDoGcCollect) return DoGCCollect();
    StartCoroutineFunc(Purge());
}

void ClientRoot::DoGCCollect() {
    LuaScriptMgr::CollectGarbage();
    malloc_trim(0);
    BLog::Log("KeyPath: TclientProxy do gc.collect !");
}

Routine ClientRoot::Purge() {
    BLog::Log("KeyPath: Do UnloadUnusedAssets!");
    // An asset goes by itself with its last holder, but that may be a script value that waits to be collected.
    LuaScriptMgr::CollectGarbage();
    Resources::UnloadUnusedAssets();
    co_await NextFrame();
    // The scripts may have dropped more in the frame that the unload took.
    try {
        LuaScriptMgr::CollectGarbage();
        malloc_trim(0);
    } catch (const std::exception& failure) {
        BLog::Log(" GC.Collect() has error : {0}", failure.what());
    }
    Renewed<Kept>().mNeedUnloadUnusedAssetsWeight = 0;
}

}  // namespace ferro
