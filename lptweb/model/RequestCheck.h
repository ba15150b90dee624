#pragma once
// The head of an HTTP request as the gate reads it before anything else sees the
// connection, and the checks that keep the bench to the address it was told to serve
// on: the Host must be one of the server's own names (no DNS rebinding), and an
// Origin, when given, must be the page's own; a WebSocket must give one.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web {

constexpr size_t MaxHeadBytes = 8192;

struct RequestHead {
    std::string method, target, version;
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case
    // The value of a header given once; nothing when absent or given twice.
    std::optional<std::string> One(std::string_view name) const;
    bool Has(std::string_view name) const;
    bool WebSocket() const; // Upgrade: websocket
};

enum class HeadState { Incomplete, Complete, Bad };

// Reads the head from the start of `bytes` (up to the blank line). Incomplete while no
// blank line has come and the bytes are within MaxHeadBytes.
HeadState ParseHead(std::string_view bytes, RequestHead& head, std::string& why);

// The names a browser may give in Host: "name:port" for each of the server's
// names, and the bare name on the scheme's default port.
std::set<std::string> HostNames(const std::vector<std::string>& names, int port, bool tls);

// Whether the request may go on; otherwise `why` (English, for the log).
bool RequestAllowed(const RequestHead& head, const std::set<std::string>& hosts, bool tls, std::string& why);

} // namespace web
