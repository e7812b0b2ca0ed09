#pragma once

#include "core/cookies/CookieHandler.h"

namespace ferro {

/// The scripts' access to their saved tables. An empty `folder` means the cookie path. Main thread only.
class CookieManager {
public:
    /// The one of the script state; the first call installs the state's global table `Cookies`. It lasts as long as
    /// the state, which owns it.
    static CookieManager& sharedCookieManager();

    /// Loads the file of that name into `Cookies`; without a sound one, `Cookies[name]` starts empty. Always true.
    bool CreateCookie(std::string_view name, std::string_view folder);
    /// Saves the table at the dotted `path` below `Cookies`, "common" when that is empty, and returns at once.
    void WriteSingleCookie(std::string_view fileName, std::string_view path, std::string_view folder);
    std::string GetCookiePath() const { return mHandler.GetCookiePath(); }

private:
    CookieManager();

    CookieHandler mHandler;
};

}  // namespace ferro
