#include "core/cookies/CookieHandler.h"

#include <lua.hpp>

#include "core/BLog.h"
#include "core/LuaSandbox.h"
#include "core/Paths.h"
#include "core/WebGL_Confing.h"
#include "core/cookies/CookieFile.h"
#include "core/cookies/CookieGuard.h"
#include "core/cookies/CookieText.h"
#include "platform/engine/base/Application.h"
#include "platform/engine/base/Files.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

/// A saved table holds settings and records; these leave room for far more than that.
constexpr LuaSandbox::Limits kSavedTableLimits{.bytes = 16 << 20, .steps = 5'000'000, .time = std::chrono::seconds(2)};
constexpr const char* kFailure = "push cookie table to lua failed ";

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

/// Stores the table at `source` of the saved text's state into the game's table at `target` as the text would have done
/// there: tables that are there already take the new entries, and new keys pass the guard.
void Merge(lua_State* saved, int source, lua_State* L, int target, int depth) {
    if (depth > LuaSandbox::kDeepestNesting || !lua_checkstack(saved, 3)) luaL_error(L, "tables nest too deeply");
    luaL_checkstack(L, 4, "tables nest too deeply");
    for (lua_pushnil(saved); lua_next(saved, source) != 0; lua_pop(saved, 1)) {
        const int value = lua_gettop(saved);
        LuaSandbox::PushCopy(saved, value - 1, L);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        if (lua_istable(saved, value)) {
            lua_pushvalue(L, -1);
            lua_gettable(L, target);
            if (lua_istable(L, -1)) {
                Merge(saved, value, L, lua_gettop(L), depth + 1);
                lua_pop(L, 2);
                continue;
            }
            lua_pop(L, 1);
        }
        LuaSandbox::PushCopy(saved, value, L);
        lua_settable(L, target);
    }
}

/// Takes the saved text's state as its upvalue, and its `Cookies` on top of that state's stack.
int StoreSavedTable(lua_State* L) {
    auto* const saved = static_cast<lua_State*>(lua_touserdata(L, lua_upvalueindex(1)));
    lua_pushstring(L, Define::COOKIE_VAR);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, -1)) luaL_error(L, "the game has no table %s", Define::COOKIE_VAR);
    Merge(saved, lua_gettop(saved), L, lua_gettop(L), 0);
    return 0;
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
    try {
        Run(CookieFile::Decode(std::move(*content)), ToLower(name));
        return true;
    } catch (const DataError& failure) {
        std::filesystem::remove(file, ignored);
        LogReadFailure(failure.what());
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
    LuaSandbox sandbox(kSavedTableLimits);
    lua_State* const saved = sandbox.GetState();
    lua_newtable(saved);
    lua_setglobal(saved, Define::COOKIE_VAR);
    try {
        sandbox.Run(text, chunkName);
    } catch (const DataError& failure) {
        throw DataError(kFailure + std::string(failure.what()));
    }
    lua_getglobal(saved, Define::COOKIE_VAR);
    if (!lua_istable(saved, -1)) {
        throw DataError(fmt::format("{}the text leaves no table {}", kFailure, Define::COOKIE_VAR));
    }

    lua_State* const L = m_lua_state;
    lua_pushlightuserdata(L, saved);
    lua_pushcclosure(L, StoreSavedTable, 1);
    if (CookieGuard::CallWhileLoading(L) == 0) return;
    const std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    throw DataError(kFailure + message);
}

}  // namespace ferro
