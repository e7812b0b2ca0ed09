#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/io/Http.h"

namespace ferro {

/// The body of an obfuscated request.
struct EncryptedForm {
    Bytes needSendOutData;
};

struct HttpRequestResult {
    static constexpr int kOk = 200;

    int Id = 0;
    std::string Url;
    /// The response code; 0 when no complete response arrived.
    int Status = 0;
    /// The body as valid UTF-8, and as it came. Both are empty after a failure.
    std::string Content;
    Bytes Buffer;
    /// Empty on success.
    std::string Error;
};

using HttpCallback = std::function<void(const HttpRequestResult&)>;

/// Runs HTTP requests as routines of the client root. Each is tried once, whatever its retry count says, and calls
/// back once, in a later frame. Time-outs are milliseconds, 0 for none. A reply longer than kMaxHttpReplySize fails
/// as if it had been cut off. Main thread only.
class HttpAccessor {
public:
    /// The stack size that the configuration gives the threads of the resource update.
    static inline int threadStackSize = 8'192'000;
    /// Set by the configuration and not used.
    static inline int threadNum = 1;

    static HttpAccessor& GetInstance();

    /// Both answer the request's number. A GET ignores `postForm`. With an `encryptedForm`, either is a POST of that.
    int StartRequestGetEx(std::string url, HttpCallback callback, int timeout, int retryCount,
                          std::optional<HttpForm> postForm = {}, std::optional<EncryptedForm> encryptedForm = {});
    int StartRequestPostEx(std::string url, HttpCallback callback, int timeout, int retryCount,
                           std::optional<HttpForm> postForm, std::optional<EncryptedForm> encryptedForm = {});

    int GetRequestId() { return _requestId++; }
    /// Running requests go on.
    void OnDestroy();

private:
    int Start(HttpRequest request, HttpCallback callback, int timeout, std::optional<EncryptedForm> encryptedForm);

    int _requestId = 0;
};

}  // namespace ferro
