#pragma once

#include <memory>

#include "platform/engine/scene/Object.h"

namespace ferro {

/// What ends with the frame: deferred destructions, assets that nobody holds, and memory that a caller may still be
/// standing in.
class Disposal {
public:
    /// Keeps `object` until the frame is over. Pools drop their records through this.
    static void FreeAfterFrame(std::unique_ptr<Tracked> object);

    /// For the engine's own use.
    static void DestroyAt(Handle<Object> object, double gameTime);
    static void NoteUnreferenced(Asset& asset);
    static void Run();

private:
    static bool DestroyDueObjects();
    static bool DestroyUnreferencedAssets();
};

}  // namespace ferro
