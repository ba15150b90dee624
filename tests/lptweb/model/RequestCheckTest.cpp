// The gate's reading of a request head and its Host and Origin checks, as a table.
#include "model/RequestCheck.h"

#include <gtest/gtest.h>

namespace {

// Drops the reason, as the callers compare the state alone.
web::HeadState Parse(const std::string& text, web::RequestHead& head)
{
    std::string why;
    return web::ParseHead(text, head, why);
}

TEST(LptwebRequestCheck, HeadsAreReadWhole)
{
    web::RequestHead h;
    // No blank line has come yet, so more bytes may still complete the head; the next text has
    // one, and the "rest" after it does not spoil the head.
    EXPECT_EQ(Parse("GET / HTTP/1.1\r\nHost: a", h), web::HeadState::Incomplete);
    EXPECT_EQ(Parse("GET / HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nUpgrade: WebSocket\r\n\r\nrest", h), web::HeadState::Complete);
    EXPECT_EQ(h.method, "GET");
    EXPECT_EQ(h.target, "/");
    // Header names are found whatever their case, and so is the WebSocket value of Upgrade.
    EXPECT_EQ(h.One("host"), "127.0.0.1:8080");
    EXPECT_TRUE(h.WebSocket());
    // In order: no version, a version not accepted, a target without its slash, a bad character in
    // the method, an empty header name, a folded line, and a control byte in a name and then in a
    // value.
    for (const char* bad : {"GET /\r\n\r\n", "GET / HTTP/2\r\n\r\n", "GET x HTTP/1.1\r\n\r\n", "G(T / HTTP/1.1\r\n\r\n",
                            "GET / HTTP/1.1\r\n: x\r\n\r\n", "GET / HTTP/1.1\r\n folded\r\n\r\n",
                            "GET / HTTP/1.1\r\nA\x01: x\r\n\r\n", "GET / HTTP/1.1\r\nA: x\x01y\r\n\r\n"})
        EXPECT_EQ(Parse(bad, h), web::HeadState::Bad) << bad;
    // Also lacks its blank line, but is Bad and not Incomplete: a head over the size bound is
    // given up instead of being waited for.
    EXPECT_EQ(Parse("GET / HTTP/1.1\r\nX: " + std::string(9000, 'a'), h), web::HeadState::Bad);
}

TEST(LptwebRequestCheck, OnlyOwnHostsAndOrigins)
{
    const auto hosts = web::HostNames({"127.0.0.1", "localhost", "::1"}, 8080, false);
    // Host must come once, with the port, and match a known name in any case. A plain GET may lack
    // Origin, but /ws may not, and an Origin given must match in scheme as well: https is refused
    // on this plain http server.
    struct Case {
        const char* head;
        bool allowed;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n\r\n", true},
        {"GET / HTTP/1.1\r\nHost: LOCALHOST:8080\r\n\r\n", true},
        {"GET / HTTP/1.1\r\nHost: [::1]:8080\r\n\r\n", true},
        {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nOrigin: http://127.0.0.1:8080\r\n\r\n", true},
        {"GET /ws HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nUpgrade: websocket\r\nOrigin: http://127.0.0.1:8080\r\n\r\n", true},
        {"GET / HTTP/1.1\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nHost: evil.example:8080\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nHost: evil.example:8080\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nOrigin: http://evil.example\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nOrigin: null\r\n\r\n", false},
        {"GET / HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nOrigin: https://127.0.0.1:8080\r\n\r\n", false},
        {"POST / HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n\r\n", false},
        {"GET /ws HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nUpgrade: websocket\r\n\r\n", false},
        {"GET /ws HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nUpgrade: websocket\r\nOrigin: http://evil.example\r\n\r\n", false},
    };
    for (const auto& c : cases) {
        web::RequestHead h;
        // Each head is well formed, so a refusal below comes from the host and origin rules and
        // not from parsing.
        ASSERT_EQ(Parse(c.head, h), web::HeadState::Complete) << c.head;
        std::string why;
        EXPECT_EQ(web::RequestAllowed(h, hosts, false, why), c.allowed) << c.head << why;
    }
    // 443 is the default port of https, so here Host and Origin match without a port.
    const auto tlsHosts = web::HostNames({"10.1.2.3"}, 443, true);
    web::RequestHead h;
    Parse("GET / HTTP/1.1\r\nHost: 10.1.2.3\r\nOrigin: https://10.1.2.3\r\n\r\n", h);
    std::string why;
    EXPECT_TRUE(web::RequestAllowed(h, tlsHosts, true, why)) << why;
}

} // namespace
