#pragma once

#include <filesystem>
#include <string_view>

#include "platform/engine/base/Json.h"

namespace ferro {

/// The content of `settings.json`: keys, seeds and what the desktop host answers. It is filled before the game starts
/// and only read afterwards, from any thread. Whoever reads a setting supplies its default.
class Settings {
public:
    /// Throws DataError, naming the file, when it cannot be read or holds no JSON object.
    static void Load(const std::filesystem::path& file);
    static void Replace(Json content);

    /// The value at a dotted path such as "host.channel"; null when it is absent.
    static const Json& Get(std::string_view path);
};

}  // namespace ferro
