#include "core/cookies/CookieHandler.h"

#include <lua.hpp>

#include "core/BLog.h"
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

void CookieHandler::Run(const std::string& text, const std::string& chunkName) {
    lua_State* const L = m_lua_state;
    if (luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str()) == 0 && CookieGuard::RunSavedText(L) == 0) {
        return;
    }
    const std::string message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    throw DataError("push cookie table to lua failed " + message);
}

}  // namespace ferro
