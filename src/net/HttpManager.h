#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/binding/LuaValue.h"

namespace ferro {

/// An HTTP request that a script puts together. It may be sent several times, and a request outlives its manager.
/// The callback runs once for each, in a later frame; only status 200 is a success. Main thread only.
class HttpManager {
public:
    /// Hook of the host bridge: has the host fetch `url` and answer to `callback`.
    static inline std::function<void(const std::string& url, LuaFunction callback)> fetchThroughHost;

    /// Calls a script's HTTP callback, if there is one, with (1 or -1, text, its length in UTF-16 units, true).
    static void Answer(const LuaFunction& callback, bool succeeded, std::string_view text);

    void SetUrl(std::string value) { url = std::move(value); }
    /// A key that is set again keeps its place. In a query, keys and values stand as they are given.
    void SetParams(std::string key, std::string value);
    void SetConnectTimeOut(int seconds);
    void SetRetryCount(int count) { m_retry_conut = count; }
    void SetIsPost(bool isPost) { m_is_post = isPost; }
    /// Serves the requests sent from now on.
    void SetCallBackFunc(LuaFunction callback);
    /// Requests have no priorities.
    void SetLoadPriority(int /*priority*/) {}

    /// A URL that contains "api" is obfuscated if the configuration asks for that.
    void AsyncHttpRequest();
    /// A GET that the host makes.
    void AsyncHttpGetRequest();

private:
    std::string BuildUrlWithQuery() const;
    void SendObfuscated();

    std::string url;
    std::vector<std::pair<std::string, std::string>> m_params_list;
    int connect_time_out = 0;
    int m_retry_conut = 1;
    bool m_is_post = false;
    std::shared_ptr<LuaFunction> call_back = std::make_shared<LuaFunction>();
};

/// Scripts can make one, and do nothing with it.
struct UploadFile {};

}  // namespace ferro
