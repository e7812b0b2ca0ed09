#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ferro {

/// A loaded bundle.
struct ResourceInfo {
    std::string mPath;  ///< The full resource path.
    std::string mName;  ///< Of the atlas, or the icon path.
};

/// The atlas and icon bundles that have been loaded.
class UILoadResource {
public:
    /// A path that is known keeps its entry.
    void AddResourceInfo(std::string path, std::string name);
    /// By the full path; null for an unknown one. It lasts until the next change.
    const ResourceInfo* GetResourceInfo(std::string_view path) const;
    /// By any part of the path, so that a relative one is found too.
    bool Contains(std::string_view path) const;
    void Remove(std::string_view path);

private:
    std::vector<ResourceInfo> mReourceList;
};

}  // namespace ferro
