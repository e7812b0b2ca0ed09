#pragma once

#include "platform/binding/Lua.h"

namespace ferro {

/// Opens the table `int64`, for integers that a Lua number cannot hold exactly: `int64.new(number or text)`,
/// `int64.tostring`, `int64.tonumber`, and the operators of its values, which wrap around.
void OpenInt64(lua_State* L);

}  // namespace ferro
