/*
 * Runs a script section in a sandbox of its own and reads values out of the MobileTable that it
 * leaves. The constructor runs the source and insists on that table, so the getters can index it
 * without checking again. Publish crosses over to the game's Lua state: it first copies the
 * sandbox's globals as a whole, then assigns them to the game's globals one by one. A table in the
 * game state's registry remembers which names came from replies, so a later reply can replace
 * those but not the game's own.
 */
#include "update/flow/ReplyScript.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "core/LuaScriptMgr.h"
#include "platform/binding/Lua.h"
#include "platform/engine/base/Json.h"

namespace ferro {
namespace {

constexpr const char* kTableName = "MobileTable";
/// A reply's settings are a few kilobytes.
constexpr LuaSandbox::Limits kLimits{.bytes = 16 << 20, .steps = 1'000'000, .time = std::chrono::seconds(3)};
constexpr int kDeepestNesting = 64;

// What PushCopyOfGlobals needs, passed as a light userdata. It lives on the stack of Publish,
// which suffices because the closure runs before Publish returns.
struct Section {
    lua_State* state;
    LuaSandbox::Clock::time_point deadline;
};

/// Takes the Section as its upvalue, and leaves the copy of its globals.
int PushCopyOfGlobals(lua_State* game) {
    const auto& section = *static_cast<const Section*>(lua_touserdata(game, lua_upvalueindex(1)));
    LuaSandbox::PushCopy(section.state, LUA_GLOBALSINDEX, game, section.deadline, kDeepestNesting);
    return 1;
}

/// In the game state's registry: the globals that replies have brought to that state, which a later reply may replace.
constexpr const char* kPublishedNames = "ferro.reply.published";

/// Leaves the table of published names on the stack, made empty the first time.
void PushPublishedNames(lua_State* game) {
    lua_getfield(game, LUA_REGISTRYINDEX, kPublishedNames);
    if (lua_istable(game, -1)) return;
    lua_pop(game, 1);
    lua_newtable(game);
    // lua_setfield pops the value it stores, so a second reference is pushed first and the table
    // stays for the caller.
    lua_pushvalue(game, -1);
    lua_setfield(game, LUA_REGISTRYINDEX, kPublishedNames);
}

/// With the published names at `published`.
bool IsTaken(lua_State* game, int published, const std::string& name) {
    // If the game has set x and an earlier reply y, a new reply may set y but not x; MobileTable
    // is replaced by each reply.
    if (name == kTableName) return false;
    const LuaStackGuard guard(game);
    lua_pushlstring(game, name.data(), name.size());
    lua_rawget(game, published);
    if (lua_toboolean(game, -1)) return false;
    lua_pushlstring(game, name.data(), name.size());
    // Raw access runs no metamethod of the globals table, which matters because Publish calls this
    // outside its lua_pcall.
    lua_rawget(game, LUA_GLOBALSINDEX);
    return !lua_isnil(game, -1);
}

/// The value on top, as the log may show it.
std::string Describe(lua_State* state) {
    return lua_isstring(state, -1) ? lua_tostring(state, -1) : luaL_typename(state, -1);
}

// Leaves two values, the table and above it the field, which is nil when absent. The callers'
// LuaStackGuard takes both off.
void PushField(lua_State* state, const std::string& key) {
    lua_getglobal(state, kTableName);
    lua_getfield(state, -1, key.c_str());
}

}  // namespace

ReplyScript::ReplyScript(std::string_view source) : mSandbox(kLimits) {
    try {
        mSandbox.Run(source, "=reply");
    } catch (const DataError& failure) {
        throw DataError(fmt::format("the script section failed: {}", failure.what()));
    }
    lua_State* const state = mSandbox.GetState();
    const LuaStackGuard guard(state);
    lua_getglobal(state, kTableName);
    if (!lua_istable(state, -1)) throw DataError("the script section leaves no MobileTable");
}

ReplyScript::~ReplyScript() = default;

bool ReplyScript::Has(const std::string& key) const {
    const LuaStackGuard guard(mSandbox.GetState());
    PushField(mSandbox.GetState(), key);
    return !lua_isnil(mSandbox.GetState(), -1);
}

int ReplyScript::GetNumber(const std::string& key) const {
    lua_State* state = mSandbox.GetState();
    const LuaStackGuard guard(state);
    PushField(state, key);
    if (lua_isboolean(state, -1)) return lua_toboolean(state, -1);
    if (!lua_isnil(state, -1) && !lua_isnumber(state, -1)) {
        throw DataError(fmt::format("{} is no number: {}", key, Describe(state)));
    }
    // Rounds to the even neighbour in the default mode, so 2.5 gives 2 and 3.5 gives 4. An absent
    // field arrives as nil, which lua_tonumber turns into 0.
    const double number = std::nearbyint(lua_tonumber(state, -1));
    // Written as a negation so that NaN, for which both comparisons are false, is refused as well.
    // The cast below is only defined for a value in this range.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())) {
        throw DataError(fmt::format("{} is no whole number that fits: {}", key, lua_tostring(state, -1)));
    }
    return static_cast<int>(number);
}

std::string ReplyScript::GetText(const std::string& key) const {
    const LuaStackGuard guard(mSandbox.GetState());
    PushField(mSandbox.GetState(), key);
    lua_State* state = mSandbox.GetState();
    if (!lua_isnil(state, -1) && !lua_isstring(state, -1)) {
        throw DataError(fmt::format("{} is no text: {}", key, Describe(state)));
    }
    // Null for an absent field. The characters belong to the Lua state, so they are copied into
    // the result before the guard pops the value.
    const char* text = lua_tostring(state, -1);
    return text ? text : "";
}

void ReplyScript::Publish() const {
    lua_State* game = LuaScriptMgr::GetState();
    const LuaStackGuard ownGuard(mSandbox.GetState());
    const LuaStackGuard gameGuard(game);
    Section section{mSandbox.GetState(), mSandbox.Deadline()};
    lua_pushlightuserdata(game, &section);
    lua_pushcclosure(game, PushCopyOfGlobals, 1);
    // An error raised while copying ends here as a message on the stack, and by then no global of
    // the game has been touched.
    if (lua_pcall(game, 0, 1, 0) != 0) {
        throw DataError(fmt::format("the script section cannot be copied: {}", lua_tostring(game, -1)));
    }

    const int globals = lua_gettop(game);
    PushPublishedNames(game);
    const int published = lua_gettop(game);
    for (lua_pushnil(game); lua_next(game, globals) != 0; lua_pop(game, 1)) {
        const std::string name = lua_tostring(game, -2);
        if (IsTaken(game, published, name)) continue;
        lua_pushvalue(game, -2);
        lua_pushboolean(game, 1);
        lua_rawset(game, published);
        lua_pushvalue(game, -2);
        // The key's copy now lies on top, so the same index that gave the key gives the value
        // here. Each lua_rawset pops its pair, leaving the loop's own key in place for lua_next.
        lua_pushvalue(game, -2);
        lua_rawset(game, LUA_GLOBALSINDEX);
    }
}

}  // namespace ferro
