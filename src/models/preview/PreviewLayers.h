#pragma once

#include "platform/engine/scene/GameObject.h"

namespace ferro {

/// Remembers the layers that previews take from objects, so that nothing goes into a pool on a layer that the scene's
/// camera does not see. It goes by object, since what hangs from a previewed model may leave it and be pooled alone.
struct PreviewLayers {
    /// Puts the object and all below it on that layer.
    static void Assign(GameObject& root, int layer);
    /// Gives the object and all below it what they had before their first Assign.
    static void Restore(GameObject& root);
};

}  // namespace ferro
