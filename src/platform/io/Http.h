#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/base/Bytes.h"

// HTTP and HTTPS. Certificates are checked, redirections are followed, and no proxy is used. An answer whose header
// lines, or whose trailers, take more than 300 KiB fails as a ConnectionError.
namespace ferro {

/// The fields of a POST, in order. It is sent URL-encoded, or as multipart data once it holds a binary part.
struct HttpForm {
    struct Field {
        std::string name;
        std::string value;
        std::optional<std::string> fileName;  ///< Set for a binary part.
    };

    void AddField(std::string name, std::string value);
    /// A part of type application/octet-stream; the file name defaults to `name` followed by ".dat".
    void AddBinaryData(std::string name, ByteView content, std::string fileName = {});

    std::vector<Field> fields;
};

/// The most of a reply that a caller who holds it in memory takes. Real replies are a few KB; a file that is written as
/// it arrives is bounded by its own size instead.
inline constexpr uint64_t kMaxHttpReplySize = 16 << 20;

struct HttpRequest {
    /// Sent as given, except that bytes which no URL may hold are escaped.
    std::string url;
    /// Nothing makes a GET. A form makes a POST, and so do bytes, which go as application/octet-stream.
    std::variant<std::monostate, HttpForm, Bytes> body;
    /// For the whole transfer, in wall time; 0 for none.
    std::chrono::milliseconds timeout{0};
    /// The longest wait for the next byte, the first included; 0 for none. It suits downloads of any size.
    std::chrono::milliseconds idleTimeout{0};
    /// Times out a transfer that receives fewer than `lowSpeedLimit` bytes of body a second over a stretch of
    /// `lowSpeedTime`, from the start, the wait for the answer included; a time of 0 for none. Each stretch counts on
    /// its own, so one that slows down fails within two stretches; a slow but steady one may take as long as it needs.
    /// Header bytes do not count, or a server could hold the transfer with header lines that never end.
    uint64_t lowSpeedLimit = 0;
    std::chrono::milliseconds lowSpeedTime{0};
    /// The headers of the answer must be whole this long after the start, those of redirections and interim answers
    /// included; 0 for no bound.
    std::chrono::milliseconds headerTimeout{0};
    /// The most of a body that the response may hold, or 0 for no bound; a longer one ends the transfer as a
    /// ConnectionError. What a sink takes does not count.
    uint64_t maxBodySize = 0;
    /// If above 0, a final answer that gives a Content-Length of up to this is held to that length in place of
    /// `maxBodySize`, even one of 0 and even above `maxBodySize`, which still bounds an answer without one. A longer
    /// length ends the transfer as a ConnectionError before any of the body is held, and a body in chunks that runs
    /// past its length as soon as it does.
    uint64_t maxContentLength = 0;
    /// The body that is handed over begins at this byte of the resource, even if the server ignores ranges.
    uint64_t rangeStart = 0;
    /// If set, the body from a server that ignores the range is handed over whole instead, after a call of this.
    std::function<void()> onRangeIgnored;
};

enum class HttpOutcome {
    InProgress,
    Success,
    ConnectionError,      ///< No complete answer: unreachable, untrusted, timed out, cut short or aborted.
    ProtocolError,        ///< The status is 400 or above.
    DataProcessingError,  ///< The receiver of the body failed.
};

std::string_view ToString(HttpOutcome outcome);

struct HttpResponse {
    bool Succeeded() const { return outcome == HttpOutcome::Success; }
    /// Letter case is ignored; empty when the header is absent.
    std::string GetHeader(std::string_view name) const;

    HttpOutcome outcome = HttpOutcome::InProgress;
    int status = 0;     ///< 0 when no answer arrived.
    std::string error;  ///< Empty on success.
    std::vector<std::pair<std::string, std::string>> headers;
    Bytes body;  ///< What arrived, also after a failure, unless a sink took it.
};

/// Takes the body piece by piece. An exception ends the transfer, with its text as the error.
using HttpSink = std::function<void(ByteView piece)>;

/// Blocking transfers for one thread at a time. Connections are kept alive from one transfer to the next.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();

    /// Every failure is told by the response. The sink never sees the body of an error status. `shouldAbort` is asked
    /// between pieces and every 20 ms of waiting; true ends the transfer with the error "Request aborted".
    HttpResponse Perform(const HttpRequest& request, const HttpSink& sink = {},
                         const std::function<bool()>& shouldAbort = {});

private:
    struct Pool;
    std::unique_ptr<Pool> mPool;
};

/// A request that runs in the background from the moment it is made; a routine polls it. Main thread only.
/// Destroying it abandons the transfer.
class HttpOperation {
public:
    explicit HttpOperation(HttpRequest request);
    HttpOperation(const HttpOperation&) = delete;
    ~HttpOperation();

    bool IsDone() const;
    /// Bytes of the body so far.
    uint64_t GetDownloadedBytes() const;
    /// Until the operation is done, an empty response that is InProgress. The caller may move the body out.
    HttpResponse& GetResponse();
    /// Unless it is done already, it is so from now on, with the error "Request aborted".
    void Abort();

    /// What the operation shares with the transfer thread.
    struct State;

private:
    std::shared_ptr<State> mState;
    HttpResponse mUnfinished;
};

}  // namespace ferro
