/*
 * Carries messages between web sockets and a TCP game server, with one Relay for each client. Open
 * connects to the game and Accept does the web socket handshake; then Begin starts two loops that
 * run side by side, one for each direction. Each step hands the next one to Then, whose result
 * also keeps the Relay alive, so a Relay goes when neither loop has an operation pending. The
 * loops have buffers of their own and run on Impl's one thread, so they need no lock.
 */
#include "server/WebSocketDoor.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <boost/endian/buffers.hpp>
#include <thread>

namespace ferro {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

// Holds in both directions: the web socket stream enforces it for the client's messages,
// ReadFromGame for the game's.
constexpr size_t kLongestMessage = 131072;

tcp::endpoint OnLoopback(uint16_t port) {
    return {asio::ip::address_v4::loopback(), port};
}

/// One client's two connections. It lives while an operation is pending, and the first failure ends both.
class Relay : public std::enable_shared_from_this<Relay> {
public:
    // The executor has to be read before `client` is moved from. That holds because mGame is
    // declared before mClient, and members are initialized in that order.
    explicit Relay(tcp::socket client) : mGame(client.get_executor()), mClient(std::move(client)) {
        // Sets the kind of the messages sent to the client; text messages would have to be valid
        // UTF-8.
        mClient.binary(true);
        mClient.read_message_max(kLongestMessage);
    }

    /// The game server first, so that a client is turned away when that is down.
    void Open(uint16_t gamePort) { mGame.async_connect(OnLoopback(gamePort), Then(&Relay::Accept)); }

private:
    using Length = boost::endian::little_uint32_buf_t;

    // One handler for all operations: connect and handshake pass only an error, reads and writes a
    // byte count too, which the default argument makes optional.
    struct Step {
        std::shared_ptr<Relay> relay;
        void (Relay::*next)();

        void operator()(boost::system::error_code failure, size_t /*bytes*/ = 0) const {
            failure ? relay->Close() : (*relay.*next)();
        }
    };

    Step Then(void (Relay::*next)()) { return {shared_from_this(), next}; }

    void Accept() { mClient.async_accept(Then(&Relay::Begin)); }

    void Begin() {
        boost::system::error_code ignored;
        for (tcp::socket* socket : {&mGame, &mClient.next_layer()}) socket->set_option(tcp::no_delay(true), ignored);
        ReadFromClient();
        ReadLengthFromGame();
    }

    void ReadFromClient() {
        // Reading appends to the buffer, so the last message has to go first. Its write is over by
        // now, as WriteToGame comes back here only on completion.
        mUp.clear();
        mClient.async_read(mUp, Then(&Relay::WriteToGame));
    }

    void WriteToGame() {
        // A text message is dropped, and the loop goes on with the next one.
        if (!mClient.got_binary()) return ReadFromClient();
        // A member, since async_write still reads it after this function has returned. The type
        // fixes the byte order: 300 bytes are announced as 2C 01 00 00.
        mUpLength = static_cast<uint32_t>(mUp.size());
        const std::array<asio::const_buffer, 2> frame = {asio::buffer(&mUpLength, sizeof(Length)), mUp.cdata()};
        asio::async_write(mGame, frame, Then(&Relay::ReadFromClient));
    }

    void ReadLengthFromGame() {
        asio::async_read(mGame, asio::buffer(&mDownLength, sizeof(Length)), Then(&Relay::ReadFromGame));
    }

    void ReadFromGame() {
        // The length does not count its own four bytes. 131072 still passes, and 0 becomes an
        // empty message to the client.
        if (mDownLength.value() > kLongestMessage) return Close();
        mDown.resize(mDownLength.value());
        asio::async_read(mGame, asio::buffer(mDown), Then(&Relay::WriteToClient));
    }

    // The next length is read only once this write is done, so mDown can be used again, and a slow
    // client holds up no more than one message here.
    void WriteToClient() { mClient.async_write(asio::buffer(mDown), Then(&Relay::ReadLengthFromGame)); }

    // May run once for each loop: closing the sockets fails the other loop's pending operation,
    // which leads here again. The second close does no harm, as its error is ignored.
    void Close() {
        boost::system::error_code ignored;
        mGame.close(ignored);
        mClient.next_layer().close(ignored);
    }

    tcp::socket mGame;
    boost::beast::websocket::stream<tcp::socket, false> mClient;
    Length mUpLength{}, mDownLength{};
    boost::beast::flat_buffer mUp;
    std::vector<uint8_t> mDown;
};

}  // namespace

class WebSocketDoor::Impl {
public:
    Impl(uint16_t port, uint16_t gamePort)
        : mAcceptor(mContext, OnLoopback(port)), mPort(mAcceptor.local_endpoint().port()), mGamePort(gamePort) {
        // Pending before the thread starts, since run() would return at once without work.
        AcceptNext();
        mThread = std::jthread([this] { mContext.run(); });
    }

    // The thread is the last member, so it is joined before the acceptor and the context are
    // destroyed.
    ~Impl() { mContext.stop(); }

    uint16_t GetPort() const { return mPort; }

private:
    void AcceptNext() {
        mAcceptor.async_accept([this](boost::system::error_code failure, tcp::socket client) {
            if (!failure) std::make_shared<Relay>(std::move(client))->Open(mGamePort);
            // Also after a failure, so that one failed accept does not end the listening.
            AcceptNext();
        });
    }

    asio::io_context mContext;
    tcp::acceptor mAcceptor;
    uint16_t mPort;
    uint16_t mGamePort;
    std::jthread mThread;
};

WebSocketDoor::WebSocketDoor(uint16_t port, uint16_t gamePort) : mImpl(std::make_unique<Impl>(port, gamePort)) {}

WebSocketDoor::~WebSocketDoor() = default;

uint16_t WebSocketDoor::GetPort() const {
    return mImpl->GetPort();
}

}  // namespace ferro
