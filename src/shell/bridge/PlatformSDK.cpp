/*
 * Turns typed calls into requests of a key and a text for the host activity, and passes login
 * results and messages from the host on to the scripts. Requests meet in CallPlatformFunc, and
 * those with named fields are packed as JSON by Send first. A login result goes to mCallback if
 * there is one; otherwise it waits in login_result until OpenLogin collects it. A logout message
 * discards a waiting result, so that it cannot answer the next login.
 */
#include "shell/bridge/PlatformSDK.h"

#include "core/BLog.h"
#include "core/ClientInfo.h"
#include "core/ClientRoot.h"
#include "core/LuaScriptMgr.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"
#include "platform/host/HostActivity.h"
#include "shell/bridge/PlatformMsgHandler.h"

namespace ferro {
namespace {

// The host's answer is dropped, so this suits orders only.
void Send(std::string_view key, Json::Members members) {
    CallHost(key, Json(std::move(members)).ToText());
}

// Widening 0.1f as it is would send 0.10000000149011612.
double AsWritten(float value) {
    // Formatting a float gives the shortest digits that identify it, and these are parsed again as
    // a double: 0.1f becomes "0.1" and then 0.1. Text that cannot be parsed counts as 0.
    return ParseDouble(fmt::format("{}", value)).value_or(0);
}

}  // namespace

PlatformSDK& PlatformSDK::GetInstance() {
    return Immortal<PlatformSDK>();
}

// The callback name appears only in the log line and is not handed to the host. Requests without
// data, such as the yes-or-no device questions, are not logged.
std::string PlatformSDK::CallPlatformFunc(std::string_view key, std::string_view data, std::string_view lua_callback) {
    if (!data.empty()) {
        BLog::Log("KeyPath: CallPlatformFunc key={0}, data={1}, lua_callback={2}", key, data, lua_callback);
    }
    return HostActivity::CallPlatformFunc(key, data);
}

void PlatformSDK::OpenLogin(LuaFunction call_back) {
    // The callback must be in place before a waiting result is delivered below. Called without
    // one, this clears the former callback, and the next result is kept in login_result.
    mCallback = std::move(call_back);
    if (login_result.empty()) {
        CallHost("OpenLogin");
        return;
    }
    BLog::Log(" OpenLogin  login_result!= null");
    // The stored result is emptied before the callback runs, so it is delivered once, and a
    // callback that calls OpenLogin again reaches the host.
    nativeLoginCallback(std::exchange(login_result, {}));
}

// Shares mCallback with OpenLogin and replaces what was set there. A waiting login_result is not
// looked at; the host is asked each time.
void PlatformSDK::OpenYYBLogin(int type, LuaFunction call_back) {
    BLog::Log("OpenYYBLogin type = {0}", type);
    mCallback = std::move(call_back);
    CallHost("OpenYYBLogin", std::to_string(type));
}

// A callback gets even an empty message. Without a callback an empty one is dropped, since an
// empty login_result stands for no result, and a newer result overwrites one that is still
// waiting.
void PlatformSDK::nativeLoginCallback(std::string message) {
    if (mCallback) {
        BLog::Log("Login callback is not null, start callback");
        mCallback(message);
    } else if (!message.empty()) {
        // The result is a credential, and logs are uploaded.
        BLog::Log("nativeLoginCallback={0}", message.size());
        login_result = std::move(message);
    }
    if (ClientInfo::login_in_loading) PlatformMsgHandler::WebLog("sdk_success", 0);
}

void PlatformSDK::DYJBHS(const std::string& message) {
    if (message.empty()) return;
    BLog::Log("DYJBHS message = {0}", message);
    // A plain substring test: the word may stand anywhere in the message.
    if (message.find("logout") != std::string::npos) {
        // Must come before OpenLogin, which would otherwise deliver the old result instead of
        // asking the host.
        login_result.clear();
        // Before the main scripts are loaded the login is reopened from here and the message goes
        // no further. In the other cases the scripts receive it, logout included.
        if (ClientInfo::login_in_loading && !ClientRoot::mLoadMainLua) {
            BLog::Log("DYJBHS openlogin");
            return OpenLogin();
        }
    }
    LuaScriptMgr::CallLuaFunction("PlatformInterface.CallScriptFunc", message);
}

void PlatformSDK::OpenPay(int chargeId, int amount, int price, int pid, int sid, int rid,
                          std::string_view platformUserId, std::string_view platformUserName,
                          std::string_view serverName, std::string_view moneyName, float exchange,
                          std::string_view roleName, std::string_view extra, std::string_view ext1,
                          std::string_view ext2, std::string_view ext3) {
    // The whole numbers travel as text, while exchange stays a JSON number. The currency name is
    // sent under two keys, moneyName and mName.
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

// The reconnect flag is set and the scripts' update function is cleared before the hook runs, so
// the restarted update already finds both in place. Without a hook only these two steps happen.
void PlatformSDK::ReStartResourceUpdate() {
    ClientRoot::IsReConnect = true;
    LuaScriptMgr::SetLuaUpdateFun("");
    if (restartUpdate) restartUpdate();
}

}  // namespace ferro
