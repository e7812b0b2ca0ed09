#include "platform/io/WebSocket.h"

#include <atomic>
#include <deque>
#include <thread>
#include <utility>

// After <utility>, which this version of Asio needs and does not include.
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Threads.h"
#include "platform/io/ConnectionHub.h"
#include "platform/io/Url.h"

namespace ferro {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using namespace std::chrono_literals;
using Tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;
using Socket = asio::basic_stream_socket<Tcp, asio::io_context::executor_type>;
using TlsSocket = asio::ssl::stream<Socket>;

constexpr auto kConnectLimit = 30s;
/// How long the server may take to hang up once either side has begun to close.
constexpr auto kCloseLimit = 5s;
/// How often an open session looks whether the library has begun to close it, as it does on a protocol error.
constexpr auto kClosingCheck = 250ms;
constexpr size_t kReadSize = 64 << 10;
constexpr const char* kNoHangUp = "The server did not end the connection";
constexpr const char* kBrokenProtocol = "The server broke the protocol and did not hang up";
/// What a message that waits for the main thread costs beside its bytes.
constexpr size_t kMessageCost = 128;

/// The one thread behind all web sockets.
class SocketThread {
public:
    SocketThread() {
        Application::Stopped().SubscribeForever([this] {
            if (!mThread.joinable()) return;
            asio::post(context, [this] { context.stop(); });
            mThread.join();
            context.restart();
        });
    }

    void EnsureRunning() {
        if (mThread.joinable()) return;
        mThread = std::thread([this] {
            const auto work = asio::make_work_guard(context);
            while (!Guarded("web-socket thread", [this] { context.run(); })) {
            }
        });
    }

    asio::io_context context;

private:
    std::thread mThread;
};

asio::io_context& Context() {
    return Immortal<SocketThread>().context;
}

struct TrustStore {
    TrustStore() {
        context.set_default_verify_paths();
        context.set_verify_mode(asio::ssl::verify_peer);
    }

    asio::ssl::context context{asio::ssl::context::tls_client};
};

}  // namespace

/// Everything but the stream itself, whose type depends on the URL's scheme.
class WebSocket::Session : public std::enable_shared_from_this<Session> {
public:
    Session(UrlParts url, std::weak_ptr<const Events> events) : mUrl(std::move(url)), mEvents(std::move(events)) {}
    virtual ~Session() = default;

    template <class Task>
    void Post(Task task) {
        asio::post(Context(), [self = shared_from_this(), task = std::move(task)]() mutable { task(*self); });
    }

    void Connect() {
        FailAfter(kConnectLimit);
        mResolver.async_resolve(mUrl.host, mUrl.port, [self = shared_from_this()](ErrorCode error, auto endpoints) {
            if (!self->GoesOn(error)) return;
            asio::async_connect(self->GetSocket(), endpoints,
                                [next = self->Then(&Session::Secure)](ErrorCode error, auto) { next(error, 0); });
        });
    }

    void Enqueue(Bytes message) {
        mOutbox.push_back(std::move(message));
        if (mOutbox.size() == 1 && !mEnded) Write(mOutbox.front());
    }

    void Close() {
        if (!open.exchange(false)) return End(kAbnormalClosure);
        mClosing = true;
        FailAfter(kCloseLimit);
        if (mOutbox.empty()) SendClose();
    }

    /// The server's close frame, or a protocol error, has started the closing handshake: nothing more goes out, and the
    /// server gets a while to hang up. A server that gave no close code and stays is reported with `failure`.
    void OnClosing(const char* failure) {
        if (mClosing || std::exchange(mPeerClosing, true)) return;
        open = false;
        mTimer.expires_after(kCloseLimit);
        mTimer.async_wait([self = shared_from_this(), failure](ErrorCode cancelled) {
            if (cancelled) return;
            const int code = self->GetCloseCode();
            code ? self->End(code) : self->Fail(failure);
        });
    }

    void Fail(const std::string& error) {
        if (mEnded) return;
        Report([error](const Events& events) { events.failed(error); });
        End(kAbnormalClosure);
    }

    void OnSecured() { Upgrade(); }

    void OnUpgraded() {
        ErrorCode ignored;
        GetSocket().set_option(Tcp::no_delay(true), ignored);
        mTimer.cancel();
        open = true;
        Report([](const Events& events) { events.opened(); });
        WatchForClosing();
        Read();
    }

    void OnRead() {
        mSkipping = mSkipping || !GotBinary() || mBuffer.size() > ConnectionHub::kMaxMessageSize;
        if (mSkipping) mBuffer.clear();
        if (IsMessageDone() && !std::exchange(mSkipping, false)) {
            const auto* data = static_cast<const uint8_t*>(mBuffer.data().data());
            Deliver(Bytes(data, data + mBuffer.size()));
            mBuffer.clear();
        }
        // Otherwise a main thread that is busy for a while would find the whole flood in its queue.
        mReadPaused = *mWaiting > ConnectionHub::kMaxInboxBytes;
        if (!mReadPaused) Read();
    }

    void OnWritten() {
        unsentBytes -= mOutbox.front().size();
        mOutbox.pop_front();
        if (!mOutbox.empty()) {
            Write(mOutbox.front());
        } else if (mClosing) {
            SendClose();
        }
    }

    void OnClosed() { End(GetCloseCode()); }

    std::atomic<bool> open = false;
    std::atomic<size_t> unsentBytes = 0;

protected:
    /// Continues the session unless the operation failed. One type serves every operation, to keep the build short.
    struct Step {
        void operator()(ErrorCode error, size_t = 0) const {
            if (session->GoesOn(error)) ((*session).*next)();
        }

        std::shared_ptr<Session> session;
        void (Session::*next)();
    };

    Step Then(void (Session::*next)()) { return {shared_from_this(), next}; }

    virtual Socket& GetSocket() = 0;
    virtual void Secure() = 0;
    virtual void Upgrade() = 0;
    virtual void Read() = 0;
    virtual void Write(const Bytes& message) = 0;
    virtual void SendClose() = 0;
    virtual bool GotBinary() const = 0;
    virtual bool IsMessageDone() const = 0;
    virtual int GetCloseCode() const = 0;
    virtual bool IsStreamOpen() const = 0;

    UrlParts mUrl;
    beast::flat_buffer mBuffer;

private:
    bool GoesOn(ErrorCode error) {
        if (error == beast::websocket::error::closed) {
            OnClosed();
        } else if (error) {
            Fail(error.message());
        }
        return !mEnded;
    }

    /// The main thread hands each message over, and reading goes on when enough has been.
    void Deliver(Bytes message) {
        const size_t cost = message.size() + kMessageCost;
        *mWaiting += cost;
        MainThread::Post(
            [events = mEvents, session = weak_from_this(), waiting = mWaiting, message = std::move(message), cost] {
                if (const auto alive = events.lock()) alive->received(message);
                const size_t before = waiting->fetch_sub(cost);
                if (before > ConnectionHub::kMaxInboxBytes && before - cost <= ConnectionHub::kMaxInboxBytes) {
                    asio::post(Context(), [session] {
                        if (const auto self = session.lock()) self->ResumeReading();
                    });
                }
            });
    }

    void ResumeReading() {
        if (!std::exchange(mReadPaused, false) || mEnded) return;
        Read();
    }

    void WatchForClosing() {
        mClosingCheck.expires_after(kClosingCheck);
        mClosingCheck.async_wait([self = shared_from_this()](ErrorCode cancelled) {
            if (cancelled || self->mEnded) return;
            // The library closes on its own only when the server breaks the protocol.
            self->IsStreamOpen() ? self->WatchForClosing() : self->OnClosing(kBrokenProtocol);
        });
    }

    void FailAfter(std::chrono::seconds limit) {
        mTimer.expires_after(limit);
        mTimer.async_wait([self = shared_from_this()](ErrorCode cancelled) {
            if (!cancelled) self->Fail("Connection timed out");
        });
    }

    void End(int code) {
        if (std::exchange(mEnded, true)) return;
        open = false;
        ErrorCode ignored;
        GetSocket().close(ignored);
        mResolver.cancel();
        mTimer.cancel();
        mClosingCheck.cancel();
        Report([code](const Events& events) { events.closed(code); });
    }

    template <class Call>
    void Report(Call call) {
        MainThread::Post([weak = mEvents, call = std::move(call)] {
            if (const auto events = weak.lock()) call(*events);
        });
    }

    std::weak_ptr<const Events> mEvents;
    Tcp::resolver mResolver{Context()};
    asio::steady_timer mTimer{Context()};
    asio::steady_timer mClosingCheck{Context()};
    std::deque<Bytes> mOutbox;
    /// The bytes, and their cost, of the messages that wait for the main thread.
    std::shared_ptr<std::atomic<size_t>> mWaiting = std::make_shared<std::atomic<size_t>>(0);
    bool mReadPaused = false;
    /// The message that is coming in will not be delivered.
    bool mSkipping = false;
    /// This side has begun to close.
    bool mClosing = false;
    bool mPeerClosing = false;
    bool mEnded = false;
};

namespace {

template <class Transport>
class StreamSession final : public WebSocket::Session {
public:
    template <class... TransportArgs>
    StreamSession(UrlParts url, std::weak_ptr<const WebSocket::Events> events, TransportArgs&... args)
        : Session(std::move(url), std::move(events)), mStream(Context(), args...) {
        mStream.binary(true);
        mStream.auto_fragment(false);
        // Beyond its own limit the library would close the connection.
        mStream.read_message_max(0);
        // The library answers a close frame inside a read, and then waits for the server to hang up.
        mStream.control_callback([this](beast::websocket::frame_type kind, beast::string_view) {
            if (kind == beast::websocket::frame_type::close) OnClosing(kNoHangUp);
        });
    }

private:
    Socket& GetSocket() override { return beast::get_lowest_layer(mStream); }

    void Secure() override {
        if constexpr (std::is_same_v<Transport, TlsSocket>) {
            TlsSocket& tls = mStream.next_layer();
            SSL_set_tlsext_host_name(tls.native_handle(), mUrl.host.c_str());
            tls.set_verify_callback(asio::ssl::host_name_verification(mUrl.host));
            tls.async_handshake(TlsSocket::client, Then(&Session::OnSecured));
        } else {
            Upgrade();
        }
    }

    void Upgrade() override { mStream.async_handshake(mUrl.authority, mUrl.target, Then(&Session::OnUpgraded)); }
    void Read() override { mStream.async_read_some(mBuffer, kReadSize, Then(&Session::OnRead)); }
    void Write(const Bytes& message) override { mStream.async_write(asio::buffer(message), Then(&Session::OnWritten)); }
    void SendClose() override { mStream.async_close(beast::websocket::close_code::normal, Then(&Session::OnClosed)); }
    bool GotBinary() const override { return mStream.got_binary(); }
    bool IsMessageDone() const override { return mStream.is_message_done(); }
    int GetCloseCode() const override { return mStream.reason().code; }
    bool IsStreamOpen() const override { return mStream.is_open(); }

    beast::websocket::stream<Transport, /*deflateSupported=*/false> mStream;
};

}  // namespace

WebSocket::WebSocket(const std::string& url, Events events) : mEvents(std::make_shared<Events>(std::move(events))) {
    std::optional<UrlParts> parts = SplitUrl(url);
    if (!parts || (parts->scheme != "ws" && parts->scheme != "wss")) {
        throw std::invalid_argument("not a web-socket URL: " + url);
    }
    const bool secure = parts->scheme == "wss";
    if (parts->port.empty()) parts->port = secure ? "443" : "80";
    if (secure) {
        mSession = std::make_shared<StreamSession<TlsSocket>>(*parts, mEvents, Immortal<TrustStore>().context);
    } else {
        mSession = std::make_shared<StreamSession<Socket>>(*parts, mEvents);
    }
    Immortal<SocketThread>().EnsureRunning();
    mSession->Post([](Session& session) { session.Connect(); });
}

WebSocket::~WebSocket() {
    mSession->Post([](Session& session) { session.Close(); });
}

bool WebSocket::IsOpen() const {
    return mSession->open;
}

void WebSocket::Send(ByteView message) {
    static constexpr const char* kPeerDoesNotRead = "The peer does not read";
    if (!IsOpen()) throw std::runtime_error("The web socket is not open");
    if (mSession->unsentBytes > ConnectionHub::kMaxUnsentBytes) {
        mSession->Post([](Session& session) { session.Fail(kPeerDoesNotRead); });
        throw std::runtime_error(kPeerDoesNotRead);
    }
    mSession->unsentBytes += message.size();
    mSession->Post(
        [copy = Bytes(message.begin(), message.end())](Session& session) mutable { session.Enqueue(std::move(copy)); });
}

}  // namespace ferro
