#include "Decimal.h"

namespace lpt {

Decimal ParseDecimal(const std::string& text, int scale, uint64_t max)
{
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const auto digits = [](const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction) || fraction.size() > size_t(scale))
        return {Decimal::Malformed, 0};
    // Whole digits, then the decimals padded to the scale: overflow is checked at each step.
    const std::string all = whole + fraction + std::string(size_t(scale) - fraction.size(), '0');
    uint64_t value = 0;
    for (char c : all) {
        const uint64_t d = uint64_t(c - '0');
        // d > max first: with a maximum below 9, max - d would wrap to a huge bound.
        if (d > max || value > (max - d) / 10) return {Decimal::TooLarge, 0};
        value = value * 10 + d;
    }
    return {Decimal::Ok, value};
}

} // namespace lpt
