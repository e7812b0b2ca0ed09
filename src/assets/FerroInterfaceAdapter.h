#pragma once

#include "platform/engine/content/Bundle.h"

namespace ferro {

/// The loads out of bundles, with the checks that they share.
class FerroInterfaceCore {
public:
    /// Logs an error and gives none without a bundle or a name.
    static Ref<Asset> Load(const Ref<Bundle>& bundle, std::string_view name,
                           const TypeInfo& type = Asset::StaticType());
    /// Empty without a bundle.
    static std::vector<Ref<Asset>> LoadAll(const Ref<Bundle>& bundle);
    /// Replaces the current scene in a later frame.
    static std::shared_ptr<Operation> LoadLevelAsync(std::string scene);
    static std::vector<std::string> GetAllScenePaths(const Ref<Bundle>& bundle);
    /// The name of the read-only package's folder.
    static std::string GetShippedAssets() { return "ShippedAssets"; }
};

/// What the game calls: the same, and each asset load is a sample of the profiling recorder while that is on.
class FerroInterfaceAdapter : public FerroInterfaceCore {
public:
    static Ref<Asset> Load(const Ref<Bundle>& bundle, std::string_view resName);
    static Ref<Asset> Load(const Ref<Bundle>& bundle, std::string_view name, const TypeInfo& type);
    template <class T>
    static Ref<T> Load(const Ref<Bundle>& bundle, std::string_view name) {
        return Cast<T>(Load(bundle, name, T::StaticType()));
    }
    static std::vector<Ref<Asset>> LoadAll(const Ref<Bundle>& bundle);
};

}  // namespace ferro
