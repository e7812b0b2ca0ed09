/*
 * Sends HTTP requests through a libcurl that is loaded at first use. A Transfer drives one
 * request: libcurl's callbacks feed it header lines and body pieces, and the first verdict passed
 * to End settles the outcome. HttpClient::Perform runs a Transfer on the calling thread and
 * blocks, while an HttpOperation hands its State to one shared thread and is polled. State is
 * shared between that thread and the operation, and its atomic flags decide who may touch the
 * response.
 */
#include "platform/io/Http.h"

#include <curl/curl.h>
#include <dlfcn.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/engine/base/Application.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"
#include "platform/io/Url.h"

namespace ferro {

struct HttpOperation::State {
    HttpRequest request;
    HttpResponse response;  ///< The transfer thread's until `done`.
    std::atomic<uint64_t> downloaded = 0;
    std::atomic<bool> done = false;
    // Set by the operation's owner, read by the transfer thread, which then ends the transfer at
    // its next round.
    std::atomic<bool> abandoned = false;
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kAborted = "Request aborted";
constexpr const char* kTimedOut = "Request timeout";
constexpr int kFirstFinalStatus = 200;
constexpr int kPartialContent = 206;
constexpr int kFirstRedirection = 300;
constexpr int kFirstErrorStatus = 400;
constexpr long kMaxRedirects = 32;
constexpr int kBusyPollMs = 20;
// Such a long wait is possible because Add and Stop wake the poll.
constexpr int kIdlePollMs = 60'000;
constexpr uint64_t kMillisecondsPerSecond = 1'000;
// As much as the library lets the header lines take; it does not count the trailers that follow a body in chunks.
constexpr uint64_t kMostTrailerBytes = 300 << 10;

// clang-format off
#define FERRO_CURL_FUNCTIONS(X) \
    X(global_init) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror) X(multi_init) \
    X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform) X(multi_info_read) X(multi_poll) \
    X(multi_wakeup) X(slist_append) X(slist_free_all) X(mime_init) X(mime_free) X(mime_addpart) X(mime_name) \
    X(mime_data) X(mime_filename) X(mime_type)
// clang-format on

/// libcurl's functions, each without its "curl_".
struct CurlFunctions {
#define FERRO_DECLARE(name) decltype(&curl_##name) name;
    FERRO_CURL_FUNCTIONS(FERRO_DECLARE)
#undef FERRO_DECLARE
};

// The library and the dozens it brings would otherwise be loaded, and searched by every later symbol look-up, in
// every run, while most runs send nothing.
CurlFunctions LoadCurl() {
    // The handle is never closed, so the function pointers stay valid for the rest of the run.
    // RTLD_LOCAL keeps the library's symbols out of later look-ups.
    void* const library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) throw std::runtime_error(fmt::format("HTTP is unavailable: {}", dlerror()));
    CurlFunctions functions;
#define FERRO_FIND(name)                                                                        \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(library, "curl_" #name)); \
    if (!functions.name) throw std::runtime_error("libcurl lacks curl_" #name);
    FERRO_CURL_FUNCTIONS(FERRO_FIND)
#undef FERRO_FIND
    functions.global_init(CURL_GLOBAL_DEFAULT);
    return functions;
}

/// Loaded by the first call, on any thread.
const CurlFunctions& Curl() {
    // Initialising a local static is serialised between threads, so the global set-up in LoadCurl
    // runs under that protection. If loading throws, the next call tries again.
    static const CurlFunctions functions = LoadCurl();
    return functions;
}

template <class T, auto CurlFunctions::*Free>
using Owned = std::unique_ptr<T, decltype([](T* object) { (Curl().*Free)(object); })>;

CURLM* NewMulti() {
    return Curl().multi_init();
}

std::string EncodeForm(const HttpForm& form) {
    std::string text;
    for (const HttpForm::Field& field : form.fields) {
        // Even a field with empty name and value adds "=", so the text is empty just before the
        // first field. Fields a=1 and b=2 give "a=1&b=2".
        if (!text.empty()) text += '&';
        text += EscapeUrlComponent(field.name) + '=' + EscapeUrlComponent(field.value);
    }
    return text;
}

/// What the Content-Length of `response` says, when it is a size.
std::optional<uint64_t> ContentLengthOf(const HttpResponse& response) {
    const std::string text = response.GetHeader("Content-Length");
    const char* const end = text.data() + text.size();
    uint64_t length = 0;
    const auto [stop, error] = std::from_chars(text.data(), end, length);
    // The whole text must be digits that fit 64 bits: "12" gives 12, while "12, 12", "-1" and an
    // absent header give none.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return length;
}

/// One request on a multi handle, from its start to its response. The request must outlive it.
class Transfer {
public:
    Transfer(CURLM* multi, const HttpRequest& request, HttpSink sink)
        : mMulti(multi), mRequest(request), mSink(std::move(sink)), mEasy(Curl().easy_init()) {
        Configure();
        if (const auto* form = std::get_if<HttpForm>(&request.body)) PostForm(*form);
        if (const auto* bytes = std::get_if<Bytes>(&request.body)) Post(AsText(*bytes), "application/octet-stream");
        // Comes last, when all options are set. From here on AdvanceAll moves this transfer along
        // with the others on the same multi handle.
        Curl().multi_add_handle(mMulti, mEasy.get());
    }

    // libcurl holds `this` and the address of `mErrorText`, so the object must stay where it is.
    Transfer(const Transfer&) = delete;
    ~Transfer() { Curl().multi_remove_handle(mMulti, mEasy.get()); }

    /// Does what can be done without waiting for every transfer of `multi`.
    static void AdvanceAll(CURLM* multi) {
        int count = 0;
        Curl().multi_perform(multi, &count);
        // Messages may concern any transfer on the handle, so the private pointer set in Configure
        // leads back to the right one. Finish must not remove the easy handle, since that would
        // invalidate the message.
        while (const CURLMsg* message = Curl().multi_info_read(multi, &count)) {
            Transfer* transfer = nullptr;
            Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            if (message->msg == CURLMSG_DONE) transfer->Finish(message->data.result);
        }
    }

    /// The first verdict stands.
    void End(HttpOutcome outcome, std::string error) {
        // When a callback has failed, libcurl afterwards reports a write error through Finish;
        // this check keeps the original reason.
        if (IsDone()) return;
        mResponse.outcome = outcome;
        mResponse.error = std::move(error);
    }

    void EndIfStalled() {
        const Clock::time_point now = Clock::now();
        const auto headerLimit = mRequest.headerTimeout;
        // Redirections and interim answers leave `mHeadersWhole` false, so this limit spans all of
        // them, counted from the start.
        if (!mHeadersWhole && headerLimit.count() > 0 && now - mStart > headerLimit) {
            return End(HttpOutcome::ConnectionError, kTimedOut);
        }
        const auto limit = mRequest.idleTimeout;
        // Received header lines and body pieces move `mLastActivity`; connecting and sending do
        // not.
        if (limit.count() > 0 && now - mLastActivity > limit) return End(HttpOutcome::ConnectionError, kTimedOut);

        const auto stretch = mRequest.lowSpeedTime;
        if (stretch.count() <= 0 || now - mStretchStart < stretch) return;
        // Both sides are scaled by 1000 to avoid a division. With a limit of 100 and a count of
        // 2000, `least` is 200000: 199 bytes give 199000 and fail, 200 pass and open a new
        // stretch.
        const uint64_t least = mRequest.lowSpeedLimit * static_cast<uint64_t>(stretch.count());
        if (mStretchBytes * kMillisecondsPerSecond < least) return End(HttpOutcome::ConnectionError, kTimedOut);
        mStretchStart = now;
        mStretchBytes = 0;
    }

    bool IsDone() const { return mResponse.outcome != HttpOutcome::InProgress; }
    uint64_t GetBodySize() const { return mResponse.body.size(); }
    HttpResponse TakeResponse() { return std::move(mResponse); }

private:
    template <class T>
    void Set(CURLoption option, T value) {
        // The option function is variadic and converts nothing, so numbers must arrive with the
        // exact type libcurl reads, hence 1L and the long kMaxRedirects. Strings are copied by
        // libcurl, which lets Configure pass temporaries.
        Curl().easy_setopt(mEasy.get(), option, value);
    }

    void Configure() {
        Set(CURLOPT_PRIVATE, this);
        Set(CURLOPT_URL, EscapeIllegalUrlBytes(mRequest.url).c_str());
        Set(CURLOPT_PROTOCOLS_STR, "http,https");
        // An empty string turns proxies off, even those named in environment variables.
        Set(CURLOPT_PROXY, "");
        // Transfers run on several threads, where signal-based time-outs would be a hazard.
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_QUICK_EXIT, 1L);  // An abort does not wait for a name look-up.
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, kMaxRedirects);
        // 0 means no limit to libcurl, and negative values are turned into it.
        Set(CURLOPT_TIMEOUT_MS, std::max<long>(mRequest.timeout.count(), 0));
        Set(CURLOPT_ERRORBUFFER, mErrorText);
        Set(CURLOPT_HEADERFUNCTION, &Deliver<&Transfer::TakeHeader>);
        Set(CURLOPT_HEADERDATA, this);
        Set(CURLOPT_WRITEFUNCTION, &Deliver<&Transfer::TakeBody>);
        Set(CURLOPT_WRITEDATA, this);
        // A start of 100 asks for "100-", everything from byte 100 on.
        if (mRequest.rangeStart > 0) Set(CURLOPT_RANGE, fmt::format("{}-", mRequest.rangeStart).c_str());
        // Some servers never answer "Expect: 100-continue", which would delay every large upload.
        AddHeader("Expect:");
    }

    void AddHeader(const std::string& line) {
        // Appending returns the head of the list, usually the same pointer, so ownership is
        // released first; otherwise reset would free the list just extended.
        mHeaders.reset(Curl().slist_append(mHeaders.release(), line.c_str()));
        Set(CURLOPT_HTTPHEADER, mHeaders.get());
    }

    void Post(std::string_view content, std::string_view type) {
        // Must precede the copy below, which takes this many bytes; without it the content would
        // end at its first zero byte.
        Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(content.size()));
        // An empty view may hold a null pointer, which would make libcurl ask a read callback for
        // the body.
        Set(CURLOPT_COPYPOSTFIELDS, content.empty() ? "" : content.data());
        AddHeader(fmt::format("Content-Type: {}", type));
    }

    void PostForm(const HttpForm& form) {
        // One field with a file name is enough to send the whole form as multipart.
        if (std::ranges::none_of(form.fields, [](const auto& field) { return field.fileName.has_value(); })) {
            return Post(EncodeForm(form), "application/x-www-form-urlencoded");
        }
        mMime.reset(Curl().mime_init(mEasy.get()));
        for (const HttpForm::Field& field : form.fields) {
            curl_mimepart* part = Curl().mime_addpart(mMime.get());
            Curl().mime_name(part, field.name.c_str());
            // The explicit size lets binary values contain zero bytes; libcurl copies them.
            Curl().mime_data(part, field.value.data(), field.value.size());
            if (!field.fileName) continue;
            Curl().mime_filename(part, field.fileName->c_str());
            Curl().mime_type(part, "application/octet-stream");
        }
        Set(CURLOPT_MIMEPOST, mMime.get());
    }

    /// No exception may cross the library.
    template <void (Transfer::*Take)(std::string_view)>
    static size_t Deliver(char* data, size_t, size_t size, void* self) {
        Transfer& transfer = *static_cast<Transfer*>(self);
        try {
            (transfer.*Take)({data, size});
        } catch (const std::exception& failure) {
            transfer.End(HttpOutcome::DataProcessingError, failure.what());
        }
        // Read after the piece was handled, so time spent in a slow sink does not count as idle.
        transfer.mLastActivity = Clock::now();
        if constexpr (Take == &Transfer::TakeBody) transfer.mStretchBytes += size;
        // An error return makes libcurl stop the transfer as soon as a verdict stands.
        return transfer.IsDone() ? CURL_WRITEFUNC_ERROR : size;
    }

    /// Whether the blank line that ends the current header block ends the last one: no interim answer, and no
    /// redirection that will be followed.
    bool IsFinalAnswer() const {
        const int status = mResponse.status;
        const bool redirection = status >= kFirstRedirection && status < kFirstErrorStatus;
        // 100 is not final, nor is 302 with a Location; 304 without one is, and so is 404.
        return status >= kFirstFinalStatus && !(redirection && !mResponse.GetHeader("Location").empty());
    }

    void TakeHeader(std::string_view line) {
        if (mHeadersWhole && (mTrailerBytes += line.size()) > kMostTrailerBytes) {
            return End(HttpOutcome::ConnectionError,
                       fmt::format("The reply's trailers are longer than {} bytes", kMostTrailerBytes));
        }
        // Tested before the colon, which a status line may contain too. Every new answer discards
        // the headers of the one before, so those of the last remain.
        if (line.starts_with("HTTP/")) {
            long status = 0;
            Curl().easy_getinfo(mEasy.get(), CURLINFO_RESPONSE_CODE, &status);
            mResponse.status = static_cast<int>(status);
            mResponse.headers.clear();
            mStatusLine = Trim(line);
            // A server that ignores the range sends the body from its beginning: with a start of
            // 100 and status 200, the first 100 bytes are to be dropped.
            mBytesToSkip = status == kPartialContent ? 0 : mRequest.rangeStart;
        } else if (const size_t colon = line.find(':'); colon != line.npos) {
            mResponse.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
        } else {
            if (Trim(line).empty() && IsFinalAnswer() && !mHeadersWhole) {
                mHeadersWhole = true;
                if (mRequest.maxContentLength > 0) TakeContentLength();
            }
            // Reached on the blank line, when the block's headers have all been stored. A missing
            // Content-Range fails too, and the dash keeps "bytes 1000-" from matching a start of
            // 100.
            if (mResponse.status == kPartialContent &&
                !mResponse.GetHeader("Content-Range").starts_with(fmt::format("bytes {}-", mRequest.rangeStart))) {
                End(HttpOutcome::ConnectionError, "The server sent another range than the one asked for");
            }
        }
    }

    void TakeContentLength() {
        // Nothing asks for an encoding, so the length counts the bytes that the body holds.
        mContentLength = ContentLengthOf(mResponse);
        if (mContentLength && *mContentLength > mRequest.maxContentLength) {
            End(HttpOutcome::ConnectionError, fmt::format("The reply's Content-Length of {} bytes is above {}",
                                                          *mContentLength, mRequest.maxContentLength));
        }
    }

    void TakeBody(std::string_view piece) {
        // Body bytes prove that the headers are over: the header time-out no longer applies, and
        // further header lines count as trailers.
        mHeadersWhole = true;
        // The body of an error answer bypasses the skipping and the sink and is kept in the
        // response.
        if (mResponse.status < kFirstErrorStatus) {
            if (mBytesToSkip > 0 && mRequest.onRangeIgnored) {
                // Cleared first, so the callback runs once and the body is then delivered from its
                // first byte.
                mBytesToSkip = 0;
                mRequest.onRangeIgnored();
            }
            // With 100 to skip and pieces of 60 bytes, the first is dropped whole and the second
            // loses 40, passing on 20.
            const size_t skipped = std::min<uint64_t>(mBytesToSkip, piece.size());
            mBytesToSkip -= skipped;
            piece.remove_prefix(skipped);
            if (piece.empty()) return;
            // With a sink the body stays empty, so the length checks below do not apply.
            if (mSink) return mSink(AsBytes(piece));
        }
        // Checked before storing, so the body never grows past its bound.
        if (std::string excess = ExcessOf(mResponse.body.size() + piece.size()); !excess.empty()) {
            return End(HttpOutcome::ConnectionError, std::move(excess));
        }
        const ByteView bytes = AsBytes(piece);
        mResponse.body.insert(mResponse.body.end(), bytes.begin(), bytes.end());
    }

    /// Why a body of `size` bytes is too long to hold; empty when it is not.
    std::string ExcessOf(uint64_t size) const {
        if (mContentLength) {
            return size > *mContentLength
                       ? fmt::format("The reply is longer than its Content-Length of {} bytes", *mContentLength)
                       : "";
        }
        const uint64_t bound = mRequest.maxBodySize;
        return bound > 0 && size > bound ? fmt::format("The reply is longer than {} bytes", bound) : "";
    }

    void Finish(CURLcode code) {
        if (code == CURLE_OPERATION_TIMEDOUT) {
            End(HttpOutcome::ConnectionError, kTimedOut);
        } else if (code != CURLE_OK) {
            // The buffer holds the more specific text, but libcurl does not fill it for every
            // error.
            End(HttpOutcome::ConnectionError, mErrorText[0] != 0 ? mErrorText : Curl().easy_strerror(code));
        } else if (mResponse.status >= kFirstErrorStatus) {
            End(HttpOutcome::ProtocolError, mStatusLine);
        } else {
            End(HttpOutcome::Success, {});
        }
    }

    CURLM* mMulti;
    const HttpRequest& mRequest;
    HttpSink mSink;
    HttpResponse mResponse;
    std::string mStatusLine;
    uint64_t mBytesToSkip = 0;
    const Clock::time_point mStart = Clock::now();
    bool mHeadersWhole = false;
    std::optional<uint64_t> mContentLength;  ///< The bound of the body in place of `maxBodySize`, once it is known.
    uint64_t mTrailerBytes = 0;              ///< Of the header lines that came after the headers were whole.
    Clock::time_point mLastActivity = mStart;
    Clock::time_point mStretchStart = mStart;
    uint64_t mStretchBytes = 0;  ///< Received since `mStretchStart`.
    char mErrorText[CURL_ERROR_SIZE] = {};
    Owned<curl_slist, &CurlFunctions::slist_free_all> mHeaders;
    Owned<curl_mime, &CurlFunctions::mime_free> mMime;
    // Declared last to be destroyed first: the handle goes before the header list, the form and
    // the error buffer it refers to.
    Owned<CURL, &CurlFunctions::easy_cleanup> mEasy;
};

/// The one thread behind all HttpOperations.
class TransferThread {
public:
    TransferThread() {
        // The subscription keeps `this` for good, so this object must never be destroyed before
        // the application's end.
        Application::Stopped().SubscribeForever([this] { Stop(); });
    }

    void Add(std::shared_ptr<HttpOperation::State> operation) {
        {
            const std::scoped_lock lock(mMutex);
            mWaiting.push_back(std::move(operation));
        }
        if (!mThread.joinable()) mThread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
        // Queue first, then wake. A wake-up sent while the thread is not polling makes its next
        // poll return at once, so the request is not left waiting.
        Curl().multi_wakeup(mMulti);
    }

private:
    struct Job {
        std::shared_ptr<HttpOperation::State> operation;
        std::unique_ptr<Transfer> transfer;
    };

    void Stop() {
        mThread.request_stop();
        Curl().multi_wakeup(mMulti);
        // Assigning an empty thread joins the old one and leaves it not joinable, so a later Add
        // would start another.
        mThread = {};
    }

    void Run(const std::stop_token& stop) {
        std::vector<Job> jobs;
        while (true) {
            // Read once per round, so the last round still takes up what is waiting and publishes
            // every job as aborted before it returns.
            const bool stopping = stop.stop_requested();
            for (auto& operation : TakeWaiting()) {
                // No sink is given, so the body collects in the response.
                jobs.push_back({operation, std::make_unique<Transfer>(mMulti, operation->request, nullptr)});
            }
            Transfer::AdvanceAll(mMulti);
            for (Job& job : jobs) Publish(job, stopping);
            std::erase_if(jobs, [](const Job& job) { return !job.transfer; });
            if (stopping) return;
            // While jobs run, the short wait bounds how late an abort or a stall is noticed.
            Curl().multi_poll(mMulti, nullptr, 0, jobs.empty() ? kIdlePollMs : kBusyPollMs, nullptr);
        }
    }

    std::vector<std::shared_ptr<HttpOperation::State>> TakeWaiting() {
        const std::scoped_lock lock(mMutex);
        // Emptying the queue in one step keeps the lock short; the transfers are set up outside
        // it.
        return std::exchange(mWaiting, {});
    }

    static void Publish(Job& job, bool stopping) {
        if (stopping || job.operation->abandoned) job.transfer->End(HttpOutcome::ConnectionError, kAborted);
        job.transfer->EndIfStalled();
        // Must come before TakeResponse, which moves the body away.
        job.operation->downloaded = job.transfer->GetBodySize();
        if (!job.transfer->IsDone()) return;
        job.operation->response = job.transfer->TakeResponse();
        job.transfer.reset();
        // Set last: whoever sees `done` also sees the complete response, and this thread no longer
        // writes to it.
        job.operation->done = true;
    }

    // Driven by the transfer thread alone; other threads just call multi_wakeup, which libcurl
    // permits from any thread.
    CURLM* mMulti = NewMulti();
    std::mutex mMutex;
    std::vector<std::shared_ptr<HttpOperation::State>> mWaiting;
    std::jthread mThread;
};

}  // namespace

void HttpForm::AddField(std::string name, std::string value) {
    fields.push_back({std::move(name), std::move(value), std::nullopt});
}

void HttpForm::AddBinaryData(std::string name, ByteView content, std::string fileName) {
    // Built before `name` is moved from: "photo" becomes "photo.dat". The file name is what makes
    // PostForm choose multipart.
    if (fileName.empty()) fileName = name + ".dat";
    fields.push_back({std::move(name), std::string(AsText(content)), std::move(fileName)});
}

std::string_view ToString(HttpOutcome outcome) {
    // Indexed by the enum's value, so the order must match HttpOutcome.
    static constexpr std::string_view kNames[] = {"InProgress", "Success", "ConnectionError", "ProtocolError",
                                                  "DataProcessingError"};
    return kNames[static_cast<size_t>(outcome)];
}

std::string HttpResponse::GetHeader(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        // The first match wins, and an absent header looks the same as an empty one.
        if (EqualsIgnoringCase(key, name)) return value;
    }
    return {};
}

struct HttpClient::Pool {
    ~Pool() { Curl().multi_cleanup(multi); }

    // Kept between calls to Perform, so that libcurl can reuse open connections.
    CURLM* multi = NewMulti();
};

HttpClient::HttpClient() : mPool(std::make_unique<Pool>()) {}

// Defined here because destroying the pointer needs the complete Pool.
HttpClient::~HttpClient() = default;

HttpResponse HttpClient::Perform(const HttpRequest& request, const HttpSink& sink,
                                 const std::function<bool()>& shouldAbort) {
    // Its destructor takes the request off the handle on every way out, including an abort
    // halfway. The sink runs on this thread, inside AdvanceAll.
    Transfer transfer(mPool->multi, request, sink);
    while (!transfer.IsDone()) {
        if (shouldAbort && shouldAbort()) {
            transfer.End(HttpOutcome::ConnectionError, kAborted);
            break;
        }
        Curl().multi_poll(mPool->multi, nullptr, 0, kBusyPollMs, nullptr);
        Transfer::AdvanceAll(mPool->multi);
        transfer.EndIfStalled();
    }
    return transfer.TakeResponse();
}

HttpOperation::HttpOperation(HttpRequest request) : mState(std::make_shared<State>()) {
    mState->request = std::move(request);
    // The request must already be in place, as the transfer thread may read it at once.
    Immortal<TransferThread>().Add(mState);
}

HttpOperation::~HttpOperation() {
    // Does not wait: the transfer thread's own reference keeps the state alive until it has ended
    // the transfer.
    mState->abandoned = true;
}

bool HttpOperation::IsDone() const {
    return mState->done || mState->abandoned;
}

uint64_t HttpOperation::GetDownloadedBytes() const {
    return mState->downloaded;
}

HttpResponse& HttpOperation::GetResponse() {
    // After an abort the transfer thread may still be writing its response, so the caller gets the
    // operation's own object instead.
    return mState->done && !mState->abandoned ? mState->response : mUnfinished;
}

void HttpOperation::Abort() {
    // A finished response is kept; aborting it changes nothing.
    if (IsDone()) return;
    mState->abandoned = true;
    mUnfinished = {.outcome = HttpOutcome::ConnectionError, .error = kAborted};
}

}  // namespace ferro
