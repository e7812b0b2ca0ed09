#pragma once

#include <string>

#include "assets/model_cache/EntityType.h"

namespace ferro {

class ObjectSpawn;

/// Who waits for which texture of a model's material. A key is the material's name followed by the texture's.
struct AsyncTextureBook {
    /// The spawner's template, or its change of parts, is held back until that key is reported.
    static void AddAsyncTexture(const std::string& keyName, ObjectSpawn& waiter);
    static bool IsOnItsWay(const std::string& keyName);

    /// The texture is in. This may complete a change of parts, and so run scripts.
    static void AsyncTextureBack(const std::string& keyName);
    /// The texture will not come, so every load that waits for it fails.
    static void AsyncTextureFailed(const std::string& keyName);

    /// The kind of the first living model that waits for it; Monster without one.
    static EntityType GetTextureUsedModelType(const std::string& keyName);
};

}  // namespace ferro
