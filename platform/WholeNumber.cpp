/*
 * Reads left to right: spaces, sign, then a hexadecimal or a decimal branch that must consume the
 * rest of the text. Both add up in 64 bits and give up once the value passes their limit, so no
 * run of digits can overflow, and leading zeros do no harm.
 */
#include "WholeNumber.h"

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

size_t hexPrefixLength(std::string_view s, size_t i)
{
    if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) return 1;
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) return 2;
    return 0;
}

} // namespace

std::optional<int32_t> ParseWholeNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    if (const size_t prefix = hexPrefixLength(text, i)) {
        i += prefix;
        if (i == text.size()) return std::nullopt;
        uint64_t value = 0;
        for (; i < text.size(); ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0) return std::nullopt;
            value = value * 16 + d;
            if (value > 0xFFFFFFFFull) return std::nullopt; // more than eight significant digits
        }
        const uint32_t pattern = static_cast<uint32_t>(value);
        // Negating as unsigned wraps instead of overflowing: -$FFFFFFFF gives 1, and -$80000000
        // stays -2147483648.
        return static_cast<int32_t>(negative ? 0u - pattern : pattern);
    }

    if (i == text.size()) return std::nullopt;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        magnitude = magnitude * 10 + (text[i] - '0');
        // Lets through one more than INT32_MAX, which -2147483648 needs; without the minus the
        // check below refuses it.
        if (magnitude > 2147483648LL) return std::nullopt;
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}
