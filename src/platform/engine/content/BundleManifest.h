#pragma once

#include <string>
#include <vector>

#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"
#include "platform/engine/scene/Asset.h"

namespace ferro {

/// A `.manifest.json` file: a set of bundles, and which of them each one needs open.
class BundleManifest final : public Asset {
    FERRO_OBJECT(BundleManifest, Asset);

public:
    using Entries = std::vector<std::pair<std::string, std::vector<std::string>>>;

    explicit BundleManifest(const Entries& directDependencies);

    /// In stored order.
    const std::vector<std::string>& GetAllBundles() const { return mBundles; }
    /// Direct and indirect ones, each once and after its own; never the bundle itself, whose name may be in any case.
    std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

private:
    std::vector<std::string> mBundles;
    TextMap<std::vector<std::string>> mDirectDependencies;  ///< By name in lower case.
};

}  // namespace ferro
