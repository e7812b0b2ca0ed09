#include "support/Bundles.h"

#include "platform/engine/content/BundleFiles.h"

namespace ferro {

std::string MakeBundle(const TestFiles& files, std::string_view name) {
    std::vector<ZipFile> entries;
    for (const auto& [path, content] : files) entries.push_back({path, ToBytes(content)});
    if (std::ranges::count(entries, BundleFiles::kDescription, &ZipFile::name) == 0) {
        const Json description = Json::Members{{"name", name}};
        entries.push_back({std::string(BundleFiles::kDescription), ToBytes(description.ToText())});
    }
    return std::string(AsText(WriteZip(entries)));
}

Ref<Bundle> OpenBundle(const TestFiles& files, std::string_view name) {
    return Bundle::FromMemory(ToBytes(MakeBundle(files, name)));
}

}  // namespace ferro
