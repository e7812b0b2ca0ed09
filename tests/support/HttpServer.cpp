/*
 * Answers HTTP or HTTPS requests on a loopback port from a table of handlers, then from a folder,
 * then with 404. Each request is turned into plain data, then recorded and matched under one
 * mutex; the library's threads send the reply and may cut, stall, trickle or repeat its body. Two
 * flags steer those threads: mReleased wakes held and stalled replies, and mStopping makes the
 * body providers give up.
 */
#include "support/HttpServer.h"

#include <fmt/format.h>
#include <httplib.h>

#include <utility>

#include "platform/engine/base/Files.h"
#include "platform/engine/base/Text.h"
#include "support/TestCertificate.h"

namespace ferro {
namespace {

// A held, stalled or endless reply occupies one of these threads until it ends, so twelve at once
// leave none for further requests.
constexpr size_t kThreadCount = 12;

// A repeated header or part keeps its last value, but a repeated parameter its first, as insert
// does not overwrite.
HttpServer::Request Convert(const httplib::Request& source) {
    HttpServer::Request request{source.method, source.target, source.path, source.body};
    for (const auto& [name, value] : source.headers) request.headers[ToLower(name)] = value;
    request.params.insert(source.params.begin(), source.params.end());
    for (const auto& [name, part] : source.files)
        request.parts[name] = {part.content, part.filename, part.content_type};
    return request;
}

// With a body of 10 bytes, start 4 gives 206, "bytes 4-9/10" and the last 6 bytes; start 10 gives
// 416 and an empty body.
void ApplyRange(HttpServer::Reply& reply, size_t start) {
    const size_t size = reply.body.size();
    reply.status = start < size ? 206 : 416;
    if (start < size) reply.headers["Content-Range"] = fmt::format("bytes {}-{}/{}", start, size - 1, size);
    reply.body.erase(0, start);
}

}  // namespace

class HttpServer::Impl {
public:
    explicit Impl(Security security) {
        if (security == Security::None) {
            mServer = std::make_unique<httplib::Server>();
        } else {
            // One file serves as both certificate and private key. SSLServer reads it while it is
            // constructed, so this local need not live longer.
            const TestCertificate certificate;
            mServer = std::make_unique<httplib::SSLServer>(certificate.Path().c_str(), certificate.Path().c_str());
        }
        const auto answer = [this](const auto& request, auto& response) { Answer(request, response); };
        mServer->Get(".*", answer).Post(".*", answer);
        mServer->new_task_queue = [] { return new httplib::ThreadPool(kThreadCount); };
        mServer->set_keep_alive_max_count(1);  // An idle connection would hold up the stop.
        // Bound here and not on the thread, so that the port is known for the root URL.
        const int port = mServer->bind_to_any_port("127.0.0.1");
        if (port < 0) throw std::runtime_error("no free loopback port");
        root = fmt::format("{}://127.0.0.1:{}", security == Security::None ? "http" : "https", port);
        // The constructor then waits until the server runs: stop() has no effect before that, and
        // joining the thread would never end.
        mThread = std::jthread([this] { mServer->listen_after_bind(); });
        while (!mServer->is_running()) std::this_thread::yield();
    }

    ~Impl() {
        // Set before the release, so that a stalled provider wakes, sees it and quits instead of
        // sending the rest. mThread is declared last and therefore joined before the server it
        // uses is destroyed.
        mStopping = true;
        Release();
        mServer->stop();
    }

    void Release() {
        mReleased = true;
        mReleased.notify_all();
    }

    std::string root;
    // Guards the handlers, the folder and the requests; the root no longer changes after
    // construction.
    std::mutex mutex;
    std::map<std::string, Handler> handlers;
    std::string folder;
    std::vector<Request> requests;

private:
    Reply Choose(const Request& request) {
        std::unique_lock lock(mutex);
        requests.push_back(request);
        if (const auto found = handlers.find(request.path); found != handlers.end()) {
            // Copied so that the lock can go first: a handler may be slow, or may call this
            // server's own methods, which take the same mutex.
            const Handler handler = found->second;
            lock.unlock();
            return handler(request);
        }
        const auto file = folder.empty() ? std::nullopt : ReadFile(folder + request.path);
        return file ? Reply{std::string(AsText(*file))} : Reply{"not found", 404};
    }

    void Answer(const httplib::Request& request, httplib::Response& response) {
        Reply reply = Choose(Convert(request));
        // Taken away, or the library would apply them to every reply.
        const httplib::Ranges ranges = std::exchange(const_cast<httplib::Request&>(request).ranges, {});
        if (!ranges.empty() && reply.honourRange && reply.status == 200) ApplyRange(reply, ranges[0].first);
        // The request is already recorded, so a test can see it arrive while its reply is held.
        if (reply.hold) mReleased.wait(false);

        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        if (reply.body.empty()) return;
        if (reply.endless) {
            return response.set_chunked_content_provider(
                "application/octet-stream",
                [this, body = std::move(reply.body), pause = reply.trickle](size_t, httplib::DataSink& sink) {
                    if (pause.count() > 0) std::this_thread::sleep_for(pause);
                    return !mStopping && sink.write(body.data(), body.size());
                });
        }
        // Read before the capture below moves the reply away; argument evaluation order would not
        // guarantee that.
        const size_t size = reply.body.size();
        response.set_content_provider(size, "application/octet-stream",
                                      [this, reply = std::move(reply)](size_t offset, size_t, httplib::DataSink& sink) {
                                          return Provide(reply, offset, sink);
                                      });
    }

    // Called again with a growing offset until the announced size is sent. With 10 bytes and
    // cutAfter 4, the first call sends 4 and the second, at offset 4, returns false, which closes
    // the connection early.
    bool Provide(const Reply& reply, size_t offset, httplib::DataSink& sink) {
        if (offset == reply.cutAfter) return false;
        if (offset == reply.stallAfter) mReleased.wait(false);
        if (mStopping) return false;
        // Pieces are not shortened to cutAfter or stallAfter, so those act only where a piece ends
        // exactly on them.
        if (reply.trickle.count() > 0) {
            std::this_thread::sleep_for(reply.trickle);
            return sink.write(reply.body.data() + offset, std::min(reply.tricklePiece, reply.body.size() - offset));
        }
        size_t end = reply.body.size();
        // An empty optional compares less than any offset, so unset limits, like those already
        // passed, do not shorten the piece.
        for (const auto& stop : {reply.cutAfter, reply.stallAfter}) {
            if (stop > offset) end = std::min(end, *stop);
        }
        return sink.write(reply.body.data() + offset, end - offset);
    }

    std::atomic<bool> mReleased = false;
    std::atomic<bool> mStopping = false;
    std::unique_ptr<httplib::Server> mServer;
    std::jthread mThread;
};

HttpServer::HttpServer(Security security) : mImpl(std::make_unique<Impl>(security)) {}

// Defined here, where Impl is complete, as unique_ptr needs for the deletion.
HttpServer::~HttpServer() = default;

std::string HttpServer::Url(std::string_view path) const {
    return mImpl->root + std::string(path);
}

void HttpServer::Serve(const std::string& path, Reply reply) {
    // Each request gets its own copy, which Answer is free to cut and move from.
    Handle(path, [reply = std::move(reply)](const Request&) { return reply; });
}

void HttpServer::Handle(const std::string& path, Handler handler) {
    const std::scoped_lock lock(mImpl->mutex);
    mImpl->handlers[path] = std::move(handler);
}

void HttpServer::ServeFolder(std::string folder) {
    const std::scoped_lock lock(mImpl->mutex);
    mImpl->folder = std::move(folder);
}

void HttpServer::Release() {
    mImpl->Release();
}

std::vector<HttpServer::Request> HttpServer::Requests() const {
    const std::scoped_lock lock(mImpl->mutex);
    return mImpl->requests;
}

int HttpServer::Count(std::string_view path) const {
    const std::scoped_lock lock(mImpl->mutex);
    return static_cast<int>(std::ranges::count(mImpl->requests, path, &Request::path));
}

}  // namespace ferro
