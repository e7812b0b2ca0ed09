#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/Bytes.h"

namespace ferro {

/// An IPv4 address as a number, its first byte highest: 127.0.0.1 is 0x7F000001.
using Ipv4 = uint32_t;

std::optional<Ipv4> ParseIpv4(const std::string& dotted);
std::string FormatIpv4(Ipv4 address);

struct HostAddress {
    std::string text;
    bool isIpv6 = false;
};

/// An address stands for itself; a name is looked up, which blocks, and gives its first address, IPv4 before IPv6.
/// Throws std::runtime_error when there is none.
HostAddress ResolveHost(const std::string& host);

/// TCP connections that carry whole messages, each behind its 32-bit little-endian length.
/// A thread of its own moves the bytes; events wait until Update. Main thread only, except for Send.
class ConnectionHub {
public:
    /// Connections and listeners are numbered from 1; a number is never used again.
    using Id = uint32_t;

    /// Longer messages are neither sent nor received.
    static constexpr size_t kMaxMessageSize = 131072;
    /// A connection whose peer leaves more than this unread is closed.
    static constexpr size_t kMaxUnsentBytes = 8 << 20;
    /// Reading pauses while this much has arrived and waits for Update, which slows the peers down instead of filling
    /// the memory.
    static constexpr size_t kMaxInboxBytes = 4 << 20;

    /// They run inside Update and may call anything here. A message's bytes last for the call.
    struct Callbacks {
        std::function<void(Id)> accepted;
        std::function<void(Id, ByteView message)> received;
        /// Once for each connection that was open.
        std::function<void(Id)> disconnected;
        /// Once for each ConnectAsync.
        std::function<void(Id, bool succeeded, Ipv4 address, uint16_t port)> connected;
    };

    ConnectionHub();
    ~ConnectionHub();

    void SetCallbacks(Callbacks callbacks);
    void Start();
    /// Closes everything without reporting it, and forgets the waiting events. Start may follow.
    void Stop();
    /// Delivers the waiting events in order, but at most `maxMessages` messages if that is above 0.
    /// Does nothing inside a callback.
    void Update(int maxMessages);

    /// These three give none when the hub is stopped or the call fails. A time-out of 0 is the system's own.
    std::optional<Id> Listen(Ipv4 address, uint16_t port, int backlog);
    std::optional<Id> Connect(Ipv4 address, uint16_t port, std::chrono::milliseconds timeout);
    std::optional<Id> ConnectAsync(Ipv4 address, uint16_t port, std::chrono::milliseconds timeout);

    /// From any thread; never waits. False when the connection is not open.
    bool Send(Id id, ByteView message);
    /// What was sent still goes out, for 5 seconds at most (a warning tells what the peer did not take by then), but
    /// nothing more is received. A connect under way is reported as failed first.
    void Disconnect(Id id);

    /// Why the last failed call failed or the last reported connection ended.
    std::string GetErrorText() const;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace ferro
