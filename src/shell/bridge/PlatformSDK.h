#pragma once

#include <string>
#include <string_view>

namespace ferro {

/// The way out to the host activity, and the account services that the host offers. Main thread only.
class PlatformSDK {
public:
    static PlatformSDK& GetInstance();

    /// Returns the host's answer, which is empty for an order. `lua_callback` is a name for the host to refer to.
    std::string CallPlatformFunc(std::string_view key, std::string_view data, std::string_view lua_callback);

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
};

/// A request without a callback name, which is how the runtime itself asks.
inline std::string CallHost(std::string_view key, std::string_view data = "") {
    return PlatformSDK::GetInstance().CallPlatformFunc(key, data, "");
}

}  // namespace ferro
