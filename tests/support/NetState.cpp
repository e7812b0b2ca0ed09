#include "support/NetState.h"

#include "net/HeartbeatThread.h"
#include "net/HttpAccessor.h"
#include "net/HttpManager.h"
#include "net/NetManager.h"
#include "net/Protocal.h"
#include "support/CoreState.h"
#include "support/KeptValues.h"
#include "support/ProcessState.h"

namespace ferro::test {
namespace {

void KeepNetValues() {
    constexpr const char* kName = "the network's settings";
    // The heartbeat is made where it is first asked for, not as the steps are registered.
    KeptValues::KeepThrough(
        kName, [] { return HeartbeatThread::GetInstance().client_heartbeat_rate; },
        [](auto rate) { HeartbeatThread::GetInstance().client_heartbeat_rate = rate; });
    KeptValues::Keep(kName, HeartbeatThread::heartbeat_lifetime);
    KeptValues::Keep(kName, HttpAccessor::threadStackSize, HttpAccessor::threadNum, HttpManager::fetchThroughHost);
    KeptValues::Keep(kName, Protocal::g_read_msg_type, Protocal::g_read_msg_length, Protocal::g_write_msg_type,
                     Protocal::g_cur_write_length, Protocal::g_cur_savefile_path, Protocal::g_cur_savefile_format,
                     Protocal::g_cur_read_length, Protocal::g_write_msg_length, Protocal::g_gs_id);
}

// A later start connects again, and numbers its connections from 1, as a new process does. The heartbeat, which sends
// through the connections from a thread of its own, ends first.
void CloseConnections() {
    HeartbeatThread::GetInstance().Stop();
    NetManager::GetInstance().SetFrameDealCount(0);
    ProcessState::Renew<std::unique_ptr<NetManager>>();
}

}  // namespace

void AddNetSteps() {
    static const bool added = [] {
        const ProcessState::InLayer layer(ProcessState::Layer::Net);
        AddCoreSteps();
        ProcessState::AfterEachTest("the game-server connections", CloseConnections);
        KeepNetValues();
        return true;
    }();
    (void)added;
}

}  // namespace ferro::test
