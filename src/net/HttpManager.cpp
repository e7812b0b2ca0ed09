#include "net/HttpManager.h"

#include <utf8.h>

#include <algorithm>

#include "core/BLog.h"
#include "core/ClientRoot.h"
#include "net/ConfuseParamUtil.h"
#include "net/HttpAccessor.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/base/Text.h"

namespace ferro {
namespace {

/// What ToUtf16(text).size() gives, without the copy, which for a long reply would be twice its size.
size_t CountUtf16Units(std::string_view text) {
    constexpr uint32_t kFirstSupplementary = 0x10000;
    size_t count = 0;
    for (auto next = text.begin(); next != text.end();) {
        const auto invalid = utf8::find_invalid(next, text.end());
        while (next != invalid) count += utf8::unchecked::next(next) >= kFirstSupplementary ? 2 : 1;
        if (invalid == text.end()) break;
        ++count;  // Each invalid byte stands for one replacement character.
        next = invalid + 1;
    }
    return count;
}

/// What a request needs of its manager when the result comes.
struct Responder {
    void operator()(const HttpRequestResult& result) const {
        if (result.Status != HttpRequestResult::kOk) return Fail(result.Error);
        if (!needConfuseLink) return HttpManager::Answer(*callback, true, result.Content);
        std::string text;
        try {
            text = ConfuseParamUtil::GetResultFromBinaryEncryptData(result.Buffer);
        } catch (const std::exception& failure) {
            return Fail(failure.what());
        }
        BLog::Log("ConfuseUrl decode data from returning ---> ({0} bytes)", text.size());
        HttpManager::Answer(*callback, true, text);
    }

    void Fail(std::string_view error) const {
        BLog::Log("AsyncHttpResponse {0} error: {1}", loggedUrl, error);
        HttpManager::Answer(*callback, false, error);
    }

    std::shared_ptr<const LuaFunction> callback;
    std::string loggedUrl;
    bool needConfuseLink;
};

Routine FailNextFrame(Responder responder, std::string error) {
    co_await NextFrame();
    responder.Fail(error);
}

}  // namespace

void HttpManager::Answer(const LuaFunction& callback, bool succeeded, std::string_view text) {
    callback(succeeded ? 1 : -1, text, static_cast<int>(CountUtf16Units(text)), true);
}

void HttpManager::SetParams(std::string key, std::string value) {
    const auto known = std::ranges::find_if(m_params_list, [&](const auto& entry) { return entry.first == key; });
    if (known != m_params_list.end()) {
        known->second = std::move(value);
    } else if (key.empty()) {
        BLog::LogError("HttpManager.SetParams: the key is missing");
    } else {
        m_params_list.emplace_back(std::move(key), std::move(value));
    }
}

void HttpManager::SetConnectTimeOut(int seconds) {
    connect_time_out = ToInteger(seconds * 1000.0);
}

void HttpManager::SetCallBackFunc(LuaFunction callback) {
    // Requests that are running keep the callback they were sent with, or none.
    call_back = std::make_shared<LuaFunction>(std::move(callback));
}

std::string HttpManager::BuildUrlWithQuery() const {
    std::string result = url;
    char separator = '?';
    for (const auto& [key, value] : m_params_list) {
        result += fmt::format("{}{}={}", std::exchange(separator, '&'), key, value);
    }
    return result;
}

void HttpManager::AsyncHttpRequest() {
    const std::string link = m_is_post ? url : BuildUrlWithQuery();
    if (ConfuseParamUtil::IsEnabled() && link.find("api") != link.npos) return SendObfuscated();

    BLog::Log(link);
    const Responder responder{call_back, url, false};
    if (m_is_post) {
        HttpForm form;
        for (const auto& [key, value] : m_params_list) form.AddField(key, value);
        HttpAccessor::GetInstance().StartRequestPostEx(link, responder, connect_time_out, m_retry_conut, form);
    } else {
        HttpAccessor::GetInstance().StartRequestGetEx(link, responder, connect_time_out, m_retry_conut);
    }
}

void HttpManager::SendObfuscated() {
    const std::string link = BuildUrlWithQuery();
    // The query stays out of the log, which is uploaded.
    const std::string address(ConfuseParamUtil::GetAddress(link));
    BLog::Log("HttpManager, before gameApiUrl or apiUrl confusing ---> {0}", address);
    const Responder responder{call_back, address, true};
    EncryptedForm form;
    try {
        form.needSendOutData = ConfuseParamUtil::EncryptLinkParametersPost(link);
    } catch (const std::exception& failure) {
        ClientRoot::StartCoroutineFunc(FailNextFrame(responder, failure.what()));
        return;
    }
    const std::string gateway = ConfuseParamUtil::ReplaceLinkInterfaceName(address);
    BLog::Log("HttpManager, after gameApiUrl or apiUrl confusing ---> {0}", gateway);
    BLog::Log(gateway);
    HttpAccessor::GetInstance().StartRequestGetEx(gateway, responder, connect_time_out, m_retry_conut, {}, form);
}

void HttpManager::AsyncHttpGetRequest() {
    BLog::Log("call java DoGetRequest");
    if (fetchThroughHost) return fetchThroughHost(BuildUrlWithQuery(), *call_back);
    ClientRoot::StartCoroutineFunc(FailNextFrame({call_back, url, false}, "the host bridge is not set up"));
}

}  // namespace ferro
