// The value parsers of the command-line tools, with what each promises of its
// result: a decimal within its maximum, a whole number that reads back the same,
// a byte within 0 to 255, a quoted argument with nothing a terminal acts on.
//
// Input: one byte choosing the decimal's scale (0 to 9), eight bytes of its maximum
// (little-endian), then the text every parser is given.
#include "Decimal.h"
#include "QuoteArg.h"
#include "RegisterText.h"
#include "WholeNumber.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", what, QuoteArg(text).c_str());
    std::abort();
}

// The decimal's value, counted again with 128-bit arithmetic, or -1 when the text
// is not one; the parser must agree with it on every text.
__int128 Expected(const std::string& text, int scale)
{
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const auto digits = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction) || fraction.size() > size_t(scale))
        return -1;
    __int128 value = 0;
    const __int128 cap = __int128(1) << 100; // beyond any maximum: stop counting
    for (char c : whole + fraction + std::string(size_t(scale) - fraction.size(), '0'))
        value = value >= cap ? cap : value * 10 + (c - '0');
    return value;
}

void CheckDecimal(const std::string& text, int scale, uint64_t max)
{
    const lpt::Decimal d = lpt::ParseDecimal(text, scale, max);
    const __int128 expected = Expected(text, scale);
    if (expected < 0) {
        if (d.status != lpt::Decimal::Malformed) Fail("a malformed decimal was taken", text);
    } else if (expected > __int128(max)) {
        if (d.status != lpt::Decimal::TooLarge) Fail("a decimal beyond its maximum was not refused", text);
    } else if (d.status != lpt::Decimal::Ok || __int128(d.value) != expected) {
        Fail("a decimal within its maximum was read wrong", text);
    }
}

void CheckWholeNumber(const std::string& text)
{
    const auto n = ParseWholeNumber(text);
    if (!n) return;
    // Its decimal form is read back as the same number.
    const auto again = ParseWholeNumber(std::to_string(*n));
    if (!again || *again != *n) Fail("a whole number does not read back", text);
    const auto byte = lpt::ParseByte(text);
    if (byte.has_value() != (*n >= 0 && *n <= 255) || (byte && *byte != *n))
        Fail("a byte disagrees with its whole number", text);
}

void CheckQuote(const std::string& text)
{
    const std::string q = QuoteArg(text);
    if (q.size() < 2 || q.front() != '\'' || q.back() != '\'') Fail("a quoted argument lost its quotes", text);
    for (unsigned char c : q)
        if (c < 0x20 || c == 0x7f) Fail("a control character was left in a quoted argument", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9) return 0;
    const int scale = data[0] % 10;
    uint64_t max = 0;
    for (int i = 7; i >= 0; --i) max = max << 8 | data[1 + i];
    const std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
    CheckDecimal(text, scale, max);
    CheckWholeNumber(text);
    (void)lpt::ParseRegister(text);
    CheckQuote(text);
    return 0;
}
