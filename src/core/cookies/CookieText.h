#pragma once

#include <optional>
#include <string>
#include <string_view>

struct lua_State;

namespace ferro {

/// The Lua source that rebuilds the table at a dotted path below `Cookies`. Values that cannot be written are logged
/// and left out. None when there is no table there, or it has a key that cannot be written, or it contains itself.
std::optional<std::string> WriteCookieText(lua_State* L, std::string_view path);

}  // namespace ferro
