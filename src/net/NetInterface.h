#pragma once

#include <cstdint>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// How connections report their events. All of them are called on the main thread.
struct NetInterface {
    using DelegateAccept = void (*)();
    /// The bytes last for the call.
    using DelegateRecv = void (*)(uint32_t netId, ByteView message);
    using DelegateWebSocketRecv = DelegateRecv;
    using DelegateConnect = void (*)(bool succeeded, int32_t handle, uint32_t netId, uint32_t ip, uint16_t port);
    using DelegateDisconnect = void (*)(uint32_t netId);
};

}  // namespace ferro
