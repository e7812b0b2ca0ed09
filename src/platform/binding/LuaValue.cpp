/*
 * Keeps script values in numbered Lua references that C++ copies share. To read one, the code
 * pushes it onto the main thread's stack under a guard, converts it there and lets the guard
 * restore the stack. Once the state is closed, PrepareState finds no main thread and values read
 * as nil. LuaCall stacks message handler, function and arguments in that order, and its destructor
 * clears what is left.
 */
#include "platform/binding/LuaValue.h"

#include "platform/binding/LuaState.h"

namespace ferro {

// Shared by the copies of a LuaValue, so the number is dropped once, with the last of them.
struct LuaValue::Reference {
    Reference(std::shared_ptr<LuaReferences> references, int number, int type)
        : references(std::move(references)), number(number), type(type) {}
    ~Reference() { references->Drop(number); }

    std::shared_ptr<LuaReferences> references;
    int number;
    int type;
};

LuaValue::LuaValue(lua_State* L, int index) {
    // Nil takes no reference, so a default LuaValue and a stored nil are the same.
    if (lua_isnoneornil(L, index)) return;
    const std::shared_ptr<LuaReferences>& references = LuaState::Of(L).GetReferences();
    mReference = std::make_shared<Reference>(references, references->Take(L, index), lua_type(L, index));
}

int LuaValue::GetType() const {
    return mReference && mReference->references->GetMainThread() ? mReference->type : LUA_TNIL;
}

lua_State* LuaValue::PrepareState() const {
    lua_State* L = mReference ? mReference->references->GetMainThread() : nullptr;
    if (L) ReserveStack(L);
    return L;
}

void LuaValue::PushOnto(lua_State* L) const {
    IsNil() ? lua_pushnil(L) : lua_rawgeti(L, LUA_REGISTRYINDEX, mReference->number);
}

double LuaValue::ToNumber() const {
    lua_State* L = PrepareState();
    if (!L) return 0;
    const LuaStackGuard guard(L);
    PushOnto(L);
    return lua_tonumber(L, -1);
}

std::string LuaValue::ToString() const {
    return GetType() == LUA_TSTRING || GetType() == LUA_TNUMBER ? As<std::string>() : "";
}

bool LuaValue::ToBoolean() const {
    return GetType() == LUA_TBOOLEAN ? As<bool>() : !IsNil();
}

bool LuaValue::operator==(const LuaValue& other) const {
    lua_State* L = PrepareState();
    // This side is nil here, so only another nil equals it; `false` does not.
    if (!L) return other.IsNil();
    const LuaStackGuard guard(L);
    PushOnto(L);
    other.PushOnto(L);
    return lua_rawequal(L, -1, -2) != 0;
}

LuaValue LuaTable::operator[](std::string_view key) const {
    lua_State* L = PrepareState();
    if (!L) return {};
    const LuaStackGuard guard(L);
    PushOnto(L);
    Push(L, key);
    lua_rawget(L, -2);
    // The result takes its own reference before the guard clears the stack.
    return {L, -1};
}

LuaValue LuaTable::operator[](int index) const {
    lua_State* L = PrepareState();
    if (!L) return {};
    const LuaStackGuard guard(L);
    PushOnto(L);
    lua_rawgeti(L, -1, index);
    return {L, -1};
}

int LuaTable::GetLength() const {
    lua_State* L = PrepareState();
    if (!L) return 0;
    const LuaStackGuard guard(L);
    PushOnto(L);
    return CheckSequenceLength(L, -1);
}

std::vector<std::pair<LuaValue, LuaValue>> LuaTable::GetEntries() const {
    std::vector<std::pair<LuaValue, LuaValue>> entries;
    lua_State* L = PrepareState();
    if (!L) return entries;
    const LuaStackGuard guard(L);
    PushOnto(L);
    // lua_next needs the key left on top, so each round pops just the value.
    for (lua_pushnil(L); lua_next(L, -2) != 0; lua_pop(L, 1)) entries.emplace_back(LuaValue(L, -2), LuaValue(L, -1));
    return entries;
}

LuaCall::LuaCall(const LuaFunction& function) {
    if (lua_State* L = function.PrepareState()) {
        Begin(L);
        // The stack now holds the function itself, so it survives even if the call destroys the
        // LuaFunction.
        function.PushOnto(L);
    }
}

LuaCall::LuaCall(lua_State* L, std::string_view path) {
    ReserveStack(L);
    Begin(L);
    if (LuaState::PushGlobal(L, path) == LUA_TFUNCTION) return;
    // Drops the handler and the non-function; with mThread null the destructor then leaves the
    // stack alone.
    lua_pop(L, 2);
    mThread = nullptr;
}

LuaCall::~LuaCall() {
    if (mThread) lua_settop(mThread, mHandler - 1);
}

void LuaCall::Begin(lua_State* L) {
    mThread = L;
    LuaState::PushMessageHandler(L);
    mHandler = lua_gettop(L);
}

bool LuaCall::Finish(int argumentCount, int resultCount) {
    if (lua_pcall(mThread, argumentCount, resultCount, mHandler) == 0) return true;
    LuaState::LogFailedCall(mThread);
    return false;
}

std::vector<LuaValue> LuaCall::TakeResults() const {
    // With the handler in slot 5 and two results, this reads slots 6 and 7.
    return Convert<LuaVarargs>::Get(mThread, mHandler + 1);
}

LuaFunction Convert<LuaFunction>::Get(lua_State* L, int index) {
    if (!Matches(L, index)) LogTypeError(L, index, "function");
    return LuaFunction(LuaValue(L, index));
}

LuaTable Convert<LuaTable>::Get(lua_State* L, int index) {
    if (!Matches(L, index)) LogTypeError(L, index, "table");
    return LuaTable(LuaValue(L, index));
}

LuaVarargs Convert<LuaVarargs>::Get(lua_State* L, int index) {
    LuaVarargs values;
    // `index` must count from the bottom of the stack; past the top, the result is empty.
    for (const int top = lua_gettop(L); index <= top; ++index) values.emplace_back(L, index);
    return values;
}

}  // namespace ferro
