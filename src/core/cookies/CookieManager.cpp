#include "core/cookies/CookieManager.h"

#include "core/LuaScriptMgr.h"

namespace ferro {

CookieManager::CookieManager() : mHandler(LuaScriptMgr::GetState()) {}

CookieManager& CookieManager::sharedCookieManager() {
    static CookieManager& manager = *new CookieManager();
    return manager;
}

bool CookieManager::CreateCookie(std::string_view name, std::string_view folder) {
    if (!mHandler.ReadCookie(name, folder)) mHandler.StartEmpty(name);
    return true;
}

void CookieManager::WriteSingleCookie(std::string_view fileName, std::string_view path, std::string_view folder) {
    mHandler.WriteCookie(fileName, path, folder);
}

}  // namespace ferro
