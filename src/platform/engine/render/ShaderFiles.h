#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ferro {

/// The built-in files below resources/shaders/, as text. Usable from any thread.
class ShaderFiles {
public:
    /// By its path below that folder.
    static std::optional<std::string> ReadInclude(std::string_view path);
    /// The ".shader" file whose "@shader" line has that name.
    static std::optional<std::string_view> FindShader(std::string_view name);

    /// What the "@shader" line of any shader file says; empty without one.
    static std::string_view NameIn(std::string_view text);
};

}  // namespace ferro
