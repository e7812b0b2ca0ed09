#include "update/flow/ReplyScript.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "core/LuaScriptMgr.h"
#include "platform/binding/Lua.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Json.h"

namespace ferro {

/// The time limit is there because a single step may take long: it can join or compare megabytes.
struct ReplyScript::Budget {
    using Clock = std::chrono::steady_clock;

    int64_t bytes = 16 << 20;
    int steps = 1'000'000;
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(3);
    /// Outside the section's own run nothing could catch Lua's error.
    bool isEnforced = false;
};

namespace {

constexpr const char* kTableName = "MobileTable";
constexpr int kStepsPerCheck = 100;
constexpr int kDeepestNesting = 64;

void* Allocate(void* context, void* block, size_t oldSize, size_t newSize) {
    auto& budget = *static_cast<ReplyScript::Budget*>(context);
    const auto growth = static_cast<int64_t>(newSize - oldSize);
    if (budget.isEnforced && newSize > oldSize && (growth < 0 || growth > budget.bytes)) return nullptr;
    budget.bytes -= growth;
    if (newSize > 0) return std::realloc(block, newSize);
    std::free(block);
    return nullptr;
}

void CheckBudget(lua_State* state, lua_Debug* /*where*/) {
    void* context = nullptr;
    lua_getallocf(state, &context);
    auto& budget = *static_cast<ReplyScript::Budget*>(context);
    budget.steps -= kStepsPerCheck;
    if (budget.steps < 0 || ReplyScript::Budget::Clock::now() > budget.deadline) luaL_error(state, "it runs too long");
}

/// Copies plain data from one state to another. A table that is reached twice, or holds itself, is copied once.
class DataCopier {
public:
    DataCopier(lua_State* from, lua_State* to) : mFrom(from), mTo(to) {
        lua_newtable(mTo);
        mCopies = lua_gettop(mTo);
    }

    /// Pushes the copy of the value at `index`; nil for what is no plain data.
    void Push(int index, int depth = 0) {
        switch (lua_type(mFrom, index)) {
            case LUA_TBOOLEAN: return lua_pushboolean(mTo, lua_toboolean(mFrom, index));
            case LUA_TNUMBER: return lua_pushnumber(mTo, lua_tonumber(mFrom, index));
            case LUA_TSTRING: return lua_pushlstring(mTo, lua_tostring(mFrom, index), lua_objlen(mFrom, index));
            case LUA_TTABLE: return PushTable(index, depth);
            default: return lua_pushnil(mTo);
        }
    }

private:
    void PushTable(int index, int depth) {
        constexpr int kSlots = 6;
        if (depth > kDeepestNesting || !lua_checkstack(mFrom, kSlots) || !lua_checkstack(mTo, kSlots)) {
            throw DataError("the script section nests its tables too deeply");
        }
        void* identity = const_cast<void*>(lua_topointer(mFrom, index));
        lua_pushlightuserdata(mTo, identity);
        lua_rawget(mTo, mCopies);
        if (!lua_isnil(mTo, -1)) return;
        lua_pop(mTo, 1);

        lua_newtable(mTo);
        lua_pushlightuserdata(mTo, identity);
        lua_pushvalue(mTo, -2);
        lua_rawset(mTo, mCopies);
        for (lua_pushnil(mFrom); lua_next(mFrom, index) != 0; lua_pop(mFrom, 1)) {
            const int value = lua_gettop(mFrom);
            if (lua_isfunction(mFrom, value - 1)) continue;
            Push(value - 1, depth + 1);
            Push(value, depth + 1);
            lua_rawset(mTo, -3);
        }
    }

    lua_State* mFrom;
    lua_State* mTo;
    int mCopies;
};

/// The globals that replies have brought, which a later reply may replace.
struct PublishedNames : std::set<std::string> {};

bool IsTaken(lua_State* game, const std::string& name) {
    if (name == kTableName || Immortal<PublishedNames>().contains(name)) return false;
    const LuaStackGuard guard(game);
    lua_pushlstring(game, name.data(), name.size());
    lua_rawget(game, LUA_GLOBALSINDEX);
    return !lua_isnil(game, -1);
}

void PushField(lua_State* state, const std::string& key) {
    lua_getglobal(state, kTableName);
    lua_getfield(state, -1, key.c_str());
}

}  // namespace

ReplyScript::ReplyScript(std::string_view source)
    : mBudget(std::make_unique<Budget>()), mState(lua_newstate(Allocate, mBudget.get()), lua_close) {
    lua_State* state = mState.get();
    // Compiled chunks are not verified by Lua, and can break out of any state.
    if (source.starts_with(LUA_SIGNATURE[0])) throw DataError("the script section is no source text");

    lua_sethook(state, CheckBudget, LUA_MASKCOUNT, kStepsPerCheck);
    mBudget->isEnforced = true;
    const bool failed =
        luaL_loadbuffer(state, source.data(), source.size(), "=reply") != 0 || lua_pcall(state, 0, 0, 0) != 0;
    mBudget->isEnforced = false;
    if (failed) throw DataError(fmt::format("the script section failed: {}", lua_tostring(state, -1)));

    const LuaStackGuard guard(state);
    lua_getglobal(state, kTableName);
    if (!lua_istable(state, -1)) throw DataError("the script section leaves no MobileTable");
}

ReplyScript::~ReplyScript() = default;

bool ReplyScript::Has(const std::string& key) const {
    const LuaStackGuard guard(mState.get());
    PushField(mState.get(), key);
    return !lua_isnil(mState.get(), -1);
}

int ReplyScript::GetNumber(const std::string& key) const {
    lua_State* state = mState.get();
    const LuaStackGuard guard(state);
    PushField(state, key);
    if (lua_isboolean(state, -1)) return lua_toboolean(state, -1);
    const double number = std::nearbyint(lua_tonumber(state, -1));
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())) {
        throw DataError(fmt::format("{} is no whole number that fits: {}", key, lua_tostring(state, -1)));
    }
    return static_cast<int>(number);
}

std::string ReplyScript::GetText(const std::string& key) const {
    const LuaStackGuard guard(mState.get());
    PushField(mState.get(), key);
    const char* text = lua_tostring(mState.get(), -1);
    return text ? text : "";
}

void ReplyScript::Publish() const {
    lua_State* game = LuaScriptMgr::GetState();
    const LuaStackGuard ownGuard(mState.get());
    const LuaStackGuard gameGuard(game);
    DataCopier(mState.get(), game).Push(LUA_GLOBALSINDEX);

    const int globals = lua_gettop(game);
    for (lua_pushnil(game); lua_next(game, globals) != 0; lua_pop(game, 1)) {
        const std::string name = lua_tostring(game, -2);
        if (IsTaken(game, name)) continue;
        Immortal<PublishedNames>().insert(name);
        lua_pushvalue(game, -2);
        lua_pushvalue(game, -2);
        lua_rawset(game, LUA_GLOBALSINDEX);
    }
}

}  // namespace ferro
