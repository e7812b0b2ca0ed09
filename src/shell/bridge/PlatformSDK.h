#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/binding/LuaValue.h"

namespace ferro {

/// The way out to the host activity, and the account services that the host offers. Main thread only.
class PlatformSDK {
public:
    /// Hook: shows the update screen again and runs the resource update from its beginning.
    static inline std::function<void()> restartUpdate;

    static PlatformSDK& GetInstance();

    /// Returns the host's answer, which is empty for an order. `lua_callback` is a name for the host to refer to.
    std::string CallPlatformFunc(std::string_view key, std::string_view data, std::string_view lua_callback);

    /// The callback gets this and every later login result, until another replaces it. A result that came while there
    /// was none is delivered inside this call, and the host is not asked.
    void OpenLogin(LuaFunction call_back = {});
    void OpenYYBLogin(int type, LuaFunction call_back);
    void nativeLoginCallback(std::string message);
    /// A message of the host for the scripts.
    void DYJBHS(const std::string& message);

    void OpenPay(int chargeId, int amount, int price, int pid, int sid, int rid, std::string_view platformUserId,
                 std::string_view platformUserName, std::string_view serverName, std::string_view moneyName,
                 float exchange, std::string_view roleName, std::string_view extra, std::string_view ext1,
                 std::string_view ext2, std::string_view ext3);
    void setUserInfo(int pid, int sid, int rid, std::string_view platformUserId, std::string_view platformUserName,
                     std::string_view serverName, std::string_view roleName, int roleLevel, std::string_view extraInfo);
    void SendStatistic(std::string_view type, std::string_view msg);
    void OpenUserPanel();
    void Logout(std::string_view username);
    bool GetPlatForm() const { return true; }
    void ShowLoadCircle(bool isShow);

    /// The scripts get no frames until the update is over; then they are reloaded.
    void ReStartResourceUpdate();

    void CallPauseEvent() const { PauseCallback(); }
    void CallReBackEvent() const { RebackCallback(); }

    LuaFunction PauseCallback;
    LuaFunction RebackCallback;

private:
    static inline std::string login_result;
    LuaFunction mCallback;
};

/// A request without a callback name, which is how the runtime itself asks.
inline std::string CallHost(std::string_view key, std::string_view data = "") {
    return PlatformSDK::GetInstance().CallPlatformFunc(key, data, "");
}

}  // namespace ferro
