#pragma once

#include "platform/engine/content/Bundle.h"

namespace ferro {

/// A base of `Util`. Main thread only.
struct BundleHelpers {
    /// Frames that a delayed unload waits on top of CommonConst::BundleDelayUnLoadFrame.
    static inline int DelayUnloadFrameConnt = 5;

    /// Closes the bundle a few frames from now, if it is still open then. What was loaded from it stays.
    static void DelayToUnload(Ref<Bundle> bundle);
};

}  // namespace ferro
