#pragma once

#include <cstdint>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// Hands the events of the connections on to the scripts. Main thread only.
class ProtocalAnalyze {
public:
    /// Looks up "OnNetRecv" and throws if the scripts have none. Messages that arrive earlier are dropped.
    static void RegisterRecvCallback();

    /// Makes the message the one that Protocal reads, and calls "OnNetRecv". One that is too long is dropped.
    static void OnRecv(uint32_t netId, ByteView message);
    static void OnWebSocketRecv(uint32_t netId, ByteView message) { OnRecv(netId, message); }
    static void OnAccept();
    static void OnConnect(bool succeeded, int32_t handle, uint32_t netId, uint32_t ip, uint16_t port);
    static void OnDisconnect(uint32_t netId);

private:
    static void RecLogic(uint32_t netId);
};

}  // namespace ferro
