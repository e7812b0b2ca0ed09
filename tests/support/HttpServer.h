#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ferro {

/// A web server on a free loopback port. A path that nothing was set for answers 404.
class HttpServer {
public:
    struct Part {
        std::string content, fileName, contentType;
    };

    struct Request {
        std::string method;
        std::string target;  ///< Path and query, as they were sent.
        std::string path;
        std::string body;                            ///< Empty for multipart data.
        std::map<std::string, std::string> headers;  ///< By lower-case name.
        std::map<std::string, std::string> params;   ///< Of the query and of a URL-encoded form, decoded.
        std::map<std::string, Part> parts;           ///< Of multipart data.
    };

    struct Reply {
        std::string body;
        int status = 200;
        std::map<std::string, std::string> headers;
        /// Whether a "Range: bytes=N-" request for a 200 reply gets 206 and the rest, or 416.
        bool honourRange = true;
        /// The whole body is announced, but after this many bytes the connection is closed...
        std::optional<size_t> cutAfter;
        /// ...or stays silent until Release.
        std::optional<size_t> stallAfter;
        /// Nothing at all is sent until Release.
        bool hold = false;
        /// When set, the body goes out `tricklePiece` bytes after each such pause.
        std::chrono::milliseconds trickle{0};
        size_t tricklePiece = 1;
        /// The body goes out again and again, chunked, until the client leaves; with a trickle, after each pause.
        bool endless = false;
    };

    /// Runs on the server's threads, several at once.
    using Handler = std::function<Reply(const Request&)>;

    enum class Security { None, UntrustedCertificate };

    explicit HttpServer(Security security = Security::None);
    ~HttpServer();

    /// "http://127.0.0.1:port" followed by `path`.
    std::string Url(std::string_view path = {}) const;

    /// These may be called at any time; the last call for a path holds.
    void Serve(const std::string& path, Reply reply);
    void Handle(const std::string& path, Handler handler);
    /// Other paths are looked up below this folder.
    void ServeFolder(std::string folder);
    /// Lets held and stalled replies go on, now and from now on.
    void Release();

    /// What has arrived so far, in order.
    std::vector<Request> Requests() const;
    int Count(std::string_view path) const;

private:
    class Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace ferro
