#pragma once

#include <functional>

#include "platform/engine/content/Bundle.h"
#include "platform/engine/scene/Routine.h"

namespace ferro {

/// Loads a map that is a whole scene, and then the template of static objects that goes with it.
class SceneLoadManager {
public:
    static SceneLoadManager& GetInstance();

    /// `onSceneLoad` is called with true when the scene is in, with or without its static objects, and with false when
    /// there is no name or the scene's bundle fails, perhaps inside this call. It is never called when another load
    /// begins first.
    void LoadScene(std::string sceneName, std::function<void(bool loaded)> onSceneLoad);
    /// Drops the load that is under way.
    void Abandon();

    /// Of the second bundle, and of the template in it.
    static std::string GetExtraName(std::string_view sceneName);
    /// False when there is no such template.
    static bool PlaceExtraObjects(std::string_view sceneName, const Ref<Bundle>& bundle);

private:
    struct Load {
        int number;
        std::string sceneName;
        std::function<void(bool loaded)> OnSceneLoad;
    };

    Routine LoadSceneAsset(Load load);

    int mLoadNumber = 0;
};

}  // namespace ferro
