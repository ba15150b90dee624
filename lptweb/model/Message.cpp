/*
 * Checks one line of text and turns it into a Message, or returns nothing and puts the reason in
 * why. The first space parts the verb from the rest; verbs that stand alone are settled first,
 * then each of the others checks its own words. Names go through a strict UTF-8 count and numbers
 * through one bounded parser, so a Message is returned only when its fields are in range.
 */
#include "Message.h"

#include <array>
#include <charconv>

namespace web {

namespace {

// The code points of valid UTF-8 (no overlong forms, no surrogates), or -1.
long CountCharacters(std::string_view s, bool& control)
{
    control = false;
    long count = 0;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0;
        size_t len = 0;
        // The lead byte gives the length and the top bits, and each following byte adds six: E2 82
        // AC goes 0x2, 0x82, 0x20AC, one character of three bytes.
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else return -1;
        // A sequence cut off by the end of the text is refused before the loop below would read
        // past it.
        if (i + len > s.size()) return -1;
        for (size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return -1;
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr std::array<uint32_t, 5> least{0, 0, 0x80, 0x800, 0x10000};
        // least holds the smallest code point that needs each length. C0 AF decodes to 0x2F, below
        // the 0x80 for two bytes, and is refused as overlong.
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
        // C0, DEL, C1, and the bidirectional overrides that could disguise a name.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069))
            control = true;
        ++count;
        i += len;
    }
    return count;
}

// Reads decimal or 0x hexadecimal from 0 to max, so 0x1F gives 31; out is written only on success.
// Six characters at most keep the value well inside an int.
bool Number(std::string_view s, int max, int& out)
{
    if (s.empty() || s.size() > 6) return false;
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    // from_chars would take a minus sign, so anything but digits is turned away first.
    for (char c : s)
        if (!(c >= '0' && c <= '9') && !(base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))) return false;
    int v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0 || v > max) return false;
    out = v;
    return true;
}

} // namespace

bool ValidName(std::string_view name)
{
    bool control = false;
    const long n = CountCharacters(name, control);
    // n >= 1 comes first: it refuses bad UTF-8 (-1) and keeps front() and back() off an empty
    // name. The limit counts characters, not bytes.
    return n >= 1 && size_t(n) <= MaxNameCharacters && !control && name.front() != ' ' && name.back() != ' ';
}

std::optional<Message> ParseMessage(std::string_view text, std::string& why)
{
    if (text.size() > MaxMessageBytes) {
        why = "message over " + std::to_string(MaxMessageBytes) + " bytes";
        return std::nullopt;
    }
    const size_t space = text.find(' ');
    const std::string_view verb = text.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // Tells "leave" from "leave " with a trailing space: rest is empty for both, but only the
    // first is accepted.
    const bool bare = space == std::string_view::npos;
    Message m;
    auto fail = [&](const char* reason) -> std::optional<Message> {
        why = reason;
        return std::nullopt;
    };
    struct Plain { const char* word; Verb verb; };
    static constexpr Plain plain[] = {{"leave", Verb::Leave}, {"takeover", Verb::TakeOver}, {"endturn", Verb::EndTurn},
                                      {"record", Verb::Record}, {"ping", Verb::Ping}};
    for (const auto& p : plain) {
        if (verb == p.word) {
            if (!bare) return fail("no words may follow this verb");
            m.verb = p.verb;
            return m;
        }
    }
    // The verbs below all need words, so a lone "join" and a lone unknown word end here with the
    // same reason.
    if (bare) return fail("unknown verb or a word missing");
    if (verb == "join") {
        // The whole rest is the name, so spaces inside it are kept.
        if (!ValidName(rest)) return fail("a name is 1 to 32 characters, no control characters, no space at either end");
        m.verb = Verb::Join;
        m.text = std::string(rest);
        return m;
    }
    if (verb == "teacher") {
        if (rest.empty() || rest.size() > 64) return fail("a code is 1 to 64 bytes");
        for (char c : rest)
            if (c <= ' ' || c > '~') return fail("a code is printable ASCII");
        m.verb = Verb::Teacher;
        m.text = std::string(rest);
        return m;
    }
    if (verb == "write") {
        const size_t sp = rest.find(' ');
        if (sp == std::string_view::npos) return fail("write needs a register and a value");
        const std::string_view reg = rest.substr(0, sp);
        if (reg == "data") m.verb = Verb::WriteData;
        else if (reg == "control") m.verb = Verb::WriteControl;
        else return fail("write data or write control only");
        // A further word or a trailing space lands in the number and fails there.
        if (!Number(rest.substr(sp + 1), 255, m.value)) return fail("a register value is 0 to 255");
        return m;
    }
    if (verb == "press" || verb == "switch") {
        const size_t sp = rest.find(' ');
        if (sp == std::string_view::npos) return fail("a line and 0 or 1");
        const std::string_view line = rest.substr(0, sp), state = rest.substr(sp + 1);
        // Two characters at most leave 12 to 16 one spelling each: 0xC and 012 would both read as
        // 12 and are refused for their length.
        if (!Number(line, LastStatusLine, m.line) || m.line < FirstStatusLine || line.size() > 2)
            return fail("a status line is 12 to 16");
        if (state != "0" && state != "1") return fail("a button is 0 or 1");
        m.value = state == "1";
        m.verb = verb == "press" ? Verb::Press : Verb::Switch;
        return m;
    }
    if (verb == "length") {
        // Four characters are enough for 7200; hexadecimal fits as well, 0x1E being 30.
        if (rest.size() > 4 || !Number(rest, MaxTurnSeconds, m.value) || m.value < MinTurnSeconds)
            return fail("a turn is 30 to 7200 seconds");
        m.verb = Verb::Length;
        return m;
    }
    if (verb == "lock") {
        if (rest != "0" && rest != "1") return fail("lock 0 or lock 1");
        m.verb = Verb::Lock;
        m.value = rest == "1";
        return m;
    }
    return fail("unknown verb");
}

} // namespace web
