#pragma once
// A plain decimal number as the command-line tools take it: digits with at most
// one point, nothing else (no sign, no spaces, no exponent), so that every option
// that takes a number takes the same forms.
#include <cstdint>
#include <string>

namespace lpt {

struct Decimal {
    enum Status { Ok, Malformed, TooLarge } status;
    uint64_t value; // in units of 10^-scale, when Ok
};

// Parses TEXT with at most `scale` decimals (0: a whole number), up to `max` units.
Decimal ParseDecimal(const std::string& text, int scale, uint64_t max);

} // namespace lpt
