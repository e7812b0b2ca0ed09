#include "core/cookies/CookieHandler.h"

#include <lua.hpp>
#include <unordered_set>

#include "core/BLog.h"
#include "core/LuaSandbox.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "core/cookies/CookieFile.h"
#include "core/cookies/CookieGuard.h"
#include "core/cookies/CookieText.h"
#include "core/cookies/TableReserve.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

constexpr const char* kFailure = "push cookie table to lua failed ";
constexpr const char* kSetAsideEnding = ".failed";
/// Each line of a saved text brings at most two constants, in a dozen bytes or more.
constexpr size_t kLinesAtOnce = 1 << 20;

/// A saved table holds settings and records, for which the floors leave ample room. Past them the limits grow with the
/// text, so that whatever this client wrote loads: such a text runs each statement once and needs a few times its size.
/// Its time is some twenty times what a desktop takes, for slow devices and busy ones.
LuaSandbox::Limits LimitsFor(std::string_view text) {
    const auto length = static_cast<int64_t>(text.size());
    return {.bytes = (int64_t(16) << 20) + 6 * length,
            .steps = 5'000'000 + length,
            .time = std::chrono::seconds(2) + std::chrono::milliseconds(length >> 10)};
}

void LogReadFailure(std::string_view reason) {
    BLog::LogError("Read cookie failed , error : {0}", reason);
}

bool TryWrite(const std::string& file, ByteView content, std::string_view sequel) {
    try {
        ReplaceFile(file, content, Durability::SurvivesPowerLoss);
        return true;
    } catch (const std::system_error& failure) {
        BLog::LogError("CookieHandler write file failed , error :  {0}\n {1}", failure.what(), sequel);
        return false;
    }
}

void SaveToFile(const std::string& file, const std::string& text) {
    try {
        const Bytes content = CookieFile::Encode(text);
        if (!TryWrite(file, content, "try save again.")) TryWrite(file, content, "Copy back file to source file  ");
    } catch (const DataError&) {
        BLog::Log("Compress Table {0} Error!", std::filesystem::path(file).stem().string());
    }
}

std::string SetAsideName(const std::string& file, int age) {
    return age == 0 ? file + kSetAsideEnding : fmt::format("{}{}.{}", file, kSetAsideEnding, age);
}

/// A refused file may still be the player's, refused for the time it took on a busy machine, so it is kept where no
/// load reads it, with the few that were refused before it. Says what became of it.
std::string SetAside(const std::string& file) {
    std::error_code failure;
    for (int age = Define::kKeptFailures - 1; age > 0; --age) {
        std::filesystem::rename(SetAsideName(file, age - 1), SetAsideName(file, age), failure);
    }
    const std::string aside = SetAsideName(file, 0);
    std::filesystem::rename(file, aside, failure);
    if (!failure) return "set aside as " + aside;
    // Read again, it would fail every later start.
    std::filesystem::remove(file, failure);
    return failure ? "it cannot be removed: " + failure.message() : "deleted";
}

/// A run that was killed while saving has left the new content beside the file, under a name that no later save takes.
void RemoveUnfinishedSaves(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".";
    std::error_code error, ignored;
    for (std::filesystem::directory_iterator entry(file.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename();
        if (name.starts_with(prefix) && name.ends_with(".part")) std::filesystem::remove(entry->path(), ignored);
    }
}

/// Whose address is the registry's key of the journal. The key is there from the handler's start and holds false
/// between loads, so that a load only changes its value: growing the registry, where memory could run out halfway,
/// would hide keys of the game's references.
const char kJournalKey = 0;

void PushJournalKey(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kJournalKey));
}

/// Stands for a value that the load clears, until the load has ended: a key left empty would be dropped by the
/// collector, and taking its place again could need memory that an undo does not have.
const char kTakenOut = 0;

void PushTakenOut(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&kTakenOut));
}

/// What a load stores into the game's tables, and what they held before, so that a load that fails halfway (for its
/// time, or for memory) leaves them as they were. Entries of the journal, a table in the registry under
/// `kJournalKey`, are triples of a table, a key and the value that it had.
struct StoreContext {
    lua_State* saved;
    LuaSandbox::Clock::time_point deadline;
    /// Put by before each store of a new key into a table of the game, for the one that memory may cut off.
    TableReserve& reserve;
    int entries = 0;
    /// How many values stand for ones that the load cleared.
    int takenOut = 0;
    /// Whether the table of the latest entry is one of the game's, rather than one that the load made.
    bool isLatestTheGames = false;
    /// Set when an undo begins and when it ends.
    bool isUndoing = false;
    bool isUndone = false;
    /// Set once every store has gone in. Lua may still fail the call after that, in the collector's step as it
    /// returns, and the load stands.
    bool isStored = false;
};

/// A table on the game's stack that a load stores into. One of the game's has its keys counted once the load adds one,
/// so that the memory put by before each such store suffices to build the table again, should the store be cut off
/// while the table grows. One that the load made needs none: an undo lets go of it whole.
struct StoreTarget {
    int index;
    bool isTheGames;
    std::optional<KeyCensus> census;
};

/// Stores what the saved text's state holds into the game's tables as the text would have done there, statement by
/// statement: a table that is there takes the new entries, and a new one passes the guard empty, before its entries do,
/// so that the guard's bound on the tables of one assignment holds for each of them, as when it was saved.
class SavedTableMerger {
public:
    SavedTableMerger(StoreContext& context, lua_State* game, int journal)
        : mContext(context), mSaved(context.saved), L(game), mJournal(journal) {}

    /// Raises a Lua error in the game's state, before anything is stored, for what no text of the client's makes.
    /// `depth` counts the tables between the entries and the first below `Cookies`, as the writer does.
    void Check(int source, int depth) {
        // Each table once: one reached twice would be stored once for every road to it.
        if (!mVisited.insert(lua_topointer(mSaved, source)).second) luaL_error(L, "the text reaches a table twice");
        if (!lua_checkstack(mSaved, 3)) luaL_error(L, "tables nest too deeply");
        for (lua_pushnil(mSaved); lua_next(mSaved, source) != 0; lua_pop(mSaved, 1)) {
            const int value = lua_gettop(mSaved);
            const int keyType = lua_type(mSaved, value - 1);
            if (keyType != LUA_TSTRING && keyType != LUA_TNUMBER && keyType != LUA_TBOOLEAN) {
                luaL_error(L, "a key is a %s", lua_typename(mSaved, keyType));
            }
            if (!lua_istable(mSaved, value)) continue;
            if (depth > Define::kDeepestNesting) luaL_error(L, "tables nest too deeply");
            Check(value, depth + 1);
        }
    }

    /// After Check.
    void Merge(int source, StoreTarget& target) {
        luaL_checkstack(L, 8, "tables nest too deeply");
        for (lua_pushnil(mSaved); lua_next(mSaved, source) != 0; lua_pop(mSaved, 1)) {
            const int value = lua_gettop(mSaved);
            LuaSandbox::PushCopy(mSaved, value - 1, L, mContext.deadline);
            if (!lua_istable(mSaved, value)) {
                StoreValue(target, value);
                continue;
            }
            StoreTarget inner{.index = 0, .isTheGames = false};
            if (PushTableAt(target, value, inner)) Merge(value, inner);
            lua_pop(L, 2);
        }
    }

    /// After a load that succeeded: clears what stands for values that the load cleared. Takes no memory.
    static void ClearTakenOut(lua_State* L, int journal, const StoreContext& context) {
        for (int entry = 1; context.takenOut > 0 && entry <= context.entries; ++entry) {
            for (int part = 1; part <= 2; ++part) lua_rawgeti(L, journal, 3 * (entry - 1) + part);
            lua_pushvalue(L, -1);
            lua_rawget(L, -3);
            PushTakenOut(L);
            const bool isTakenOut = lua_rawequal(L, -1, -2);
            lua_pop(L, 2);
            if (isTakenOut) {
                lua_pushnil(L);
                lua_rawset(L, -3);
            } else {
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
    }

    /// Puts back what the journal holds, the latest first, with the stack space that the caller made sure of. Only the
    /// table of the latest store can have been cut off while it grew, and it is built again through the reserve; every
    /// other store goes back into a place that its table has, so the rest takes no memory.
    static void Undo(lua_State* L, int journal, StoreContext& context) {
        if (context.entries > 0 && context.isLatestTheGames) {
            lua_rawgeti(L, journal, 3 * (context.entries - 1) + 1);
            context.reserve.MakeWhole(-1);
            lua_pop(L, 1);
        }
        for (int entry = context.entries; entry > 0; --entry) {
            for (int part = 1; part <= 3; ++part) lua_rawgeti(L, journal, 3 * (entry - 1) + part);
            lua_pushvalue(L, -2);
            lua_rawget(L, -4);
            const bool isAbsent = lua_isnil(L, -1) && lua_isnil(L, -2);
            lua_pop(L, 1);
            if (isAbsent) {
                lua_pop(L, 3);
            } else {
                lua_rawset(L, -3);
                lua_pop(L, 1);
            }
        }
    }

private:
    /// With the key on top: notes what `target` holds under it, before it changes, and whether that is something.
    bool Record(const StoreTarget& target) {
        if (LuaSandbox::Clock::now() > mContext.deadline) luaL_error(L, LuaSandbox::kTooLong);
        const int at = 3 * mContext.entries;
        lua_pushvalue(L, target.index);
        lua_rawseti(L, mJournal, at + 1);
        lua_pushvalue(L, -1);
        lua_rawseti(L, mJournal, at + 2);
        lua_pushvalue(L, -1);
        lua_rawget(L, target.index);
        const bool isHeld = !lua_isnil(L, -1);
        lua_rawseti(L, mJournal, at + 3);
        ++mContext.entries;
        mContext.isLatestTheGames = target.isTheGames;
        return isHeld;
    }

    /// With the key below the value on top, a key that `target` did not hold: stores the value, pops both, and counts
    /// the key if it went in. The memory to build a table of the game again is put by first, where the table would
    /// take an array part.
    void StoreNew(StoreTarget& target) {
        if (target.isTheGames) {
            if (!target.census) target.census = KeyCensus::Of(L, target.index);
            if (target.census->TakesAnArrayWith(L, -2)) mContext.reserve.Ensure(target.census->HashBytesWithOneMore());
        }
        lua_pushvalue(L, -2);
        lua_insert(L, -3);
        lua_settable(L, target.index);
        if (!target.isTheGames) return lua_pop(L, 1);
        lua_pushvalue(L, -1);
        lua_rawget(L, target.index);
        if (!lua_isnil(L, -1)) target.census->Add(L, -2);
        lua_pop(L, 2);
    }

    /// With the key on top: stores the copy of the saved `value` under it.
    void StoreValue(StoreTarget& target, int value) {
        const bool isHeld = Record(target);
        LuaSandbox::PushCopy(mSaved, value, L, mContext.deadline);
        if (!isHeld) return StoreNew(target);
        // What the game cannot hold clears the key.
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            PushTakenOut(L);
            ++mContext.takenOut;
        }
        lua_rawset(L, target.index);
    }

    /// With the key on top: pushes the table under it, made as the text's `P[k] = P[k] or {}` makes it, and makes
    /// `inner` that table. False, with something else pushed, when the guard refused it or a table that `source` holds
    /// nothing for stays out.
    bool PushTableAt(StoreTarget& target, int source, StoreTarget& inner) {
        lua_pushvalue(L, -1);
        lua_gettable(L, target.index);
        inner.index = lua_gettop(L);
        if (lua_istable(L, -1)) {
            inner.isTheGames = target.isTheGames;
            return true;
        }
        if (lua_toboolean(L, -1)) {
            // The text keeps what is there, and fails at its next line, which stores into it.
            lua_pushnil(mSaved);
            if (lua_next(mSaved, source) == 0) return false;
            luaL_error(L, "the text stores into a %s as into a table", luaL_typename(L, -1));
        }
        lua_pop(L, 1);
        const bool isHeld = Record(target);
        lua_pushvalue(L, -1);
        lua_newtable(L);
        // Where the key holds something else already, no guard runs, so the table takes its metatable here.
        if (lua_getmetatable(L, target.index)) lua_setmetatable(L, -2);
        if (isHeld) {
            lua_rawset(L, target.index);
        } else {
            StoreNew(target);
        }
        lua_pushvalue(L, -1);
        lua_gettable(L, target.index);
        return lua_istable(L, -1);
    }

    StoreContext& mContext;
    lua_State* mSaved;
    lua_State* L;
    int mJournal;
    std::unordered_set<const void*> mVisited;
};

/// Takes its StoreContext as its argument and the journal as its second, with the saved text's `Cookies` on top of
/// that state's stack.
int MergeSavedTable(lua_State* L) {
    auto& context = *static_cast<StoreContext*>(lua_touserdata(L, 1));
    lua_pushstring(L, Define::COOKIE_VAR);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, -1)) luaL_error(L, "the game has no table %s", Define::COOKIE_VAR);
    StoreTarget cookies{.index = lua_gettop(L), .isTheGames = true};
    SavedTableMerger merger(context, L, 2);
    merger.Check(lua_gettop(context.saved), 0);
    merger.Merge(lua_gettop(context.saved), cookies);
    return 0;
}

/// Stack places that an undo takes.
constexpr int kUndoStack = 8;

/// Takes its StoreContext as its argument, and the saved text's `Cookies` on top of that state's stack. A merge that
/// fails is undone here, in the frame that called it: a call of its own would need memory, and this frame's stack
/// places were made sure of before anything was stored. The merge's error is then raised again.
int StoreSavedTable(lua_State* L) {
    auto& context = *static_cast<StoreContext*>(lua_touserdata(L, 1));
    lua_newtable(L);
    const int journal = lua_gettop(L);
    PushJournalKey(L);
    lua_pushvalue(L, journal);
    lua_rawset(L, LUA_REGISTRYINDEX);
    luaL_checkstack(L, kUndoStack + 3, "no stack for a load");
    lua_pushcfunction(L, MergeSavedTable);
    lua_pushlightuserdata(L, &context);
    lua_pushvalue(L, journal);
    if (lua_pcall(L, 2, 0, 0) == 0) {
        SavedTableMerger::ClearTakenOut(L, journal, context);
        context.isStored = true;
        return 0;
    }
    context.isUndoing = true;
    SavedTableMerger::Undo(L, journal, context);
    context.isUndone = true;
    return lua_error(L);
}

/// Drops the journal and keeps its key, which is there when it holds something: so the key takes no new place.
void ForgetJournal(lua_State* L) {
    PushJournalKey(L);
    lua_rawget(L, LUA_REGISTRYINDEX);
    const bool isThere = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!isThere) return;
    PushJournalKey(L);
    lua_pushboolean(L, 0);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

CookieHandler::CookieHandler(lua_State* state)
    : m_lua_state(state),
      m_cookie_path(WebGL_Confing::IsWebglRuntime ? "" : Paths::GetWritablePath(Define::COOKIE_FILE_PATH)),
      mStopped(Application::Stopped().Subscribe([this] {
          mSaver.WaitUntilIdle();
          mSaver.Stop();
      })) {
    CookieGuard::Install(m_lua_state);
    PushJournalKey(m_lua_state);
    lua_pushboolean(m_lua_state, 0);
    lua_rawset(m_lua_state, LUA_REGISTRYINDEX);
}

bool CookieHandler::ReadCookie(std::string_view name, std::string_view folder) {
    mSaver.WaitUntilIdle();
    const std::string file = FilePath(name, folder);
    RemoveUnfinishedSaves(file);
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return false;

    std::optional<Bytes> content = ReadFile(file);
    if (!content) {
        LogReadFailure("open cookie file failed");
        return false;
    }
    // A seed setting of the wrong kind, which ends the run, is no fault of the file.
    const uint32_t seed = Define::CFGFILE_SEED();
    try {
        Run(CookieFile::Decode(std::move(*content), seed), ToLower(name));
        return true;
    } catch (const DataError& failure) {
        LogReadFailure(fmt::format("{}; {}", failure.what(), SetAside(file)));
        return false;
    }
}

void CookieHandler::StartEmpty(std::string_view name) {
    lua_State* const L = m_lua_state;
    const int top = lua_gettop(L);
    lua_pushstring(L, Define::COOKIE_VAR);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1)) {
        lua_pushlstring(L, name.data(), name.size());
        lua_newtable(L);
        if (lua_getmetatable(L, -3)) lua_setmetatable(L, -2);
        lua_rawset(L, -3);
    } else {
        BLog::Log("Need Table Here!");
    }
    lua_settop(L, top);
}

void CookieHandler::WriteCookie(std::string_view fileName, std::string_view path, std::string_view folder) {
    std::string file = FilePath(fileName, folder);
    if (file.empty()) return BLog::LogWarning("There is no folder to save the table {0} in", fileName);
    if (auto text = WriteCookieText(m_lua_state, path.empty() ? Define::COOKIE_COMMON : path)) {
        mSaver.Post([file = std::move(file), text = std::move(*text)] { SaveToFile(file, text); });
    }
}

std::string CookieHandler::FilePath(std::string_view name, std::string_view folder) const {
    const std::string tidy = ReplaceAll(ReplaceAll(folder.empty() ? m_cookie_path : folder, "\\", "/"), "//", "/");
    return tidy.empty() ? "" : fmt::format("{}{}{}.cfg", tidy, tidy.ends_with('/') ? "" : "/", ToLower(name));
}

// The file may have been planted or damaged, so its text runs apart from the game, where it can only make data.
void CookieHandler::Run(const std::string& text, const std::string& chunkName) {
    LuaSandbox sandbox(LimitsFor(text));
    lua_State* const saved = sandbox.GetState();
    lua_newtable(saved);
    lua_setglobal(saved, Define::COOKIE_VAR);
    try {
        sandbox.Run(text, chunkName, kLinesAtOnce);
    } catch (const DataError& failure) {
        throw DataError(kFailure + std::string(failure.what()));
    }
    lua_getglobal(saved, Define::COOKIE_VAR);
    if (!lua_istable(saved, -1)) {
        throw DataError(fmt::format("{}the text leaves no table {}", kFailure, Define::COOKIE_VAR));
    }

    // Copying counts towards the time of the load: texts that Lua hashes alike cost as much to store here.
    lua_State* const L = m_lua_state;
    TableReserve reserve(L);
    StoreContext context{.saved = saved, .deadline = sandbox.Deadline(), .reserve = reserve};
    const int status = CookieGuard::CallWhileLoading(L, StoreSavedTable, &context);
    std::string message;
    if (status != 0) {
        message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
    }
    if (context.isUndoing && !context.isUndone) {
        BLog::LogError("The saved table {0} cannot be put back as it was before its load: {1}", chunkName, message);
    }
    ForgetJournal(L);
    if (status != 0 && !context.isStored) throw DataError(kFailure + message);
}

}  // namespace ferro
