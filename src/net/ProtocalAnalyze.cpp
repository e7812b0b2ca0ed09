/*
 * Passes connection events on to script functions. A message goes into the read buffer of
 * Protocal, its type is read, and the registered function is called with the type and the
 * connection, so that it can read the fields through Protocal. That function is kept from its
 * registration on, whereas the connect and disconnect handlers are called by name at each event.
 */
#include "net/ProtocalAnalyze.h"

#include "core/BLog.h"
#include "core/LuaScriptMgr.h"
#include "net/NetManager.h"
#include "net/Protocal.h"
#include "platform/engine/base/Immortal.h"
#include "platform/io/ConnectionHub.h"

namespace ferro {
namespace {

struct ScriptCallbacks {
    LuaFunction onNetRecv;
};

}  // namespace

void ProtocalAnalyze::RegisterRecvCallback() {
    Immortal<ScriptCallbacks>().onNetRecv = LuaScriptMgr::GetLuaFunction("OnNetRecv");
}

void ProtocalAnalyze::OnRecv(uint32_t netId, ByteView message) {
    if (Protocal::SetReadMessage(message)) RecLogic(netId);
}

void ProtocalAnalyze::RecLogic(uint32_t netId) {
    // SetReadMessage leaves the old position, so it is reset before the type is read. ReadInt then
    // moves it to 4, where the script finds the first field.
    Protocal::g_read_msg_length = 0;
    Protocal::g_read_msg_type = Protocal::ReadInt();
    if (const LuaFunction& onNetRecv = Immortal<ScriptCallbacks>().onNetRecv) {
        onNetRecv(Protocal::g_read_msg_type, netId);
    } else {
        BLog::LogWarning("Message {0} is dropped: OnNetRecv is not registered yet", Protocal::g_read_msg_type);
    }
}

void ProtocalAnalyze::OnAccept() {
    BLog::Log("ProtocalAnalyze OnAccept");
}

void ProtocalAnalyze::OnConnect(bool succeeded, int32_t handle, uint32_t netId, uint32_t ip, uint16_t port) {
    BLog::Log("ProtocalAnalyze OnConnect handle :{0} is_suc : {1} net_id:{2} ip:{3} port:{4}", handle, succeeded, netId,
              FormatIpv4(ip), port);
    LuaScriptMgr::CallLuaFunction("OnNetAsyncConnected", succeeded, handle, netId);
}

void ProtocalAnalyze::OnDisconnect(uint32_t netId) {
    BLog::Log("ProtocalAnalyze OnDisconnect");
    BLog::LogWarning("OnDisconnect ErrorCode {0}", NetManager::GetInstance().GetErrorCode());
    LuaScriptMgr::CallLuaFunction("OnNetDisconnect", netId);
}

}  // namespace ferro
