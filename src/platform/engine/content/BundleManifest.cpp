#include "platform/engine/content/BundleManifest.h"

#include <unordered_set>

#include "platform/engine/content/Importer.h"
#include "platform/engine/scene/Describe.h"

namespace ferro {
namespace {

const Importer kImporter({".manifest.json"}, BundleManifest::StaticType, [](SourceFile& file) -> AssetMaker {
    const Json data = file.ParseJson();
    BundleManifest::Entries entries;
    for (const auto& [bundle, dependencies] : data.AsObject()) {
        std::vector<std::string> names;
        for (const Json& name : dependencies.AsArray()) names.push_back(name.AsString());
        entries.emplace_back(bundle, std::move(names));
    }
    return [entries = std::move(entries)](ImportContext& context) { context.Add(MakeAsset<BundleManifest>(entries)); };
});

}  // namespace

FERRO_DESCRIBE(BundleManifest) {}

BundleManifest::BundleManifest(const Entries& directDependencies) {
    for (const auto& [bundle, dependencies] : directDependencies) {
        if (mDirectDependencies.emplace(ToLower(bundle), dependencies).second) mBundles.push_back(bundle);
    }
}

std::vector<std::string> BundleManifest::GetAllDependencies(std::string_view bundle) const {
    struct Visit {
        std::string_view bundle;
        std::span<const std::string> remaining;
    };

    // A walk with its own stack, since the length of a chain is up to the file.
    std::vector<Visit> path;
    std::unordered_set<std::string> seen;
    const auto enter = [&](std::string_view name) {
        const auto [key, isNew] = seen.insert(ToLower(name));
        if (!isNew) return;
        path.push_back({name, {}});
        if (const auto found = mDirectDependencies.find(*key); found != mDirectDependencies.end()) {
            path.back().remaining = found->second;
        }
    };

    std::vector<std::string> dependencies;
    for (enter(bundle); !path.empty();) {
        Visit& visit = path.back();
        if (visit.remaining.empty()) {
            if (path.size() > 1) dependencies.emplace_back(visit.bundle);
            path.pop_back();
        } else {
            enter(std::exchange(visit.remaining, visit.remaining.subspan(1)).front());
        }
    }
    return dependencies;
}

}  // namespace ferro
