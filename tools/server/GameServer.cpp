/*
 * A small chat server whose coroutines share one io_context and one thread. Accept puts each
 * connection into mClients and starts Serve for it. Serve reads one message after another, each
 * behind its length, and hands it to Answer, which records the login and replies through Send.
 * When Serve ends, its completion handler erases the client, which also closes the socket. Since
 * handlers run only on the thread that runs the context, the client list needs no lock.
 */
#include "server/GameServer.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <cstring>
#include <list>
#include <thread>

namespace ferro {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

enum class MessageType : uint32_t { Heartbeat = 1, Login = 1001, Welcome = 1002, Say = 2001, Heard = 2002 };

constexpr size_t kNameBytes = 48;
constexpr size_t kTextBytes = 240;
// Counted like the length on the wire: the type and the fields, without the length word itself.
constexpr uint32_t kLongestMessage = 1024;

struct Client {
    tcp::socket socket;
    std::string name;  ///< Empty until the login, and then padded to its field.
};

// Copies the machine's own byte order: on a little-endian one, 1002 becomes EA 03 00 00.
std::string Word(size_t value) {
    const auto word = static_cast<uint32_t>(value);
    return {reinterpret_cast<const char*>(&word), sizeof word};
}

// Fills up with zero bytes or cuts off, so that a field always has its full width: a name of 5
// bytes gets 43 zeros behind it.
std::string Padded(std::string text, size_t bytes) {
    text.resize(bytes);
    return text;
}

/// Never waits: a client whose socket is full has not read for long.
void Send(Client& client, MessageType type, const std::string& fields) {
    // The length counts the type but not itself. A Welcome has one word of fields, so its length
    // says 8, and 12 bytes go out.
    const std::string message = Word(sizeof type + fields.size()) + Word(static_cast<uint32_t>(type)) + fields;
    boost::system::error_code failure;
    // Part of a message would put the stream out of step, so a short write closes the connection.
    // The client's entry stays in mClients for now: its next or pending read fails, and only then
    // is it erased, so callers may go on walking the list.
    if (client.socket.write_some(asio::buffer(message), failure) < message.size()) client.socket.close(failure);
}

}  // namespace

class GameServer::Impl {
public:
    explicit Impl(int port) : mAcceptor(mContext, {asio::ip::address_v4::loopback(), static_cast<uint16_t>(port)}) {
        mPort = mAcceptor.local_endpoint().port();
        // Queued before the thread starts, as run() returns at once when it has no work.
        asio::co_spawn(mContext, Accept(), asio::detached);
        mThread = std::jthread([this] { mContext.run(); });
    }

    // Members go in reverse order, so mThread is joined before the clients, the acceptor and the
    // context go, which it uses until then.
    ~Impl() { mContext.stop(); }

    int GetPort() const { return mPort; }

private:
    asio::awaitable<void> Accept() {
        while (true) {
            tcp::socket socket = co_await mAcceptor.async_accept(asio::use_awaitable);
            const auto client = mClients.insert(mClients.end(), {std::move(socket)});
            // A broken connection ends Serve with an exception.
            asio::co_spawn(mContext, Serve(*client),
                           [this, client](const std::exception_ptr&) { mClients.erase(client); });
        }
    }

    asio::awaitable<void> Serve(Client& client) {
        // Needed for the direct write_some in Send, which would otherwise wait for a full socket.
        client.socket.non_blocking(true);
        client.socket.set_option(tcp::no_delay(true));
        while (true) {
            uint32_t length = 0;
            co_await asio::async_read(client.socket, asio::buffer(&length, sizeof length), asio::use_awaitable);
            // From 4 to 1024 passes. This has to come before the buffer is made, as the length is
            // whatever the client sent.
            if (length < sizeof(MessageType) || length > kLongestMessage) co_return;
            std::string message(length, '\0');
            co_await asio::async_read(client.socket, asio::buffer(message), asio::use_awaitable);

            MessageType type{};
            std::memcpy(&type, message.data(), sizeof type);
            if (!Answer(client, type, message.substr(sizeof type))) co_return;
        }
    }

    /// False for a message that the client may not send.
    bool Answer(Client& client, MessageType type, const std::string& fields) {
        const auto isPlayer = [](const Client& one) { return !one.name.empty(); };
        if (type == MessageType::Login && !isPlayer(client)) {
            client.name = Padded(fields, kNameBytes);
            // The scripts show a line without a name as the game's own.
            if (client.name.front() == '\0') return false;
            // The name is set by now, so the count includes the new player: the first one is told
            // 1.
            Send(client, MessageType::Welcome, Word(std::ranges::count_if(mClients, isPlayer)));
            return true;
        }
        if (type == MessageType::Say && isPlayer(client)) {
            for (Client& other : mClients) {
                if (isPlayer(other)) Send(other, MessageType::Heard, client.name + Padded(fields, kTextBytes));
            }
            return true;
        }
        // A heartbeat is fine before and after the login and gets no reply. A second login, a Say
        // before the login and any unknown type give false, which ends Serve.
        return type == MessageType::Heartbeat;
    }

    asio::io_context mContext;
    tcp::acceptor mAcceptor;
    int mPort = 0;
    // A list, because Serve's reference and the completion handler's iterator must stay valid
    // while other clients come and go.
    std::list<Client> mClients;
    std::jthread mThread;
};

GameServer::GameServer(int port) : mImpl(std::make_unique<Impl>(port)) {}

GameServer::~GameServer() = default;

int GameServer::GetPort() const {
    return mImpl->GetPort();
}

}  // namespace ferro
