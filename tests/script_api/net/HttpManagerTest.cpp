#include "core/ClientInfo.h"
#include "net/ConfuseParamUtil.h"
#include "net/HttpManager.h"
#include "platform/engine/base/Settings.h"
#include "script_api/net/NetScriptTest.h"
#include "support/HttpServer.h"

namespace ferro {
namespace {

class HttpManagerTest : public NetScriptTest {
protected:
    HttpManagerTest() {
        Run(fmt::format("root = '{}'", server.Url()));
        Run("http = HttpManager.New() http:SetCallBackFunc(note)");
    }

    static std::string Request(std::string_view path) {
        Run(fmt::format("http:SetUrl(root .. '{}') http:AsyncHttpRequest()", path));
        return Await(1);
    }

    HttpServer server;
};

TEST_F(HttpManagerTest, SendsParametersAsQueryOrForm) {
    server.Serve("/page", {.body = "好😀"});
    server.Serve("/created", {.body = "made", .status = 201});
    Run("http:SetParams('a', 1) http:SetParams('b', 'x y%21') http:SetParams('a', 3) http:SetParams(nil, 4)");
    EXPECT_EQ(Request("/page"), "1 好😀 3 true");
    Run("http:SetIsPost(true)");
    EXPECT_EQ(Request("/created"), "-1  0 true");

    const auto requests = server.Requests();
    EXPECT_EQ(requests.at(0).target, "/page?a=3&b=x%20y%21");
    EXPECT_EQ(requests.at(1).target + " " + requests.at(1).body, "/created a=3&b=x%20y%2521");
}

TEST_F(HttpManagerTest, AnAnswerGoesOnlyToTheCallbackThatItsRequestWasSentWith) {
    server.Serve("/unheard", {"unheard"});
    server.Serve("/heard", {"heard"});
    Run("bare = HttpManager.New() bare:SetUrl(root .. '/unheard') bare:AsyncHttpRequest()"
        "bare:SetCallBackFunc(note) bare:SetUrl(root .. '/heard') bare:AsyncHttpRequest()");
    EXPECT_EQ(Await(1), "1 heard 5 true");
    EXPECT_EQ(server.Count("/unheard"), 1);
}

TEST_F(HttpManagerTest, AnAnswersLengthCountsUtf16Units) {
    const LuaFunction note = LuaScriptMgr::GetLuaFunction("note");
    for (const char* text : {"", "a\xFF\xFE", "好😀"}) HttpManager::Answer(note, true, text);
    EXPECT_EQ(Await(3), "1  0 true; 1 a\xFF\xFE 3 true; 1 好😀 3 true");
}

TEST_F(HttpManagerTest, ARequestOutlivesItsManagerAndTimesOut) {
    server.Serve("/held", {.hold = true});
    Run("http:SetConnectTimeOut(1) http:SetUrl(root .. '/held') http:AsyncHttpRequest() http = nil collectgarbage()");
    EXPECT_EQ(Await(1), "-1 Request timeout 15 true");
}

TEST_F(HttpManagerTest, ObfuscatesEachRequestOnItsOwnAndKeepsItOutOfTheLog) {
    const std::string key(32, 'k'), vector(16, 'v');
    Settings::Replace(Json::Members{{"keys", Json::Members{{"link_key", key}, {"link_iv", vector}}}});
    ClientInfo::IsPrivateCfuLink = ClientInfo::IsTimeCfuLink = true;
    server.Serve("/api/gateway_v2.php", {std::string(AsText(ConfuseParamUtil::AESEncrypt("secret2", key, vector)))});
    Run("http:SetParams('token', 'secret1') http:SetIsPost(true)");

    EXPECT_EQ(Request("/api/login.php"), "1 secret2 7 true");
    const HttpServer::Request sent = server.Requests().at(0);
    EXPECT_EQ(sent.method + " " + sent.target, "POST /api/gateway_v2.php");
    EXPECT_THAT(ConfuseParamUtil::AESDecrypt(AsBytes(sent.body), key, vector),
                testing::StartsWith(R"({"ts_module":"login","token":"secret1",)"));

    server.Serve("/api/gateway_v2.php", {"no cipher text"});
    for (const char* failing : {"/api/login.php", "/api/login.php?secret3&", "/absent/api/login.php"}) {
        EXPECT_THAT(Request(failing), testing::MatchesRegex("-1 [^;]+ true")) << failing;
    }
    server.Serve("/plain", {"clear"});
    EXPECT_EQ(Request("/plain"), "1 clear 5 true");
    EXPECT_FALSE(log.Has("secret"));
}

}  // namespace
}  // namespace ferro
