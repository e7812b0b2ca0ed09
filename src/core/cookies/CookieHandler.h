#pragma once

#include <string>
#include <string_view>

#include "platform/engine/base/Signal.h"
#include "platform/engine/base/Threads.h"

struct lua_State;

namespace ferro {

/// Saves parts of the scripts' `Cookies` table and loads them again. An empty `folder` means the cookie path.
///
/// Saves are written by a worker in the order in which they were asked for, and each replaces its file at a stroke.
/// A load and the end of the program wait for them. Main thread only.
class CookieHandler {
public:
    /// Installs the guarded table.
    explicit CookieHandler(lua_State* state);
    ~CookieHandler() { mSaver.WaitUntilIdle(); }

    /// Runs the saved file. One with bad content is logged and set aside, as the name of the file followed by
    /// ".failed". Throws DataError, leaving the file alone, when the seed setting is of the wrong kind.
    bool ReadCookie(std::string_view name, std::string_view folder);
    /// Sets `Cookies[name]` to a new, empty table.
    void StartEmpty(std::string_view name);
    /// Takes the content of the table at the dotted `path` now, and writes it later.
    void WriteCookie(std::string_view fileName, std::string_view path, std::string_view folder);

    /// Empty in the browser variant.
    const std::string& GetCookiePath() const { return m_cookie_path; }

private:
    /// Empty when there is no folder to save in.
    std::string FilePath(std::string_view name, std::string_view folder) const;
    void Run(const std::string& text, const std::string& chunkName);

    lua_State* m_lua_state;
    std::string m_cookie_path;
    Worker mSaver;
    Subscription mStopped;
};

}  // namespace ferro
