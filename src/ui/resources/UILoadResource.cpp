/*
 * Keeps a list of loaded bundles, one entry per full path, and searches it from the front.
 */
#include "ui/resources/UILoadResource.h"

#include <algorithm>

namespace ferro {

void UILoadResource::AddResourceInfo(std::string path, std::string name) {
    if (!GetResourceInfo(path)) mReourceList.push_back({std::move(path), std::move(name)});
}

const ResourceInfo* UILoadResource::GetResourceInfo(std::string_view path) const {
    const auto found = std::ranges::find(mReourceList, path, &ResourceInfo::mPath);
    return found == mReourceList.end() ? nullptr : &*found;
}

bool UILoadResource::Contains(std::string_view path) const {
    // An empty path is refused, since find would report it at position 0 of every entry.
    return !path.empty() && std::ranges::any_of(mReourceList, [&](const ResourceInfo& info) {
        return info.mPath.find(path) != std::string::npos;
    });
}

void UILoadResource::Remove(std::string_view path) {
    const auto found = std::ranges::find(mReourceList, path, &ResourceInfo::mPath);
    // One erase is enough, because AddResourceInfo never lists a path twice.
    if (found != mReourceList.end()) mReourceList.erase(found);
}

}  // namespace ferro
