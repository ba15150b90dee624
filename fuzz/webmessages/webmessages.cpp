// What a browser sends lptweb: a request head, as the gate reads it before anything
// else, and the bench's messages; with what each promises of what it accepts.
//
// Input: one byte choosing which (even: a message, odd: a request head), then the text.
#include "model/Message.h"
#include "model/RequestCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Never returns, since abort ends the process and the fuzzer keeps the input as a crash. Head
// relies on this when it dereferences host and origin straight after testing them.
void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A refusal passes as long as it gives a reason. An accepted message is checked again by its verb,
// and verbs without a case of their own get only the size check.
void Message(const std::string& text)
{
    std::string why;
    const auto m = web::ParseMessage(text, why);
    if (!m) {
        if (why.empty()) Fail("a refusal without its reason");
        return;
    }
    if (text.size() > web::MaxMessageBytes) Fail("a message over the bound accepted");
    switch (m->verb) {
    case web::Verb::Join:
        // Rebuilding the whole text shows that nothing was trimmed or dropped: "join  Ann", with
        // two spaces, may pass only if the name kept is " Ann" and ValidName takes it.
        if (!web::ValidName(m->text) || text != "join " + m->text) Fail("a name not checked");
        break;
    case web::Verb::WriteData:
    case web::Verb::WriteControl:
        if (m->value < 0 || m->value > 255) Fail("a register value out of range");
        break;
    case web::Verb::Press:
    case web::Verb::Switch:
        if (m->line < web::FirstStatusLine || m->line > web::LastStatusLine || (m->value != 0 && m->value != 1))
            Fail("a status line or state out of range");
        break;
    case web::Verb::Length:
        if (m->value < web::MinTurnSeconds || m->value > web::MaxTurnSeconds) Fail("a turn's length out of range");
        break;
    case web::Verb::Teacher:
        // Holds for either signedness of char: byte 0xC3 is -61 when signed, caught by the first
        // test, or 195 when unsigned, caught by the second. A space is refused too.
        for (char c : m->text)
            if (c <= ' ' || c > '~') Fail("a code with a character outside printable ASCII");
        break;
    default:
        break;
    }
}

void Head(const std::string& text)
{
    web::RequestHead head;
    std::string why;
    const web::HeadState state = web::ParseHead(text, head, why);
    // Without this bound a client that never ends its head could keep the reader waiting and its
    // buffer growing.
    if (state == web::HeadState::Incomplete && text.size() >= web::MaxHeadBytes) Fail("an endless head still waited for");
    if (state != web::HeadState::Complete) return;
    const auto hosts = web::HostNames({"127.0.0.1", "localhost"}, 8080, false);
    if (!web::RequestAllowed(head, hosts, false, why)) return;
    const auto host = head.One("host");
    if (!host) Fail("allowed without a Host");
    std::string lower = *host;
    // Lowers ASCII letters only, independent of locale, so "LocalHost:8080" is looked up as
    // "localhost:8080".
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (!hosts.count(lower)) Fail("allowed with a foreign Host");
    if (head.WebSocket()) {
        const auto origin = head.One("origin");
        if (!origin) Fail("a WebSocket allowed without an Origin");
        std::string o = *origin;
        for (char& c : o) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // The origin must match this request's own Host, port included; another name from the
        // allowed set is not enough.
        if (o != "http://" + lower) Fail("a WebSocket allowed with a foreign Origin");
    }
    if (head.method != "GET") Fail("allowed a method other than GET");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no choosing byte, and size - 1 below would wrap round.
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) Message(text);
    else Head(text);
    return 0;
}
