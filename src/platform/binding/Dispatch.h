#pragma once

#include "platform/binding/ClassInfo.h"

namespace ferro {

/// The functions through which every script call reaches a bound member. They are a boundary: an exception is logged
/// as a script error, and the script goes on without a result.
class Dispatch {
public:
    /// Pushes a function's closure, or a variable's light user data.
    static void PushMember(lua_State* L, const MemberInfo& member);

    /// `__index` and `__newindex` of handles and class tables. Their upvalue maps names to what PushMember gives.
    static int Index(lua_State* L);
    static int NewIndex(lua_State* L);
    /// `__gc` of handles.
    static int Collect(lua_State* L);

    // The members that every class of a kind gets.
    static int ToText(lua_State* L);
    /// A destroyed object equals nil and any other destroyed one.
    static int EngineObjectsEqual(lua_State* L);
    /// Reading `this` of a class with an indexer: a table with `get` and `set`, bound to the object.
    static int GetIndexer(lua_State* L);
    static int ConstructDelegate(lua_State* L);

    /// Inside a bound function, that function.
    static const MemberInfo& GetRunningMember(lua_State* L);
    /// The same for a caller that may be outside one, and then gets null.
    static const MemberInfo* FindRunningMember(lua_State* L);
};

}  // namespace ferro
