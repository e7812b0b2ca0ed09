/*
 * Starts a coroutine that counts frames and then closes a bundle.
 */
#include "shell/util/BundleHelpers.h"

#include "core/ClientRoot.h"
#include "core/CommonConst.h"

namespace ferro {
namespace {

Routine UnloadLater(Ref<Bundle> bundle) {
    // The sum is read anew before each frame, so a change of DelayUnloadFrameConnt also reaches
    // unloads that are already waiting.
    for (int64_t waited = 0;
         waited < int64_t{CommonConst::BundleDelayUnLoadFrame} + BundleHelpers::DelayUnloadFrameConnt; ++waited) {
        co_await NextFrame();
    }
    if (bundle) bundle->Unload(false);
}

}  // namespace

void BundleHelpers::DelayToUnload(Ref<Bundle> bundle) {
    ClientRoot::StartCoroutineFunc(UnloadLater(std::move(bundle)));
}

}  // namespace ferro
