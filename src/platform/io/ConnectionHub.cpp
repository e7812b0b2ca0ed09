/*
 * Carries length-prefixed messages over TCP, with the sockets served by one background thread and
 * the results handed over in Update. Completion handlers cut what arrives into messages and add
 * events to an inbox under the mutex; Update swaps the inbox for the delivered batch and runs the
 * callbacks on its caller's thread without the lock. Sending writes straight from the caller's
 * thread and leaves to the background thread only what the socket has no room for. Start must come
 * before Listen or Connect, and Stop drops whatever has not been delivered.
 */
#include "platform/io/ConnectionHub.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

// After <utility>, which this version of Asio needs and does not include.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "platform/engine/base/EngineLog.h"
#include "platform/io/FrameReader.h"

namespace ferro {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using Tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;
using Id = ConnectionHub::Id;

constexpr size_t kReadSize = 64 << 10;
/// How long a connection that we close may take to get its last bytes out. A peer that has not taken them by then
/// loses the rest, which is logged.
constexpr auto kLinger = 5s;
constexpr auto kAcceptRetryDelay = 100ms;
// Longer timeouts are cut to this, since a huge count of milliseconds would overflow the timer's
// clock.
constexpr std::chrono::milliseconds kLongestTimeout = 24h;
constexpr std::string_view kClosedLocally = "Closed by this side";

enum class EventType : uint8_t { Accepted, Connected, ConnectFailed, Message, Disconnected };

/// Events in order. Their payloads, a message or an error text, lie in one buffer, so a message costs no allocation.
struct EventBatch {
    struct Event {
        EventType type;
        uint16_t port;
        Ipv4 address;
        Id id;
        // The payload's place in `bytes`, as an index and not a pointer, because the buffer moves
        // when it grows. With 32 bits a batch must stay below 4 GiB.
        uint32_t offset, size;
    };

    void Add(EventType type, Id id, ByteView payload = {}, Ipv4 address = 0, uint16_t port = 0) {
        events.push_back(
            {type, port, address, id, static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(payload.size())});
        bytes.insert(bytes.end(), payload.begin(), payload.end());
    }

    void Clear() {
        events.clear();
        bytes.clear();
    }

    /// Moves the events of `other` behind these, leaving it empty with its capacity.
    void TakeFrom(EventBatch& other) {
        if (events.empty()) {
            std::swap(events, other.events);
            std::swap(bytes, other.bytes);
            return;
        }
        const auto base = static_cast<uint32_t>(bytes.size());
        const size_t first = events.size();
        events.insert(events.end(), other.events.begin(), other.events.end());
        // The offsets counted from the start of the other buffer: with 300 bytes already here, a
        // payload at 20 is now at 320.
        for (size_t i = first; i < events.size(); ++i) events[i].offset += base;
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        other.Clear();
    }

    // Events count too, so a flood of empty messages also reaches the inbox limit.
    size_t MemoryUsed() const { return bytes.size() + events.size() * sizeof(Event); }

    std::vector<Event> events;
    Bytes bytes;
};

struct Connection {
    // A connection moves only forward through these, and can go to Closed from each of the others.
    // Lingering means that Disconnect was called and our last bytes may still be on their way.
    enum class State { Connecting, Open, Lingering, Closed };

    // The parameter hides the member of the same name and has been moved from, so the timer asks
    // `this->socket`. That works because `socket` is declared before `timer`.
    Connection(Id id, Tcp::socket socket) : id(id), socket(std::move(socket)), timer(this->socket.get_executor()) {}

    Id id;
    Tcp::socket socket;
    asio::steady_timer timer;
    State state = State::Connecting;
    bool reportsConnect = false;
    Ipv4 address = 0;
    uint16_t port = 0;
    std::string error;
    bool readPaused = false;
    FrameReader reader{ConnectionHub::kMaxMessageSize};
    // The pending read writes here, so a connection has at most one read at a time.
    std::array<uint8_t, kReadSize> readBuffer;
    /// The messages of one read, on their way to the inbox.
    EventBatch received;
    /// Not empty exactly while a wait for room in the socket is under way.
    Bytes unsent;
};

struct Listener {
    Listener(asio::io_context& context) : acceptor(context), retryTimer(context) {}

    Tcp::acceptor acceptor;
    asio::steady_timer retryTimer;
};

using ConnectionPtr = std::shared_ptr<Connection>;
using State = Connection::State;

}  // namespace

// One mutex guards the sockets and the inbox, for callers and completion handlers alike. No operation under it waits.
class ConnectionHub::Impl {
public:
    ~Impl() { Stop(); }

    void Start() {
        if (mThread.joinable()) return;
        // Without this guard `run` would return as soon as no operation is pending. The `restart`
        // below clears the stopped state that an earlier run left behind, with which `run` would
        // return at once.
        mWork.emplace(mContext.get_executor());
        mContext.restart();
        mThread = std::thread([this] {
            while (!Guarded("connection thread", [this] { mContext.run(); })) {
            }
        });
    }

    void Stop() {
        if (!mThread.joinable()) return;
        {
            // Closing removes the entry from its map, so the loops end, and the pointer is copied
            // because a reference into the map would dangle. The events that closing adds are
            // dropped with the rest of the inbox.
            const std::scoped_lock lock(mMutex);
            while (!mListeners.empty()) CloseListener(mListeners.begin()->first);
            while (!mConnections.empty()) Close(ConnectionPtr(mConnections.begin()->second), kClosedLocally);
            mInbox.Clear();
        }
        mWork.reset();
        // The aborted handlers still need the mutex to finish, so joining under the lock would
        // deadlock.
        mThread.join();
        // Skips the undelivered rest but leaves the batch's memory alone, as a callback that calls
        // Stop may still be reading its payload.
        mNextEvent = mBatch.events.size();
    }

    void Update(int maxMessages) {
        // A callback that calls Update again must not replace the batch that is being delivered.
        if (std::exchange(mUpdating, true)) return;
        size_t budget = maxMessages > 0 ? maxMessages : SIZE_MAX;
        // What an earlier call left over goes first, and the inbox is taken only when that is
        // done. With 250 messages waiting and a maximum of 100, three calls deliver 100, 100 and
        // 50.
        if (DeliverBatch(budget)) {
            TakeInbox();
            DeliverBatch(budget);
        }
        mUpdating = false;
    }

    std::optional<Id> Listen(Ipv4 address, uint16_t port, int backlog) {
        const std::scoped_lock lock(mMutex);
        if (!RequireStarted()) return std::nullopt;
        const auto listener = std::make_shared<Listener>(mContext);
        ErrorCode error;
        listener->acceptor.open(Tcp::v4(), error);
        if (!error) listener->acceptor.set_option(Tcp::acceptor::reuse_address(true), error);
        if (!error) listener->acceptor.bind({asio::ip::address_v4(address), port}, error);
        if (!error) listener->acceptor.listen(backlog, error);
        if (error) {
            mErrorText = error.message();
            return std::nullopt;
        }
        // Listeners and connections draw on one counter that Stop does not reset, so an id names
        // one of either, also after a restart.
        mListeners[++mLastId] = listener;
        Accept(listener);
        return mLastId;
    }

    std::optional<Id> Connect(Ipv4 address, uint16_t port, std::chrono::milliseconds timeout, bool wait) {
        std::unique_lock lock(mMutex);
        if (!RequireStarted()) return std::nullopt;
        const ConnectionPtr connection = Add(Tcp::socket(mContext));
        connection->reportsConnect = !wait;
        connection->address = address;
        connection->port = port;
        if (timeout > 0ms) CloseAfter(connection, std::min(timeout, kLongestTimeout));
        connection->socket.async_connect({asio::ip::address_v4(address), port}, [this, connection](ErrorCode error) {
            const std::scoped_lock lock(mMutex);
            // The timer, Disconnect or Stop may have closed the connection first, and its failure
            // has then been dealt with.
            if (connection->state != State::Connecting) return;
            error ? Close(connection, error.message()) : Open(connection);
        });
        if (!wait) return connection->id;

        // The wait releases the mutex, which the completion handler needs to change the state.
        mConnectEnded.wait(lock, [&] { return connection->state != State::Connecting; });
        // The error decides and not the state: a connection that opened and was closed again
        // before this thread woke still returns its id, and its Disconnected event follows.
        if (connection->error.empty()) return connection->id;
        mErrorText = connection->error;
        return std::nullopt;
    }

    bool Send(Id id, ByteView message) {
        const std::scoped_lock lock(mMutex);
        const ConnectionPtr connection = Find(id);
        if (!connection || connection->state != State::Open || message.size() > kMaxMessageSize) return false;
        Bytes& unsent = connection->unsent;
        // Checked before the message is added, so the buffer can pass the limit by one message
        // before the next Send closes the connection.
        if (unsent.size() > kMaxUnsentBytes) {
            Close(connection, "The peer does not read");
            return false;
        }
        const bool waitingForRoom = !unsent.empty();
        // The length goes lowest byte first: 300 gives 44, then 1, then zeros in whatever header
        // bytes remain.
        for (size_t i = 0; i < FrameReader::kHeaderSize; ++i) unsent.push_back(message.size() >> 8 * i);
        unsent.insert(unsent.end(), message.begin(), message.end());
        // With bytes already waiting, a pending wait will call Flush; a call here would start a
        // second wait.
        if (!waitingForRoom) Flush(connection);
        return connection->state == State::Open;
    }

    void Disconnect(Id id) {
        const std::scoped_lock lock(mMutex);
        if (id > mLastId) return;
        // Messages that are already queued for this id are skipped from now on, but its other
        // events still arrive.
        mMuted.resize(mLastId + 1);
        mMuted[id] = true;
        const ConnectionPtr connection = Find(id);
        if (connection && connection->state == State::Connecting) {
            Close(connection, kClosedLocally);
        } else if (connection && connection->state == State::Open) {
            Linger(connection);
        } else if (!CloseListener(id)) {
            return;
        }
        // Close reports Disconnected only for a connection that was Open, and by now this one is
        // not, so the event is added here and comes once. A connect that was still under way gets
        // its ConnectFailed first if it reports one.
        mInbox.Add(EventType::Disconnected, id, AsBytes(kClosedLocally));
    }

    std::shared_ptr<const Callbacks> mCallbacks = std::make_shared<Callbacks>();
    std::string mErrorText;

private:
    bool RequireStarted() {
        if (!mThread.joinable()) mErrorText = "The network is not started";
        return mThread.joinable();
    }

    void TakeInbox() {
        const std::scoped_lock lock(mMutex);
        mBatch.Clear();
        mNextEvent = 0;
        std::swap(mBatch, mInbox);
        for (const auto& [id, connection] : mConnections) {
            // The inbox is empty again, so the connections that its limit had stopped can go on
            // reading.
            if (std::exchange(connection->readPaused, false)) Read(connection);
        }
    }

    /// False when the budget of messages ran out first.
    bool DeliverBatch(size_t& budget) {
        // The copy keeps the functions alive if a callback calls SetCallbacks.
        const auto callbacks = mCallbacks;
        while (mNextEvent < mBatch.events.size()) {
            const EventBatch::Event& event = mBatch.events[mNextEvent];
            const bool isMessage = event.type == EventType::Message;
            if (isMessage && budget == 0) return false;
            ++mNextEvent;
            if (isMessage && event.id < mMuted.size() && mMuted[event.id]) continue;
            if (isMessage) --budget;
            Guarded("connection event", [&] { Deliver(*callbacks, event); });
        }
        return true;
    }

    void Deliver(const Callbacks& callbacks, const EventBatch::Event& event) {
        const auto call = [&](const auto& callback, auto... arguments) {
            if (callback) callback(event.id, arguments...);
        };
        const ByteView payload = ByteView(mBatch.bytes).subspan(event.offset, event.size);
        switch (event.type) {
            case EventType::Message: return call(callbacks.received, payload);
            case EventType::Accepted: return call(callbacks.accepted);
            case EventType::Connected: return call(callbacks.connected, true, event.address, event.port);
            case EventType::ConnectFailed:
                // Set before the callback, which can then ask for the reason with GetErrorText.
                mErrorText = AsText(payload);
                return call(callbacks.connected, false, event.address, event.port);
            case EventType::Disconnected: mErrorText = AsText(payload); return call(callbacks.disconnected);
        }
    }

    // The functions from here on are called with the mutex held.

    ConnectionPtr Find(Id id) const {
        const auto found = mConnections.find(id);
        return found == mConnections.end() ? nullptr : found->second;
    }

    ConnectionPtr Add(Tcp::socket socket) {
        const Id id = ++mLastId;
        return mConnections[id] = std::make_shared<Connection>(id, std::move(socket));
    }

    // A finished accept starts the next, and the handler's pointer keeps the listener alive after
    // it has left the map.
    void Accept(const std::shared_ptr<Listener>& listener) {
        listener->acceptor.async_accept([this, listener](ErrorCode error, Tcp::socket socket) {
            const std::scoped_lock lock(mMutex);
            if (!listener->acceptor.is_open()) return;
            if (error) return AcceptLater(listener);
            const ConnectionPtr connection = Add(std::move(socket));
            // Queued before Open starts to read, so that Accepted comes ahead of the connection's
            // messages.
            mInbox.Add(EventType::Accepted, connection->id);
            Open(connection);
            Accept(listener);
        });
    }

    // An error such as running out of file descriptors would come back at once, and retrying
    // without a pause would keep the thread busy.
    void AcceptLater(const std::shared_ptr<Listener>& listener) {
        listener->retryTimer.expires_after(kAcceptRetryDelay);
        listener->retryTimer.async_wait([this, listener](ErrorCode) {
            const std::scoped_lock lock(mMutex);
            if (listener->acceptor.is_open()) Accept(listener);
        });
    }

    bool CloseListener(Id id) {
        const auto entry = mListeners.extract(id);
        ErrorCode ignored;
        if (entry) entry.mapped()->acceptor.close(ignored);
        return !entry.empty();
    }

    void Open(const ConnectionPtr& connection) {
        ErrorCode ignored;
        // Flush writes while it holds the mutex, so a full socket must answer would_block instead
        // of holding up everyone else.
        connection->socket.non_blocking(true, ignored);
        connection->socket.set_option(Tcp::no_delay(true), ignored);
        connection->timer.cancel();
        connection->state = State::Open;
        ReportConnect(*connection, EventType::Connected);
        Read(connection);
    }

    void ReportConnect(const Connection& connection, EventType outcome) {
        if (connection.reportsConnect) {
            mInbox.Add(outcome, connection.id, AsBytes(connection.error), connection.address, connection.port);
        }
        mConnectEnded.notify_all();
    }

    void Read(const ConnectionPtr& connection) {
        const auto onRead = [this, connection](ErrorCode error, size_t size) {
            // The reader and the received messages are this thread's alone, so the bytes are cut into messages before
            // the lock is taken, and Update waits for no more than the hand-over.
            EventBatch& received = connection->received;
            if (!error) {
                connection->reader.Feed(ByteView(connection->readBuffer).first(size), [&](ByteView message) {
                    received.Add(EventType::Message, connection->id, message);
                });
            }
            const std::scoped_lock lock(mMutex);
            // Also reached for a read that Close itself aborted; Close then finds the state Closed
            // and reports nothing.
            if (error) return Close(connection, error == asio::error::eof ? "Closed by the peer" : error.message());
            // After Disconnect, data is read only to find the peer's end, and the messages are
            // thrown away.
            connection->state == State::Open ? mInbox.TakeFrom(received) : received.Clear();
            // Not reading lets the socket's buffer fill, and TCP then slows the peer down.
            connection->readPaused = mInbox.MemoryUsed() > kMaxInboxBytes;
            if (!connection->readPaused && connection->state != State::Closed) Read(connection);
        };
        connection->socket.async_read_some(asio::buffer(connection->readBuffer), onRead);
    }

    void Flush(const ConnectionPtr& connection) {
        Bytes& unsent = connection->unsent;
        ErrorCode error;
        // Takes what fits: of 100 bytes the socket may accept 60, and the other 40 wait for room.
        const size_t sent = unsent.empty() ? 0 : connection->socket.write_some(asio::buffer(unsent), error);
        unsent.erase(unsent.begin(), unsent.begin() + static_cast<ptrdiff_t>(sent));
        if (error && error != asio::error::would_block) {
            // Reading goes on to the end, so that what the peer said before it left is delivered; it then closes.
            unsent.clear();
            connection->socket.shutdown(Tcp::socket::shutdown_both, error);
        } else if (!unsent.empty()) {
            connection->socket.async_wait(Tcp::socket::wait_write, [this, connection](ErrorCode) {
                const std::scoped_lock lock(mMutex);
                if (connection->state != State::Closed) Flush(connection);
            });
        } else if (connection->state == State::Lingering) {
            // Everything is handed to the system, so our direction ends. Once the peer closes its
            // side too, our read meets the end and closes the connection.
            connection->socket.shutdown(Tcp::socket::shutdown_send, error);
        }
    }

    /// Closing at once could reset the connection, and the peer would lose our last messages.
    void Linger(const ConnectionPtr& connection) {
        // The state comes first, since CloseAfter remembers it and Flush ends the sending only
        // when it is Lingering.
        connection->state = State::Lingering;
        CloseAfter(connection, kLinger);
        if (connection->unsent.empty()) Flush(connection);
    }

    /// Unless the connection has left its present state by then.
    void CloseAfter(const ConnectionPtr& connection, std::chrono::milliseconds delay) {
        connection->timer.expires_after(delay);
        // The handler also runs when the timer is cancelled, so what counts is not the error but
        // whether the state is still the same.
        connection->timer.async_wait([this, connection, state = connection->state](ErrorCode) {
            const std::scoped_lock lock(mMutex);
            if (connection->state == state) Close(connection, "Connection timed out");
        });
    }

    void Close(const ConnectionPtr& connection, std::string_view reason) {
        // The state before decides the report: an open connection gives Disconnected, a connecting
        // one its failure, and a lingering one was already reported by Disconnect.
        const State before = std::exchange(connection->state, State::Closed);
        if (before == State::Open) mInbox.Add(EventType::Disconnected, connection->id, AsBytes(reason));
        if (before == State::Lingering && !connection->unsent.empty()) {
            EngineLog::Warning("Connection {} was closed ({}) with {} bytes that its peer had not taken",
                               connection->id, reason, connection->unsent.size());
        }
        if (before == State::Connecting) {
            connection->error = reason;
            ReportConnect(*connection, EventType::ConnectFailed);
        }
        ErrorCode ignored;
        // Aborts the pending operations; their handlers hold the connection, which outlives its
        // map entry until they are gone.
        connection->socket.close(ignored);
        connection->timer.cancel();
        mConnections.erase(connection->id);
    }

    // Declared first and so destroyed last, since the sockets and timers below use it.
    asio::io_context mContext;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> mWork;
    std::thread mThread;

    std::mutex mMutex;
    std::condition_variable mConnectEnded;
    std::map<Id, ConnectionPtr> mConnections;
    std::map<Id, std::shared_ptr<Listener>> mListeners;
    Id mLastId = 0;
    EventBatch mInbox;

    // The main thread's own.
    EventBatch mBatch;
    size_t mNextEvent = 0;
    std::vector<bool> mMuted;
    bool mUpdating = false;
};

std::optional<Ipv4> ParseIpv4(const std::string& dotted) {
    ErrorCode error;
    const auto address = asio::ip::make_address_v4(dotted, error);
    return error ? std::nullopt : std::optional(address.to_uint());
}

std::string FormatIpv4(Ipv4 address) {
    return asio::ip::address_v4(address).to_string();
}

// Blocks until the name is resolved, and throws when it cannot be. A host that is already an
// address comes back unchanged without a lookup.
HostAddress ResolveHost(const std::string& host) {
    ErrorCode error;
    asio::ip::address address = asio::ip::make_address(host, error);
    if (!error) return {host, address.is_v6()};

    asio::io_context context;
    const auto results = Tcp::resolver(context).resolve(host, "", Tcp::resolver::flags(), error);
    if (error || results.empty()) throw std::runtime_error(fmt::format("{}: {}", host, error.message()));
    const auto ipv4 = std::find_if(results.begin(), results.end(),
                                   [](const auto& entry) { return entry.endpoint().address().is_v4(); });
    // IPv4 is preferred wherever it stands in the list; otherwise the first result is taken.
    address = (ipv4 != results.end() ? ipv4 : results.begin())->endpoint().address();
    return {address.to_string(), address.is_v6()};
}

ConnectionHub::ConnectionHub() : mImpl(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, because the unique_ptr needs its destructor.
ConnectionHub::~ConnectionHub() = default;

void ConnectionHub::SetCallbacks(Callbacks callbacks) {
    mImpl->mCallbacks = std::make_shared<Callbacks>(std::move(callbacks));
}

void ConnectionHub::Start() {
    mImpl->Start();
}

void ConnectionHub::Stop() {
    mImpl->Stop();
}

void ConnectionHub::Update(int maxMessages) {
    mImpl->Update(maxMessages);
}

std::optional<Id> ConnectionHub::Listen(Ipv4 address, uint16_t port, int backlog) {
    return mImpl->Listen(address, port, backlog);
}

std::optional<Id> ConnectionHub::Connect(Ipv4 address, uint16_t port, std::chrono::milliseconds timeout) {
    return mImpl->Connect(address, port, timeout, true);
}

std::optional<Id> ConnectionHub::ConnectAsync(Ipv4 address, uint16_t port, std::chrono::milliseconds timeout) {
    return mImpl->Connect(address, port, timeout, false);
}

bool ConnectionHub::Send(Id id, ByteView message) {
    return mImpl->Send(id, message);
}

void ConnectionHub::Disconnect(Id id) {
    mImpl->Disconnect(id);
}

std::string ConnectionHub::GetErrorText() const {
    return mImpl->mErrorText;
}

}  // namespace ferro
