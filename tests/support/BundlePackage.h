#pragma once

#include "platform/engine/base/Signal.h"
#include "support/Bundles.h"
#include "support/ClientFolders.h"

namespace ferro {

/// An installed client without the client root: the resource service knows whatever is added here, and every frame
/// ticks the load scheduler. A bundle that starts to load in one frame is in by the next.
class BundlePackage : public ClientFolders {
public:
    BundlePackage();
    ~BundlePackage();

    /// Adds or replaces the bundle of a name such as "model/hero.ferro3d", and returns its resource path.
    std::string AddBundle(std::string_view resName, const TestFiles& files);
    /// By resource path, such as "/misc/android/model_shader.json".
    void AddFile(std::string_view path, std::string_view content);

private:
    Subscription mTick;
};

}  // namespace ferro
