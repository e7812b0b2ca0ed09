#include "platform/binding/LuaArray.h"

namespace ferro {

int CheckSequenceLength(lua_State* L, int index) {
    if (!lua_istable(L, index)) {
        const LuaArray* array = ObjectTranslator::Fetch<LuaArray>(L, index);
        return array ? array->GetLength() : 0;
    }
    // Up to the first gap: `#` of a sparse table can be any of its borders, however far out.
    int length = 0;
    for (bool present = true; present; lua_pop(L, 1)) {
        lua_rawgeti(L, index, length + 1);
        present = !lua_isnil(L, -1);
        length += present ? 1 : 0;
    }
    return length;
}

void PushSequenceElement(lua_State* L, int index, int element) {
    if (lua_istable(L, index)) return lua_rawgeti(L, index, element + 1);
    Convert<LuaArray>::Get(L, index).PushElement(L, element);
}

}  // namespace ferro
