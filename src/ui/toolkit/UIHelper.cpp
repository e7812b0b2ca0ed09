/*
 * Has the Lua side log its own call stack.
 */
#include "ui/toolkit/UIHelper.h"

#include "core/LuaScriptMgr.h"

namespace ferro {

void UIHelper::PrintLuaStack() {
    LuaScriptMgr::DoString("loginfo(debug.traceback())");
}

}  // namespace ferro
