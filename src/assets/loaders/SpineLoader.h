#pragma once

#include "platform/binding/LuaValue.h"
#include "platform/engine/scene/Routine.h"

namespace ferro {

/// Loads the 2D skeletons below "spine/" for the scripts. A skeleton's template is kept while it has instances, and for
/// CommonConst::SpineResCacheTime after the last. Main thread only.
class SpineLoader {
public:
    /// Loads the manifest, which says what each skeleton needs, and then the shaders that it lists.
    static void LoadManifest();

    /// Hands `callback` a new instance, which is the script's to destroy: at the end of this frame when the template is
    /// there, and else as soon as it is loaded, perhaps inside this call. A failed load calls nobody. Without a
    /// manifest only the skeleton's own bundle is loaded.
    static void LoadSpine(std::string spineName, LuaFunction callback);

    /// Lets go of one idle template a frame, for ever.
    static Routine Update();

    /// What it keeps for the process, in `Immortal<std::shared_ptr<SpineLoader::Kept>>()`. Where that is emptied, the
    /// next use starts without the manifest, templates or shader bundles.
    struct Kept;

    /// Folds the first "/.." with the folder before it.
    static std::string NormalizePath(std::string url);
};

}  // namespace ferro
