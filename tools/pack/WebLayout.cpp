#include "WebLayout.h"

#include "assets/web/WebResLoader.h"
#include "core/WebGL_Confing.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

std::string DirectoryOf(std::string_view path) {
    return std::string(path.substr(0, path.rfind('/')));
}

bool IsPlatformFile(std::string_view path) {
    return path.starts_with("/platform/");
}

/// These may hold keys, and no client asks a server for them.
bool IsOnlyBuiltIn(std::string_view path) {
    return path == "/settings.json" || path == "/scriptspak/engineconfig.lua" || path == "/misc/loading.lua";
}

/// A mini-game takes these from its own package, the script packages while they are up to date.
bool IsAlsoBuiltIn(std::string_view path, std::string_view platform) {
    return IsPlatformFile(path) || path.ends_with(".pak") || path == WebResLoader::GetCircleShadowPath(platform) ||
           std::ranges::count(WebGL_Confing::WXPackageResList, path) > 0;
}

}  // namespace

WebLayout WebLayout::Of(const std::map<std::string, VersionedFile>& files, const std::string& platform) {
    const auto renamed = [&](std::string_view path) { return ReplaceAll(path, "/android/", "/" + platform + "/"); };
    std::map<std::string, int> versions;
    for (const auto& [source, file] : files) {
        if (IsOnlyBuiltIn(source) || IsPlatformFile(source) || DirectoryOf(source).empty()) continue;
        int& version = versions[DirectoryOf(renamed(source))];
        version = std::max(version, file.version);
    }

    WebLayout layout;
    for (const auto& [source, file] : files) {
        const std::string path = renamed(source);
        if (IsOnlyBuiltIn(path) || IsAlsoBuiltIn(path, platform)) layout.builtIn[path] = file.content;
        if (IsOnlyBuiltIn(path)) continue;

        const auto version = versions.find(DirectoryOf(path));
        if (version != versions.end())
            layout.served[WebResLoader::GetVersionedName(path, version->second)] = file.content;
        // The boot asks for its font before it knows any version.
        if (version == versions.end() || path == WebResLoader::GetBootFontPath(platform))
            layout.served[path] = file.content;
    }
    layout.served["/version/remote/" + platform + "_remote_file_v2.json"] =
        ToBytes(Json(Json::Members(versions.begin(), versions.end())).ToText(1));
    return layout;
}

}  // namespace ferro
