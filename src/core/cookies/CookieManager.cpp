#include "core/cookies/CookieManager.h"

#include "core/LuaScriptMgr.h"

namespace ferro {

CookieManager::CookieManager() : mHandler(LuaScriptMgr::GetState()) {}

// The handler works on the state that it was made for, so each script state has a manager of its own, which ends
// with it.
CookieManager& CookieManager::sharedCookieManager() {
    std::unique_ptr<CookieManager>& manager = LuaScriptMgr::GetInstance().mCookies;
    if (!manager) manager.reset(new CookieManager());
    return *manager;
}

bool CookieManager::CreateCookie(std::string_view name, std::string_view folder) {
    if (!mHandler.ReadCookie(name, folder)) mHandler.StartEmpty(name);
    return true;
}

void CookieManager::WriteSingleCookie(std::string_view fileName, std::string_view path, std::string_view folder) {
    mHandler.WriteCookie(fileName, path, folder);
}

}  // namespace ferro
