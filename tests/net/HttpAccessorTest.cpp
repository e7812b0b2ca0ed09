/*
 * Runs HttpAccessor against local servers and HTTPParser against fixed strings. Requests are
 * started together and their callbacks store results in a map, which fills while RunUntil runs
 * frames; only then are the results compared. Covered are good, missing, broken, late, untrusted
 * and oversized replies, and text with marked sections that are whole or damaged.
 */
#include <gtest/gtest.h>

#include "net/HTTPParser.h"
#include "net/HttpAccessor.h"
#include "platform/engine/base/Json.h"
#include "support/Frames.h"
#include "support/HttpServer.h"
#include "support/LogCapture.h"

namespace ferro {
namespace {

TEST(HttpAccessor, GivesEachRequestOneResult) {
    HttpServer server;
    const HttpServer untrusted(HttpServer::Security::UntrustedCertificate);
    server.Serve("/ok", {.body = "a\xFF"});
    server.Serve("/empty", {});
    server.Serve("/cut", {.body = "abcd", .cutAfter = 2});
    server.Serve("/held", {.hold = true});
    // The byte 0xFF is not valid UTF-8 and arrives as the replacement character U+FFFD. A request
    // that gets no complete reply has status 0 and no content, even where two of four bytes had
    // arrived.
    const struct {
        std::string url;
        int timeout, status;
        std::string content;
        bool hasError;
    } cases[] = {
        {server.Url("/ok"), 0, 200, "a\uFFFD", false},
        {server.Url("/empty"), 0, 200, "", false},
        {server.Url("/absent"), 0, 404, "", true},
        {server.Url("/cut"), 0, 0, "", true},
        {server.Url("/held"), 50, 0, "", true},
        {untrusted.Url("/"), 0, 0, "", true},
        {"", 0, 0, "", true},
    };
    const LogCapture log;
    // A multimap keeps a second result for the same request, which a map would hide from the count
    // below.
    std::multimap<int, HttpRequestResult> results;
    const auto keep = [&](const HttpRequestResult& result) { results.emplace(result.Id, result); };
    for (const auto& request : cases)
        HttpAccessor::GetInstance().StartRequestGetEx(request.url, keep, request.timeout, 3);
    // No callback runs inside the starting call, not even for the empty address that fails at
    // once.
    EXPECT_TRUE(results.empty());

    ASSERT_TRUE(RunUntil([&] { return results.size() >= std::size(cases); }));
    // Further frames give a surplus result the time to show up.
    RunFrames(3);
    // Requests are numbered on from the last one of the process.
    for (int id = results.begin()->first; const auto& expected : cases) {
        ASSERT_EQ(results.count(id), 1u);
        const HttpRequestResult& result = results.find(id++)->second;
        EXPECT_EQ(std::tuple(result.Url, result.Status, result.Content, !result.Error.empty()),
                  std::tuple(expected.url, expected.status, expected.content, expected.hasError));
    }
    EXPECT_EQ(log.Count("request error: "), 6);
    // A 404 is an answer, so the request is not repeated.
    EXPECT_EQ(server.Count("/absent"), 1);
}

TEST(HttpAccessor, RefusesAReplyLongerThanItHolds) {
    HttpServer server;
    // Exactly the limit still passes and one byte more is refused. The endless reply must be
    // broken off while it arrives, since its end never comes.
    const std::string longest(kMaxHttpReplySize, 'x');
    server.Serve("/longest", {longest});
    server.Serve("/longer", {longest + 'x'});
    server.Serve("/endless", {.body = std::string(1 << 16, 'm'), .endless = true});
    std::map<std::string, HttpRequestResult> results;
    for (const char* path : {"/longest", "/longer", "/endless"}) {
        HttpAccessor::GetInstance().StartRequestGetEx(
            server.Url(path), [&, path](const HttpRequestResult& result) { results[path] = result; }, 0, 3);
    }
    ASSERT_TRUE(RunUntil([&] { return results.size() == 3; }));
    EXPECT_EQ(results["/longest"].Status, 200);
    EXPECT_EQ(results["/longest"].Content.size(), kMaxHttpReplySize);
    for (const char* path : {"/longer", "/endless"}) {
        EXPECT_EQ(results[path].Status, 0) << path;
        EXPECT_TRUE(results[path].Content.empty()) << path;
        EXPECT_EQ(results[path].Error, fmt::format("The reply is longer than {} bytes", kMaxHttpReplySize)) << path;
    }
}

TEST(HTTPParser, CutsOutMarkedSections) {
    const char* reply = "xbrisova_json_start:{}brisova_json_end brisova_lua_start:a=1brisova_lua_endx";
    EXPECT_EQ(HTTPParser::ParseBrisovaJson(reply), "{}");
    EXPECT_EQ(HTTPParser::ParseBrisovaLua(reply), "a=1");
    // The last text holds a complete pair after a stray end mark and is refused all the same, as
    // the first end mark lies before the start.
    for (const char* broken : {"brisova_lua_start:", "a long text, then brisova_lua_end",
                               "brisova_lua_end brisova_lua_start: brisova_lua_end"}) {
        EXPECT_THROW(HTTPParser::ParseBrisovaLua(broken), DataError) << broken;
    }
}

}  // namespace
}  // namespace ferro
