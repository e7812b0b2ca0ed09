#pragma once

#include "platform/engine/scene/Behaviour.h"

namespace ferro {

/// What every layer needs of the client root; the base of `tClientProxy`. It serves whether or not that component
/// exists. Main thread only.
class ClientRoot {
public:
    /// Real seconds since the start. It is set before anything else of a frame runs, and is 0 before the first.
    static inline float GlobalNowTime = 0;
    /// Set while the client root exists.
    static inline Handle<FerroBehaviour> instance;
    /// The resource update has been restarted, so every reload from now on is a reconnect.
    static inline bool IsReConnect = false;
    /// "main.lua" has run, which it does once in a process.
    static inline bool mLoadMainLua = false;
    /// Whether the engine's errors are forwarded to the log.
    static inline bool m_upload_runtime_error = false;
    static inline int mNeedUnloadUnusedAssetsThreshold = 600;

    /// Runs the routine's first step inside this call. It outlives scene changes.
    static RoutineHandle StartCoroutineFunc(Routine routine) { return RoutineScheduler::Start(std::move(routine)); }
    static void StopCoroutineFunc(const RoutineHandle& routine) { routine.Stop(); }

    /// Adds weight, and purges once the sum reaches the threshold.
    static void UnloadUnusedAssets(int weight);
    /// Frees the assets that nothing uses and, a frame later, collects; with `onlyDoGcCollect` it only collects, at
    /// once.
    static void DoUnloadUnusedAssets(bool onlyDoGcCollect);
    /// Frees the script values that nothing holds any more, and hands freed memory back to the system.
    static void DoGCCollect();

    /// The weight added since the last purge, in `Immortal<std::shared_ptr<ClientRoot::Kept>>()`. Where that is
    /// emptied, none has been added.
    struct Kept;

private:
    static Routine Purge();
};

}  // namespace ferro
