#include "net/HttpAccessor.h"

#include "core/BLog.h"
#include "core/ClientRoot.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

struct HttpRequestData {
    int Id;
    HttpRequest Request;
    HttpCallback Callback;
};

Routine RunRequest(HttpRequestData data) {
    HttpRequestResult result{.Id = data.Id, .Url = data.Request.url};
    HttpOperation operation(std::move(data.Request));
    do {
        co_await NextFrame();
    } while (!operation.IsDone());

    HttpResponse& response = operation.GetResponse();
    // Callers take status 200 for success, so an answer that broke off must not keep it.
    result.Status = response.outcome == HttpOutcome::ConnectionError ? 0 : response.status;
    if (response.Succeeded() && !response.body.empty()) {
        const std::string_view text = AsText(response.body);
        result.Content = IsValidUtf8(text) ? std::string(text) : ToUtf8(ToUtf32(text));
        result.Buffer = std::move(response.body);
    } else {
        BLog::LogWarning("request error: {0}, request url: {1}, result: {2} , responseCode: {3} ", response.error,
                         result.Url, response.outcome, response.status);
        result.Error = response.error;
    }
    if (data.Callback) data.Callback(result);
}

}  // namespace

HttpAccessor& HttpAccessor::GetInstance() {
    return Immortal<HttpAccessor>();
}

int HttpAccessor::StartRequestGetEx(std::string url, HttpCallback callback, int timeout, int /*retryCount*/,
                                    std::optional<HttpForm> /*postForm*/, std::optional<EncryptedForm> encryptedForm) {
    return Start({std::move(url)}, std::move(callback), timeout, std::move(encryptedForm));
}

int HttpAccessor::StartRequestPostEx(std::string url, HttpCallback callback, int timeout, int /*retryCount*/,
                                     std::optional<HttpForm> postForm, std::optional<EncryptedForm> encryptedForm) {
    return Start({std::move(url), std::move(postForm).value_or(HttpForm())}, std::move(callback), timeout,
                 std::move(encryptedForm));
}

int HttpAccessor::Start(HttpRequest request, HttpCallback callback, int timeout,
                        std::optional<EncryptedForm> encryptedForm) {
    request.timeout = std::chrono::milliseconds(timeout);
    request.maxBodySize = kMaxHttpReplySize;
    if (encryptedForm) request.body = std::move(encryptedForm->needSendOutData);
    const int id = GetRequestId();
    ClientRoot::StartCoroutineFunc(RunRequest({id, std::move(request), std::move(callback)}));
    return id;
}

void HttpAccessor::OnDestroy() {
    BLog::Log("HttpAccessor OnDestroy");
}

}  // namespace ferro
