/*
 * Gives scripts a 64-bit integer type, held as tagged user data with a common metatable. Each
 * operator converts its operands to int64_t, then pushes a newly boxed result or, for comparisons,
 * a boolean. OpenInt64 must run before the first value is boxed, since PushInt64 looks the
 * metatable up by name.
 */
#include "platform/binding/Int64.h"

#include <functional>

#include "platform/binding/Convert.h"
#include "platform/binding/LuaState.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

constexpr const char* kTypeName = "int64";

struct BoxedInt64 {
    static constexpr uint64_t kTag = 0x4665'7272'6F49'3634;

    uint64_t tag;
    int64_t value;
};

int PushInt64(lua_State* L, int64_t value) {
    new (lua_newuserdata(L, sizeof(BoxedInt64))) BoxedInt64{BoxedInt64::kTag, value};
    luaL_getmetatable(L, kTypeName);
    lua_setmetatable(L, -2);
    return 1;
}

int64_t Operand(lua_State* L, int index) {
    return Convert<int64_t>::Get(L, index);
}

template <class Operation>
int Wrapping(lua_State* L) {
    // Signed overflow is undefined in C++, so the sum is done unsigned: 9223372036854775807 + 1
    // becomes -9223372036854775808.
    const uint64_t result = Operation()(static_cast<uint64_t>(Operand(L, 1)), static_cast<uint64_t>(Operand(L, 2)));
    return PushInt64(L, static_cast<int64_t>(result));
}

int Negate(lua_State* L) {
    // The lowest value has no positive counterpart and comes back unchanged.
    return PushInt64(L, static_cast<int64_t>(0 - static_cast<uint64_t>(Operand(L, 1))));
}

template <bool Remainder>
int Divide(lua_State* L) {
    const int64_t divisor = Operand(L, 2);
    if (divisor == 0) {
        LuaState::LogScriptError(L, "int64 division by zero");
        return 0;
    }
    // The lowest value divided by -1 would trap.
    if (divisor == -1) return Remainder ? PushInt64(L, 0) : Negate(L);
    // C++ rounds towards zero: -7 / 2 gives -3 and the remainder -1, where Lua's own `%` on
    // numbers gives 1.
    return PushInt64(L, Remainder ? Operand(L, 1) % divisor : Operand(L, 1) / divisor);
}

template <class Comparison>
int Compare(lua_State* L) {
    lua_pushboolean(L, Comparison()(Operand(L, 1), Operand(L, 2)));
    return 1;
}

int New(lua_State* L) {
    return PushInt64(L, Operand(L, 1));
}

int ToText(lua_State* L) {
    Push(L, std::to_string(Operand(L, 1)));
    return 1;
}

int ToNumber(lua_State* L) {
    Push(L, Operand(L, 1));
    return 1;
}

constexpr luaL_Reg kFunctions[] = {{"new", New}, {"tostring", ToText}, {"tonumber", ToNumber}, {}};

// Lua asks `__eq` only when both sides are user data, so `==` between a boxed value and a plain
// number is false without reaching Compare.
constexpr luaL_Reg kOperators[] = {
    {"__add", Wrapping<std::plus<>>},
    {"__sub", Wrapping<std::minus<>>},
    {"__mul", Wrapping<std::multiplies<>>},
    {"__div", Divide<false>},
    {"__mod", Divide<true>},
    {"__unm", Negate},
    {"__eq", Compare<std::equal_to<>>},
    {"__lt", Compare<std::less<>>},
    {"__le", Compare<std::less_equal<>>},
    {"__tostring", ToText},
    {},
};

}  // namespace

std::optional<int64_t> ToExactInt64(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TSTRING) return ParseInt64(Convert<std::string_view>::Get(L, index));
    const auto* boxed = static_cast<const BoxedInt64*>(lua_touserdata(L, index));
    // The size comes first, since smaller user data has no tag to read; light user data reports
    // length 0 and stops here too. The tag then rules out foreign user data of equal size.
    if (!boxed || lua_objlen(L, index) != sizeof(BoxedInt64) || boxed->tag != BoxedInt64::kTag) return std::nullopt;
    return boxed->value;
}

void OpenInt64(lua_State* L) {
    const LuaStackGuard guard(L);
    luaL_newmetatable(L, kTypeName);
    // Without a name the operators go into the table on top, the metatable; the next call creates
    // the global table for the functions.
    luaL_register(L, nullptr, kOperators);
    luaL_register(L, kTypeName, kFunctions);
}

}  // namespace ferro
