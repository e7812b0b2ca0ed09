/*
 * Runs HttpClient and HttpOperation against servers on the loopback address, and checks both what
 * goes over the wire and how each kind of failure is reported. HttpServer answers from a table of
 * paths; where an answer must break the rules of HTTP or go on without end, a test writes the raw
 * bytes through a TcpServer. Perform blocks until the transfer has ended, while the test of
 * HttpOperation runs frames to see its transfers advance. Failures come back as an outcome and an
 * error text in the response, even when the caller's own sink throws.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/engine/base/Application.h"
#include "platform/io/Http.h"
#include "support/Frames.h"
#include "support/HttpServer.h"
#include "support/OwnProcess.h"
#include "support/TcpServer.h"

namespace ferro {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

// Linux lists the file behind each mapping of the process in this pseudo-file, so a loaded shared
// library shows up by name.
bool IsLoaded(std::string_view library) {
    std::ifstream maps("/proc/self/maps");
    return std::string(std::istreambuf_iterator<char>(maps), {}).find(library) != std::string::npos;
}

// With what it brings, it would lengthen every start, though most runs send nothing.
TEST(Http, LoadsLibcurlWithTheFirstClient) {
    // Where no client has been made yet.
    test::InOwnProcess([] {
        // Holds as long as nothing in the test program links the library directly, since the
        // loader would then map it before main.
        EXPECT_FALSE(IsLoaded("libcurl"));
        const HttpClient client;
        EXPECT_TRUE(IsLoaded("libcurl"));
    });
}

TEST(Http, SendsTheUrlAsGivenSaveIllegalBytesAndFollowsRedirections) {
    HttpServer server;
    server.Serve("/a b//c", {.status = 302, .headers = {{"Location", "/moved"}}});
    server.Serve("/moved", {.body = "here", .headers = {{"X-Trace", "7"}}});

    const HttpResponse response = HttpClient().Perform({server.Url("/a b//c?q=%41+é,x")});

    // Just the space and the two UTF-8 bytes of é are escaped. The double slash, the plus, the
    // comma and the existing %41 pass unchanged, so a URL that is already escaped is not escaped
    // twice.
    EXPECT_EQ(server.Requests().at(0).target, "/a%20b//c?q=%41+%C3%A9,x");
    EXPECT_TRUE(response.Succeeded());
    EXPECT_EQ(AsText(response.body), "here");
    EXPECT_EQ(response.GetHeader("x-trace"), "7");
    // The redirection carried a Location, yet the response holds the headers of the last answer
    // alone.
    EXPECT_EQ(response.GetHeader("Location"), "");
}

TEST(Http, PostsFormsAndBytes) {
    HttpServer server;
    HttpClient client;
    // The explicit length keeps the zero byte and what follows it; from the literal alone the
    // string would end after "a".
    const std::string binary("a\0b", 3);
    HttpForm form;
    form.AddField("k y", "1&2=3");
    client.Perform({server.Url("/"), form});
    // Binary data turns the same form from a URL-encoded body into a multipart one, in which the
    // earlier field becomes a part of its own with its text unescaped.
    form.AddBinaryData("log", AsBytes(binary));
    client.Perform({server.Url("/"), form});
    client.Perform({server.Url("/"), ToBytes(binary)});

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, "k%20y=1%262%3D3");
    EXPECT_EQ(requests[1].parts.at("k y").content, "1&2=3");
    EXPECT_EQ(requests[1].parts.at("log").content, binary);
    // The caller gave no file name; it is made from the field's name, "log".
    EXPECT_EQ(requests[1].parts.at("log").fileName, "log.dat");
    EXPECT_EQ(requests[2].body, binary);
    EXPECT_EQ(requests[2].headers.at("content-type"), "application/octet-stream");
}

TEST(Http, StreamsFromTheRangeStartWhetherOrNotTheServerHonoursIt) {
    HttpServer server;
    HttpClient client;
    // A server that honours the range answers 206 with bytes 4 to 9. One that ignores it answers
    // 200 with all ten, and the client has to drop the first four, so the sink sees the same bytes
    // both times.
    for (const bool honour : {true, false}) {
        server.Serve("/file", {.body = "0123456789", .honourRange = honour});
        std::string received;
        const HttpResponse response = client.Perform({.url = server.Url("/file"), .rangeStart = 4},
                                                     [&](ByteView piece) { received += AsText(piece); });
        EXPECT_EQ(response.status, honour ? 206 : 200);
        EXPECT_EQ(received, "456789");
    }
}

TEST(Http, NamesEachFailure) {
    HttpServer server;
    const HttpServer untrusted(HttpServer::Security::UntrustedCertificate);
    server.Serve("/held", {.hold = true});
    server.Serve("/stalled", {.body = "abcd", .stallAfter = 0});
    server.Serve("/cut", {.body = "abcd", .cutAfter = 0});
    // Claims to start at byte 0 although the request asks for byte 2. Taking such an answer on its
    // status alone would put bytes at the wrong offset.
    server.Serve("/range", {.body = "abcd", .status = 206, .headers = {{"Content-Range", "bytes 0-3/4"}}});
    server.Serve("/ok", {.body = "abcd"});
    // Three of the cases end in "timeout" by different limits: one on the whole transfer, one on
    // the silence between pieces, and one on the speed. Each request sets just one of them, so
    // none can stand in for another.
    const struct {
        HttpRequest request;
        HttpOutcome outcome;
        const char* error;
    } cases[] = {
        {{server.Url("/absent")}, HttpOutcome::ProtocolError, "404"},
        {{.url = server.Url("/held"), .timeout = 50ms}, HttpOutcome::ConnectionError, "timeout"},
        {{.url = server.Url("/stalled"), .idleTimeout = 50ms}, HttpOutcome::ConnectionError, "timeout"},
        {{.url = server.Url("/held"), .lowSpeedLimit = 1, .lowSpeedTime = 50ms},
         HttpOutcome::ConnectionError,
         "timeout"},
        {{server.Url("/cut")}, HttpOutcome::ConnectionError, "closed"},
        {{.url = server.Url("/range"), .rangeStart = 2}, HttpOutcome::ConnectionError, "range"},
        {{untrusted.Url("/")}, HttpOutcome::ConnectionError, "certificate"},
        {{"file:///etc/hostname"}, HttpOutcome::ConnectionError, "not supported"},
        {{server.Url("/ok")}, HttpOutcome::DataProcessingError, "disk full"},
    };
    HttpClient client;
    for (const auto& [request, outcome, error] : cases) {
        // The sink throws at the first piece in every case, but just "/ok" may report it. For
        // "/range" this also shows that the range is checked before any byte is handed on. The
        // exception must not leave Perform; its text becomes the response's error.
        const HttpResponse response = client.Perform(request, [](ByteView) { throw std::runtime_error("disk full"); });
        EXPECT_EQ(response.outcome, outcome) << request.url;
        EXPECT_THAT(response.error, HasSubstr(error)) << request.url;
    }
}

TEST(Http, ALowSpeedLimitStopsATrickleButNotASlowSteadyLine) {
    HttpServer server;
    // Against at least 500 bytes a second over each 100 ms: 4,000 a second for half a second, and 50 a second.
    const std::string body(2'000, 'x');
    server.Serve("/steady", {.body = body, .trickle = 25ms, .tricklePiece = 100});
    server.Serve("/trickle", {.body = body, .trickle = 20ms});
    HttpClient client;
    const auto fetch = [&](const char* path) {
        return client.Perform({.url = server.Url(path), .lowSpeedLimit = 500, .lowSpeedTime = 100ms});
    };

    const HttpResponse steady = fetch("/steady");
    EXPECT_TRUE(steady.Succeeded()) << steady.error;
    EXPECT_EQ(AsText(steady.body), body);

    const HttpResponse trickle = fetch("/trickle");
    EXPECT_EQ(trickle.outcome, HttpOutcome::ConnectionError);
    EXPECT_THAT(trickle.error, HasSubstr("timeout"));
    // At a byte every 20 ms, a window of 100 ms brings about 5 bytes where 50 are due. Reaching
    // 100 bytes would take two seconds, so staying below that shows the transfer was stopped
    // early.
    EXPECT_LT(trickle.body.size(), 100u);
}

TEST(Http, HeadersMustBeWholeInTimeAndCountNotTowardsTheLeastSpeed) {
    // One header line of 2 KB every 20 ms, for ever: 100 KB a second, but never an answer.
    TcpServer trickling;
    trickling.ServeEach([](TcpPeer& peer, const std::atomic<bool>& stopping) {
        // The status line arrives at once, so the client has the start of an answer and waits for
        // nothing but the end of its headers.
        peer.Write("HTTP/1.1 200 OK\r\n");
        const std::string line = "X-Padding: " + std::string(2'000, 'x') + "\r\n";
        while (!stopping && peer.Write(line)) std::this_thread::sleep_for(20ms);
    });
    HttpServer server;
    // The body takes longer than the time for the headers, behind a redirection.
    server.Serve("/hop", {.status = 302, .headers = {{"Location", "/slow"}}});
    // Ten bytes at 150 ms each take about 1.5 s, longer than the 1 s allowed for headers in the
    // last case, which succeeds because that clock stops once the headers are whole.
    server.Serve("/slow", {.body = "0123456789", .trickle = 150ms});
    const std::string endless = fmt::format("http://127.0.0.1:{}/", trickling.Port());
    // The headers of a redirection do not end the wait for those of the answer.
    server.Serve("/to-endless", {.status = 302, .headers = {{"Location", endless}}});
    // The second case sets no header timeout, so the speed limit alone must end it. Counted as raw
    // bytes, the 100 KB a second would beat the limit of 500 two hundred times over.
    const struct {
        HttpRequest request;
        bool succeeds;
    } cases[] = {
        {{.url = endless, .headerTimeout = 200ms}, false},
        {{.url = endless, .lowSpeedLimit = 500, .lowSpeedTime = 200ms}, false},
        {{.url = server.Url("/to-endless"), .headerTimeout = 200ms}, false},
        {{.url = server.Url("/hop"), .headerTimeout = 1s}, true},
    };
    HttpClient client;
    for (const auto& [request, succeeds] : cases) {
        const HttpResponse response = client.Perform(request);
        EXPECT_EQ(response.Succeeded(), succeeds) << request.url << ": " << response.error;
        EXPECT_EQ(succeeds ? std::string(AsText(response.body)) : response.error,
                  succeeds ? "0123456789" : "Request timeout");
    }
}

TEST(Http, HoldsNoMoreOfABodyThanItsBound) {
    HttpServer server;
    const std::string body(100, 'x');
    server.Serve("/ok", {body});
    server.Serve("/absent", {body, 404});
    // A bound of 0 means no bound, and a body of exactly the bound still fits. An error page is
    // bounded too: with 99 bytes allowed, the 404 ends as a ConnectionError and not as the
    // ProtocolError its status would give.
    const struct {
        const char* path;
        uint64_t bound;
        HttpOutcome outcome;
    } cases[] = {
        {"/ok", 0, HttpOutcome::Success},
        {"/ok", 100, HttpOutcome::Success},
        {"/ok", 99, HttpOutcome::ConnectionError},
        {"/absent", 99, HttpOutcome::ConnectionError},
    };
    HttpClient client;
    for (const auto& [path, bound, outcome] : cases) {
        SCOPED_TRACE(fmt::format("{} within {}", path, bound));
        const HttpResponse response = client.Perform({.url = server.Url(path), .maxBodySize = bound});
        EXPECT_EQ(response.outcome, outcome);
        EXPECT_LE(response.body.size(), bound > 0 ? bound : body.size());
        if (outcome == HttpOutcome::ConnectionError) {
            EXPECT_THAT(response.error, HasSubstr("longer than 99 bytes"));
        }
    }
    // A sink takes what it likes.
    size_t taken = 0;
    const auto count = [&](ByteView piece) { taken += piece.size(); };
    // The bound of 10 applies to what the response itself holds, so all 100 bytes pass through to
    // the sink.
    EXPECT_TRUE(client.Perform({.url = server.Url("/ok"), .maxBodySize = 10}, count).Succeeded());
    EXPECT_EQ(taken, body.size());
}

/// False when the connection ended before the request was whole.
bool AwaitRequest(TcpPeer& peer) {
    // Reads byte by byte to stop exactly at the blank line that ends the headers. That is the
    // whole request here, as these tests send no body.
    for (std::string request; !request.ends_with("\r\n\r\n");) {
        const std::string byte = peer.Read(1);
        if (byte.empty()) return false;
        request += byte;
    }
    return true;
}

/// Answers one request with `head` and a body of `size` bytes, or one without end, in chunks when the head says so.
void AnswerWith(TcpPeer& peer, std::string_view head, std::optional<uint64_t> size, const std::atomic<bool>& stopping) {
    if (!AwaitRequest(peer)) return;
    peer.Write(fmt::format("HTTP/1.1 200 OK\r\n{}\r\n", head));
    const bool chunked = head.find("chunked") != head.npos;
    // Without a size the loop runs until the client hangs up, which makes Write fail, or until the
    // server is stopping.
    const uint64_t total = size.value_or(UINT64_MAX);
    const std::string piece(1'000, 'x');
    for (uint64_t sent = 0; !stopping && sent < total;) {
        // The last piece is cut to what remains: a size of 10 sends one piece of 10 bytes, and
        // 100,000 sends a hundred full ones.
        const std::string_view bytes =
            std::string_view(piece).substr(0, std::min<uint64_t>(piece.size(), total - sent));
        // A chunk begins with its length in hexadecimal, so 1,000 bytes go out behind "3e8".
        if (!peer.Write(chunked ? fmt::format("{:x}\r\n{}\r\n", bytes.size(), bytes) : std::string(bytes))) return;
        sent += bytes.size();
    }
    // A chunk of length zero and a blank line end a chunked body.
    if (chunked) peer.Write("0\r\n\r\n");
}

TEST(Http, AnAnswerBoundByItsContentLengthHoldsThatMuchAndOneWithoutTheBound) {
    constexpr uint64_t kBound = 64 << 10;
    constexpr uint64_t kMostLength = 1'000'000;
    const std::string chunked = "Transfer-Encoding: chunked\r\n";
    // `held` is the exact body size on success and the upper limit on failure. A declared length
    // of at most 1,000,000 replaces the general bound, so 100,000 bytes pass although 65,536 is
    // the limit without one, and 1,000,001 is refused with nothing held. In chunks HTTP itself
    // ignores Content-Length, so the client has to hold the body to it. The largest length is 2^64
    // - 1, more than a signed 64-bit size can express.
    const struct {
        const char* name;
        std::string head;
        std::optional<uint64_t> size;
        HttpOutcome outcome;
        uint64_t held;
        const char* error;
    } cases[] = {
        {"past its length, in chunks", chunked + "Content-Length: 1000\r\n", std::nullopt, HttpOutcome::ConnectionError,
         1'000, "longer than its Content-Length of 1000 bytes"},
        {"past a length of 0, in chunks", chunked + "Content-Length: 0\r\n", 10, HttpOutcome::ConnectionError, 0,
         "longer than its Content-Length of 0 bytes"},
        {"without a length", "Connection: close\r\n", std::nullopt, HttpOutcome::ConnectionError, kBound,
         "longer than 65536 bytes"},
        {"of its length, in chunks", chunked + "Content-Length: 1000\r\n", 1'000, HttpOutcome::Success, 1'000, ""},
        {"of a length above the bound", "Content-Length: 100000\r\n", 100'000, HttpOutcome::Success, 100'000, ""},
        {"of a length above the most", "Content-Length: 1000001\r\n", std::nullopt, HttpOutcome::ConnectionError, 0,
         "Content-Length of 1000001 bytes is above 1000000"},
        // The library takes this one for no length at all.
        {"of a length above any size the library holds", "Content-Length: 18446744073709551615\r\n", std::nullopt,
         HttpOutcome::ConnectionError, 0, "Content-Length of 18446744073709551615 bytes is above 1000000"},
    };
    HttpClient client;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Made anew inside the loop, so that the server is gone before the `test` its handler
        // refers to.
        TcpServer server;
        server.ServeEach([&](TcpPeer& peer, const std::atomic<bool>& stopping) {
            AnswerWith(peer, test.head, test.size, stopping);
        });
        const HttpResponse response = client.Perform({.url = fmt::format("http://127.0.0.1:{}/", server.Port()),
                                                      .maxBodySize = kBound,
                                                      .maxContentLength = kMostLength});
        EXPECT_EQ(response.outcome, test.outcome) << response.error;
        EXPECT_THAT(response.error, HasSubstr(test.error));
        if (test.outcome == HttpOutcome::Success) {
            EXPECT_EQ(response.body.size(), test.held);
        } else {
            EXPECT_LE(response.body.size(), test.held);
        }
    }
}

// The library bounds the header lines but not those that follow a body in chunks.
TEST(Http, TrailersWithoutEndEndTheTransfer) {
    // Large but finite, so a client that reads on gets a complete answer in the end and the test
    // fails instead of hanging.
    constexpr uint64_t kTrailerBytes = 16 << 20;
    TcpServer server;
    server.ServeEach([](TcpPeer& peer, const std::atomic<bool>& stopping) {
        if (!AwaitRequest(peer)) return;
        // Ends with the zero chunk but without the blank line after it, so the body is complete
        // and every further line is a trailer.
        peer.Write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n");
        const std::string lines = fmt::format("X-Pad: {}\r\n", std::string(1'000, 'y'));
        // Each line is 1,009 bytes, so a client that took them all would receive 16,628 of them.
        for (uint64_t sent = 0; !stopping && sent < kTrailerBytes && peer.Write(lines);) sent += lines.size();
        peer.Write("\r\n");
    });
    const HttpResponse response = HttpClient().Perform({fmt::format("http://127.0.0.1:{}/", server.Port())});
    EXPECT_EQ(response.outcome, HttpOutcome::ConnectionError);
    EXPECT_THAT(response.error, HasSubstr("trailers are longer than"));
    EXPECT_LT(response.headers.size(), 1'000);
}

TEST(Http, AbortsAStalledTransfer) {
    HttpServer server;
    server.Serve("/", {.body = "abcd", .stallAfter = 2});
    bool begun = false;
    // The last argument is asked whether to abort, and says yes once the first piece has come. As
    // the server then falls silent, the client must ask it while no data arrives, or the call
    // would hang.
    const auto response = HttpClient().Perform(
        {server.Url("/")}, [&](ByteView) { begun = true; }, [&] { return begun; });
    EXPECT_EQ(response.error, "Request aborted");
}

TEST(Http, OperationsRunSideBySideAndEndAtQuit) {
    // It ends the program.
    test::InOwnProcess([] {
        HttpServer server;
        server.Serve("/slow", {.body = "abcd", .stallAfter = 2});
        server.Serve("/quick", {.body = "yes"});
        HttpOperation slow({server.Url("/slow")}), aborted({server.Url("/slow")}), quick({server.Url("/quick")});

        // Waits for a state that needs both at once: the quick one finished while the slow one
        // stands at the two bytes its server sent before stalling.
        ASSERT_TRUE(RunUntil([&] { return quick.IsDone() && slow.GetDownloadedBytes() == 2; }));
        EXPECT_EQ(AsText(quick.GetResponse().body), "yes");
        EXPECT_EQ(slow.GetResponse().outcome, HttpOutcome::InProgress);
        aborted.Abort();
        // No frame runs between Abort and this line, so the response must be final as soon as
        // Abort returns. The same holds below for the stop signal.
        EXPECT_EQ(aborted.GetResponse().error, "Request aborted");

        Application::Stopped().Emit();
        EXPECT_EQ(slow.GetResponse().error, "Request aborted");
    });
}

}  // namespace
}  // namespace ferro
