/*
 * Looks up shader texts among the embedded files. Includes are found by path with a scan on each
 * call, and whole shaders by the name in their text through an index built once.
 */
#include "platform/engine/render/ShaderFiles.h"

#include "platform/engine/base/Text.h"
#include "platform/engine/content/EmbeddedFiles.h"

namespace ferro {
namespace {

constexpr std::string_view kFolder = "shaders/";
constexpr std::string_view kNameDirective = "@shader ";

TextMap<std::string_view> IndexShaders() {
    TextMap<std::string_view> shaders;
    for (const EmbeddedFile& file : EmbeddedFiles()) {
        if (!file.path.ends_with(".shader")) continue;
        shaders.emplace(ShaderFiles::NameIn(AsText(file.content)), AsText(file.content));
    }
    return shaders;
}

}  // namespace

std::optional<std::string> ShaderFiles::ReadInclude(std::string_view path) {
    for (const EmbeddedFile& file : EmbeddedFiles()) {
        // The rest of the path must match in full: "shaders/lib/a" is found as "lib/a", not as
        // "a".
        if (file.path.starts_with(kFolder) && file.path.substr(kFolder.size()) == path) {
            return std::string(AsText(file.content));
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> ShaderFiles::FindShader(std::string_view name) {
    // Built on the first call, which the language makes thread-safe for a local static. It is
    // never deleted, so lookups still work while the program shuts down.
    static const auto& shaders = *new TextMap<std::string_view>(IndexShaders());
    const auto found = shaders.find(name);
    return found == shaders.end() ? std::nullopt : std::optional(found->second);
}

std::string_view ShaderFiles::NameIn(std::string_view text) {
    for (const std::string_view line : Split(text, '\n')) {
        // The directive ends in a space, so "@shaders x" does not match. The first matching line
        // decides, and indentation before it is allowed.
        if (Trim(line).starts_with(kNameDirective)) return Trim(Trim(line).substr(kNameDirective.size()));
    }
    return {};
}

}  // namespace ferro
