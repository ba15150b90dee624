/*
 * Splits the bytes of a request into method, target, version and headers, then decides from them
 * whether the request is meant for this server. ParseHead is called again with the bytes so far
 * while it says Incomplete; a Complete head goes to RequestAllowed, with the set that HostNames
 * built from the server's names and port. Names are compared in lower case throughout, so a name
 * passed to One or Has must be in lower case already.
 */
#include "RequestCheck.h"

#include <algorithm>

namespace web {

namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool TokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

} // namespace

std::optional<std::string> RequestHead::One(std::string_view name) const
{
    std::optional<std::string> found;
    for (const auto& [n, v] : headers) {
        if (n != name) continue;
        // A second one makes the answer nothing rather than the first or last value, since two
        // readers could pick differently.
        if (found) return std::nullopt;
        found = v;
    }
    return found;
}

bool RequestHead::Has(std::string_view name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return h.first == name; });
}

bool RequestHead::WebSocket() const
{
    const auto upgrade = One("upgrade");
    return upgrade && Lower(*upgrade) == "websocket";
}

HeadState ParseHead(std::string_view bytes, RequestHead& head, std::string& why)
{
    const size_t end = bytes.find("\r\n\r\n");
    if (end == std::string_view::npos) {
        if (bytes.size() >= MaxHeadBytes) {
            why = "request head over 8192 bytes";
            return HeadState::Bad;
        }
        return HeadState::Incomplete;
    }
    // Bytes may arrive in large pieces, so a head that is already whole can still be too long; the
    // four are the blank line's.
    if (end + 4 > MaxHeadBytes) {
        why = "request head over 8192 bytes";
        return HeadState::Bad;
    }
    head = {};
    // Keeps the line break of the last header but not the blank line, so each line ends in one and
    // the finds below can't miss. "GET / HTTP/1.1" alone gives end = 14 and a rest of 16 bytes,
    // empty once the request line is off.
    std::string_view rest = bytes.substr(0, end + 2);
    const size_t first = rest.find("\r\n");
    const std::string_view line = rest.substr(0, first);
    rest.remove_prefix(first + 2);
    // First and last space: any further ones fall inside the target, where the check on its
    // characters refuses them.
    const size_t a = line.find(' '), b = line.rfind(' ');
    if (a == std::string_view::npos || a == b) {
        why = "bad request line";
        return HeadState::Bad;
    }
    head.method = std::string(line.substr(0, a));
    head.target = std::string(line.substr(a + 1, b - a - 1));
    head.version = std::string(line.substr(b + 1));
    if (head.method.empty() || !std::all_of(head.method.begin(), head.method.end(), TokenChar) ||
        (head.version != "HTTP/1.1" && head.version != "HTTP/1.0") || head.target.empty() || head.target[0] != '/') {
        why = "bad request line";
        return HeadState::Bad;
    }
    // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
    // control characters.
    for (char c : head.target)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) {
            why = "bad request target";
            return HeadState::Bad;
        }
    while (!rest.empty()) {
        const size_t eol = rest.find("\r\n");
        const std::string_view h = rest.substr(0, eol);
        rest.remove_prefix(eol + 2);
        const size_t colon = h.find(':');
        if (colon == 0 || colon == std::string_view::npos) {
            why = "bad header line";
            return HeadState::Bad;
        }
        const std::string_view name = h.substr(0, colon);
        // A space is no token character, so this also refuses a folded line (one starting with a
        // space) and a space before the colon.
        if (!std::all_of(name.begin(), name.end(), TokenChar)) {
            why = "bad header name";
            return HeadState::Bad;
        }
        const std::string_view value = Trim(h.substr(colon + 1));
        for (char c : value)
            if ((static_cast<unsigned char>(c) < ' ' && c != '\t') || c == 0x7F) {
                why = "bad header value";
                return HeadState::Bad;
            }
        head.headers.emplace_back(Lower(name), std::string(value));
        if (head.headers.size() > 100) {
            why = "over 100 headers";
            return HeadState::Bad;
        }
    }
    return HeadState::Complete;
}

std::set<std::string> HostNames(const std::vector<std::string>& names, int port, bool tls)
{
    std::set<std::string> out;
    for (const auto& n : names) {
        // A bare IPv6 address gets brackets, as in a URL: ::1 on port 8080 becomes [::1]:8080.
        const std::string name = n.find(':') != std::string::npos && n.front() != '[' ? "[" + n + "]" : Lower(n);
        out.insert(name + ":" + std::to_string(port));
        if (port == (tls ? 443 : 80)) out.insert(name);
    }
    return out;
}

bool RequestAllowed(const RequestHead& head, const std::set<std::string>& hosts, bool tls, std::string& why)
{
    const auto host = head.One("host");
    if (!host) {
        why = "no Host, or more than one";
        return false;
    }
    if (!hosts.count(Lower(*host))) {
        why = "Host " + *host + " is not this server's";
        return false;
    }
    if (head.method != "GET") {
        why = "only GET";
        return false;
    }
    // Built from the Host just accepted, with its port or without, because a browser leaves the
    // default port out of both.
    const std::string own = std::string(tls ? "https://" : "http://") + Lower(*host);
    const bool given = head.Has("origin");
    const auto origin = head.One("origin");
    // Has tells an absent Origin, which a plain GET may have, from one given twice, for which One
    // also returns nothing.
    if (given && (!origin || Lower(*origin) != own)) {
        why = "Origin " + origin.value_or("(given twice)") + " is not this page's";
        return false;
    }
    if (head.WebSocket() && !given) {
        why = "a WebSocket without an Origin";
        return false;
    }
    return true;
}

} // namespace web
