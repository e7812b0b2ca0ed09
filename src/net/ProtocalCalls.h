#pragma once

#include "net/Protocal.h"

namespace ferro {

/// Protocal as the scripts call it. Unlike other classes it is lenient: most of its functions only log a wrong
/// argument count and go on, and a missing argument reads as 0 or as empty.
class ProtocalCalls {
public:
    static int New(lua_State* L);
    static int SetFileSavePath(lua_State* L);
    static int SetFileSaveFormate(lua_State* L);
    static int Send(lua_State* L);
    static int pset_gs_id(lua_State* L);
    static int pcur_msg_to_hex_string(lua_State* L);

    static int ReadFMT(lua_State* L);
    static int ReadFileHelp(lua_State* L);
    /// With a state handle before their arguments, the single readers consume the field and answer nothing.
    /// The handle is only a number from a script, so it is never followed.
    static int ReadString(lua_State* L);
    template <char Code, auto PlainReader>
    static int ReadNumber(lua_State* L) {
        if (lua_gettop(L) == 0) return Answer(L, PlainReader());
        if (lua_gettop(L) != 1) return RefuseArguments(L);
        Protocal::ReadNumber(Code, L);
        return 0;
    }

    static int WriteBegin(lua_State* L);
    /// The values follow the format, or stand in one table or array.
    static int WriteFmt(lua_State* L);
    static int WriteFMT(lua_State* L);
    static int WriteString(lua_State* L);
    static int WriteFileHelp(lua_State* L);
    template <char Code>
    static int WriteNumber(lua_State* L) {
        CheckCount(L, 1);
        return Answer(L, Protocal::WriteNumber(Code, L, 1));
    }

    template <Protocal::Buffer& Buffer>
    static LuaArray* GetBuffer() {
        return &Buffer;
    }
    /// Copies as much of `content` as fits; the rest becomes zero.
    static void SetWriteBuffer(const Bytes& content);

private:
    static void CheckCount(lua_State* L, int count);
    static int RefuseArguments(lua_State* L);

    template <class T>
    static int Answer(lua_State* L, const T& value) {
        Push(L, value);
        return 1;
    }
};

}  // namespace ferro
