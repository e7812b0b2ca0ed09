#include "core/LuaSandbox.h"

#include <fmt/format.h>

#include <cstdlib>
#include <lua.hpp>

#include "platform/engine/base/Json.h"

namespace ferro {

/// The time limit is there because a single step may take long: it can join or compare megabytes.
struct LuaSandbox::Budget {
    Limits limits;
    int64_t bytes = 0;
    int64_t steps = 0;
    Clock::time_point deadline;
    /// Outside Run nothing could catch Lua's error.
    bool isEnforced = false;
    /// An allocation was refused for the time: compiling makes no steps, but each new text or constant is allocated.
    bool isOverTime = false;
};

namespace {

constexpr int kStepsPerCheck = 100;

void* Allocate(void* context, void* block, size_t oldSize, size_t newSize) {
    auto& budget = *static_cast<LuaSandbox::Budget*>(context);
    if (budget.isEnforced && newSize > oldSize) {
        const int64_t room = budget.limits.bytes - budget.bytes;
        if (room < 0 || newSize - oldSize > static_cast<uint64_t>(room)) return nullptr;
        if (LuaSandbox::Clock::now() > budget.deadline) {
            budget.isOverTime = true;
            return nullptr;
        }
    }
    if (newSize == 0) {
        std::free(block);
        budget.bytes -= static_cast<int64_t>(oldSize);
        return nullptr;
    }
    void* const grown = std::realloc(block, newSize);
    if (grown) budget.bytes += static_cast<int64_t>(newSize) - static_cast<int64_t>(oldSize);
    return grown;
}

void CheckBudget(lua_State* L, lua_Debug* /*where*/) {
    void* context = nullptr;
    lua_getallocf(L, &context);
    auto& budget = *static_cast<LuaSandbox::Budget*>(context);
    budget.steps -= kStepsPerCheck;
    if (budget.steps < 0 || LuaSandbox::Clock::now() > budget.deadline) luaL_error(L, LuaSandbox::kTooLong);
}

class Copier {
public:
    Copier(lua_State* from, lua_State* to, LuaSandbox::Clock::time_point deadline, int deepest)
        : mFrom(from), mTo(to), mDeadline(deadline), mDeepest(deepest) {}

    /// Leaves the copy alone above the top it found.
    void PushRoot(int index) {
        Push(index, 0);
        if (mCopies != 0) lua_remove(mTo, mCopies);
    }

private:
    void Push(int index, int depth) {
        // Storing a text or a key costs as much as those of its hash stored before.
        if (LuaSandbox::Clock::now() > mDeadline) luaL_error(mTo, LuaSandbox::kTooLong);
        switch (lua_type(mFrom, index)) {
            case LUA_TBOOLEAN: return lua_pushboolean(mTo, lua_toboolean(mFrom, index));
            case LUA_TNUMBER: return lua_pushnumber(mTo, lua_tonumber(mFrom, index));
            case LUA_TSTRING: return lua_pushlstring(mTo, lua_tostring(mFrom, index), lua_objlen(mFrom, index));
            case LUA_TTABLE: return PushTable(index, depth);
            default: return lua_pushnil(mTo);
        }
    }

    void PushTable(int index, int depth) {
        constexpr int kSlots = 4;
        if (depth > mDeepest) luaL_error(mTo, "tables nest too deeply");
        if (!lua_checkstack(mFrom, kSlots)) luaL_error(mTo, "tables nest too deeply");
        luaL_checkstack(mTo, kSlots, "tables nest too deeply");
        if (mCopies == 0) {
            lua_newtable(mTo);
            mCopies = lua_gettop(mTo);
        }
        void* const identity = const_cast<void*>(lua_topointer(mFrom, index));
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
            Push(value - 1, depth + 1);
            if (lua_isnil(mTo, -1)) {
                lua_pop(mTo, 1);
                continue;
            }
            Push(value, depth + 1);
            lua_rawset(mTo, -3);
        }
    }

    lua_State* mFrom;
    lua_State* mTo;
    LuaSandbox::Clock::time_point mDeadline;
    int mDeepest;
    /// Where in `mTo` the copies lie by the address of their original; made with the first table.
    int mCopies = 0;
};

/// Holds the limits while it lives.
struct Enforcing {
    explicit Enforcing(LuaSandbox::Budget& budget) : budget(budget) { budget.isEnforced = true; }
    ~Enforcing() { budget.isEnforced = false; }
    LuaSandbox::Budget& budget;
};

/// Throws for a compiled chunk; returns Lua's status, with its message on top when it is not 0.
int CompileAndRun(lua_State* L, std::string_view source, const std::string& chunkName) {
    // Lua does not check a compiled chunk, whose counts and lengths can reach outside the state.
    if (source.starts_with(LUA_SIGNATURE[0])) throw DataError("it is a compiled chunk, not source text");
    const int status = luaL_loadbuffer(L, source.data(), source.size(), chunkName.c_str());
    return status != 0 ? status : lua_pcall(L, 0, 0, 0);
}

int CollectGarbage(lua_State* L) {
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

bool HoldsTooManyConstants(lua_State* L) {
    return lua_isstring(L, -1) && std::string_view(lua_tostring(L, -1)).ends_with("constant table overflow");
}

/// The whole lines at the start of `text` that together take at most `most` bytes, or else its first line.
std::string_view LeadingLines(std::string_view text, size_t most) {
    if (text.size() <= most) return text;
    size_t end = text.rfind('\n', most - 1);
    if (end == std::string_view::npos) end = text.find('\n');
    return end == std::string_view::npos ? text : text.substr(0, end + 1);
}

}  // namespace

LuaSandbox::LuaSandbox(const Limits& limits)
    : mBudget(std::make_unique<Budget>(Budget{.limits = limits})),
      mState(lua_newstate(Allocate, mBudget.get()), lua_close) {
    if (!mState) throw DataError("there is no memory for a Lua state");
    lua_sethook(mState.get(), CheckBudget, LUA_MASKCOUNT, kStepsPerCheck);
}

LuaSandbox::~LuaSandbox() = default;

void LuaSandbox::Run(std::string_view source, const std::string& chunkName, size_t linesAtOnce) {
    lua_State* const L = mState.get();
    mBudget->steps = mBudget->limits.steps;
    mBudget->deadline = Clock::now() + mBudget->limits.time;
    mBudget->isOverTime = false;
    int status = 0;
    {
        const Enforcing enforcing(*mBudget);
        status = CompileAndRun(L, source, chunkName);
        if (status != 0 && linesAtOnce != 0 && HoldsTooManyConstants(L)) {
            lua_pop(L, 1);
            // Collecting may allocate, which the limits may refuse, and only a protected call can take that.
            status = lua_cpcall(L, CollectGarbage, nullptr);
            for (std::string_view rest = source; status == 0 && !rest.empty();) {
                const std::string_view lines = LeadingLines(rest, linesAtOnce);
                status = CompileAndRun(L, lines, chunkName);
                rest.remove_prefix(lines.size());
            }
        }
    }
    if (status == 0) return;
    std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "it raised an error that is no text";
    // Lua's own words would blame the machine.
    if (mBudget->isOverTime) {
        message = kTooLong;
    } else if (status == LUA_ERRMEM) {
        message = fmt::format("it needs more than the {} KiB that it may have", mBudget->limits.bytes >> 10);
    }
    lua_pop(L, 1);
    throw DataError(message);
}

LuaSandbox::Clock::time_point LuaSandbox::Deadline() const {
    return mBudget->deadline;
}

void LuaSandbox::PushCopy(lua_State* from, int index, lua_State* to, Clock::time_point deadline, int deepest) {
    const bool isRelative = index < 0 && index > LUA_REGISTRYINDEX;
    Copier(from, to, deadline, deepest).PushRoot(isRelative ? lua_gettop(from) + index + 1 : index);
}

}  // namespace ferro
