/*
 * Adapts script calls to Protocal: each function takes its arguments from the Lua stack, calls the
 * codec and returns how many results it leaves for the script. Texts are passed on as views of
 * strings on that stack, so the arguments must stay there until the codec is done. Calls with
 * several accepted shapes, such as ReadString and WriteFmt, tell them apart by the number of
 * arguments.
 */
#include "net/ProtocalCalls.h"

#include <algorithm>

#include "core/LuaScriptMgr.h"
#include "platform/binding/Dispatch.h"
#include "platform/binding/LuaState.h"
#include "platform/engine/base/Immortal.h"

namespace ferro {
namespace {

/// A received type is signed, and a script may send it back as it got it.
uint32_t UnsignedAt(lua_State* L, int position) {
    // The step through int64_t keeps negative numbers defined: -2 becomes 4294967294, whereas a
    // direct cast of a negative double to an unsigned type is undefined in C++.
    return static_cast<uint32_t>(ToInteger<int64_t>(lua_tonumber(L, position)));
}

Protocal::Value ValueAt(lua_State* L, int position) {
    switch (lua_type(L, position)) {
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return lua_toboolean(L, position) != 0;
        case LUA_TNUMBER: return lua_tonumber(L, position);
        // The type decides, not the content, so the string "12" stays a text here and becomes a
        // number only if its field asks for one.
        case LUA_TSTRING: return Protocal::TextAt(L, position);
        default: return Protocal::OtherValue();
    }
}

}  // namespace

void ProtocalCalls::CheckCount(lua_State* L, int count) {
    LuaScriptMgr::CheckArgsCount(L, count);
}

int ProtocalCalls::RefuseArguments(lua_State* L) {
    LuaState::LogScriptError(L, "invalid arguments to method: " + Dispatch::GetRunningMember(L).fullName);
    return 0;
}

int ProtocalCalls::New(lua_State* L) {
    // The state of Protocal is static, so every object made here works on the same buffers and
    // positions.
    return lua_gettop(L) == 0 ? Answer(L, std::make_shared<Protocal>()) : RefuseArguments(L);
}

int ProtocalCalls::SetFileSavePath(lua_State* L) {
    CheckCount(L, 1);
    Protocal::SetFileSavePath(Protocal::TextAt(L, 1));
    return 0;
}

int ProtocalCalls::SetFileSaveFormate(lua_State* L) {
    CheckCount(L, 1);
    Protocal::SetFileSaveFormate(Protocal::TextAt(L, 1));
    return 0;
}

int ProtocalCalls::Send(lua_State* L) {
    CheckCount(L, 1);
    return Answer(L, Protocal::Send(UnsignedAt(L, 1)));
}

int ProtocalCalls::pset_gs_id(lua_State* L) {
    CheckCount(L, 2);
    return Answer(L, 0);
}

int ProtocalCalls::pcur_msg_to_hex_string(lua_State* L) {
    CheckCount(L, 2);
    return Answer(L, 1);
}

int ProtocalCalls::ReadFMT(lua_State* L) {
    CheckCount(L, 1);
    // The format stays at position 1 and the values are pushed above it; the returned count makes
    // Lua take just those.
    return Protocal::ReadFMT(Protocal::TextAt(L, 1), L);
}

int ProtocalCalls::ReadFileHelp(lua_State* L) {
    CheckCount(L, 0);
    return Protocal::ReadFileHelp(L);
}

int ProtocalCalls::ReadString(lua_State* L) {
    if (lua_gettop(L) == 1) return Answer(L, Protocal::ReadString(ToInteger(lua_tonumber(L, 1))));
    if (lua_gettop(L) != 2) return RefuseArguments(L);
    // Here position 1 holds the handle and position 2 the length. The text is pushed, but
    // returning 0 discards it, so the call only moves the read position.
    Protocal::ReadString(L, ToInteger(lua_tonumber(L, 2)));
    return 0;
}

int ProtocalCalls::WriteBegin(lua_State* L) {
    CheckCount(L, 1);
    return Answer(L, Protocal::WriteBegin(UnsignedAt(L, 1)));
}

int ProtocalCalls::WriteFmt(lua_State* L) {
    if (lua_gettop(L) == 2 && (lua_istable(L, 2) || ObjectTranslator::Find<LuaArray>(L, 2))) {
        const int length = CheckSequenceLength(L, 2);
        ReserveStack(L, length);
        for (int i = 0; i < length; ++i) PushSequenceElement(L, 2, i);
        // Removing the table moves its elements down to position 2, as if they had been passed
        // singly: format, {7, 8}, 7, 8 becomes format, 7, 8. A table among further arguments is
        // not unpacked and counts as an OtherValue.
        lua_remove(L, 2);
    }
    // Kept from call to call, so that a write allocates nothing.
    auto& values = Immortal<std::vector<Protocal::Value>>();
    const std::string_view format = Protocal::TextAt(L, 1);
    // The entries of the previous call may view strings that Lua has since freed, so they are
    // dropped before anything reads them.
    values.clear();
    for (int position = 2; position <= lua_gettop(L); ++position) values.push_back(ValueAt(L, position));
    return Answer(L, Protocal::WriteFmt(format, values));
}

int ProtocalCalls::WriteFMT(lua_State* L) {
    return Answer(L, Protocal::WriteFMT(Protocal::TextAt(L, 1), L));
}

int ProtocalCalls::WriteString(lua_State* L) {
    CheckCount(L, 2);
    return Answer(L, Protocal::WriteString(L, 1, ToInteger(lua_tonumber(L, 2))));
}

int ProtocalCalls::WriteFileHelp(lua_State* L) {
    CheckCount(L, 1);
    return Answer(L, Protocal::WriteFileHelp(L, 1));
}

void ProtocalCalls::SetWriteBuffer(const Bytes& content) {
    Bytes& buffer = Protocal::g_write_msg.elements;
    // The content is copied into the existing elements because the buffer must keep its size. The
    // write position is left as it is.
    const auto end = std::copy_n(content.begin(), std::min(content.size(), buffer.size()), buffer.begin());
    std::fill(end, buffer.end(), 0);
}

}  // namespace ferro
