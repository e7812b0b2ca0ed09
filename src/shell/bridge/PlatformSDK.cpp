#include "shell/bridge/PlatformSDK.h"

#include "core/BLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"
#include "platform/host/HostActivity.h"

namespace ferro {
namespace {

void Send(std::string_view key, Json::Members members) {
    CallHost(key, Json(std::move(members)).ToText());
}

// Widening 0.1f as it is would send 0.10000000149011612.
double AsWritten(float value) {
    return ParseDouble(fmt::format("{}", value)).value_or(0);
}

}  // namespace

PlatformSDK& PlatformSDK::GetInstance() {
    return Immortal<PlatformSDK>();
}

std::string PlatformSDK::CallPlatformFunc(std::string_view key, std::string_view data, std::string_view lua_callback) {
    if (!data.empty()) {
        BLog::Log("KeyPath: CallPlatformFunc key={0}, data={1}, lua_callback={2}", key, data, lua_callback);
    }
    return HostActivity::CallPlatformFunc(key, data);
}

void PlatformSDK::OpenPay(int chargeId, int amount, int price, int pid, int sid, int rid,
                          std::string_view platformUserId, std::string_view platformUserName,
                          std::string_view serverName, std::string_view moneyName, float exchange,
                          std::string_view roleName, std::string_view extra, std::string_view ext1,
                          std::string_view ext2, std::string_view ext3) {
    Send("OpenPay", {{"chargeId", std::to_string(chargeId)},
                     {"amount", std::to_string(amount)},
                     {"price", std::to_string(price)},
                     {"pid", std::to_string(pid)},
                     {"sid", std::to_string(sid)},
                     {"rid", std::to_string(rid)},
                     {"platformUserId", platformUserId},
                     {"platformUserName", platformUserName},
                     {"serverName", serverName},
                     {"moneyName", moneyName},
                     {"mName", moneyName},
                     {"exchange", AsWritten(exchange)},
                     {"roleName", roleName},
                     {"extra", extra},
                     {"ext1", ext1},
                     {"ext2", ext2},
                     {"ext3", ext3}});
}

void PlatformSDK::setUserInfo(int pid, int sid, int rid, std::string_view platformUserId,
                              std::string_view platformUserName, std::string_view serverName, std::string_view roleName,
                              int roleLevel, std::string_view extraInfo) {
    Send("SetUserInfo", {{"pid", std::to_string(pid)},
                         {"sid", std::to_string(sid)},
                         {"rid", std::to_string(rid)},
                         {"platformUserId", platformUserId},
                         {"platformUserName", platformUserName},
                         {"serverName", serverName},
                         {"roleName", roleName},
                         {"roleLevel", std::to_string(roleLevel)},
                         {"extraInfo", extraInfo}});
}

void PlatformSDK::SendStatistic(std::string_view type, std::string_view msg) {
    Send("SendStatistic", {{"msgtype", type}, {"msg", msg}});
}

void PlatformSDK::OpenUserPanel() {
    CallHost("OpenUserPanel");
}

void PlatformSDK::Logout(std::string_view username) {
    Send("Logout", {{"username", username}});
}

void PlatformSDK::ShowLoadCircle(bool isShow) {
    isShow ? CallHost("ShowProgress", "Loading...") : CallHost("CloseProgress");
}

}  // namespace ferro
