/*
 * Builds the quoted copy in one pass, moving byte by byte through ASCII and by whole UTF-8
 * characters above it. A byte that starts no acceptable sequence is escaped alone and the pass
 * resumes at the very next one, so a broken sequence cannot swallow valid text behind it.
 */
#include "QuoteArg.h"

#include <cstdio>

namespace {

void escapeByte(std::string& out, unsigned char c)
{
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
}

// The length of the UTF-8 sequence at `i` when it is one whole, shortest-form
// character a terminal shows as written; 0 otherwise.
size_t printableSequence(std::string_view s, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    // The lead byte gives the length and the top bits of the character.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could start only overlong two-byte
    // forms, which is why the overlong test below covers just lengths 3 and 4.
    if (lead < 0xC2 || lead > 0xF4) return 0;
    // The mask keeps the lead's payload bits: for D0 96, 0xD0 & 0x1F is 0x10, and the loop makes
    // it 0x10 << 6 | 0x16 = 0x416.
    char32_t cp = lead & (0x7F >> length);
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    const bool c1Control = cp < 0xA0;
    const bool reorders = cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
                          (cp >= 0x2066 && cp <= 0x2069);
    if (overlong || surrogate || c1Control || reorders || cp > 0x10FFFF) return 0;
    return length;
}

} // namespace

std::string QuoteArg(std::string_view text)
{
    std::string out = "'";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (const size_t n = printableSequence(text, i)) {
                out.append(text.substr(i, n));
                i += n;
            } else {
                escapeByte(out, c);
                ++i;
            }
            continue;
        }
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case 0x1B: out += "\\e"; break;
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        default:
            if (c < 0x20 || c == 0x7F) escapeByte(out, c);
            else out += static_cast<char>(c);
        }
        ++i;
    }
    return out + "'";
}
