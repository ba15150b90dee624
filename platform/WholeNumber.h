#pragma once
// A whole number as a user types it, the one rule for every program and tool of the
// suite: leading spaces (no other blanks), at most one + or -, then decimal digits
// (the value within -2147483648 to 2147483647) or, after a prefix $, x, X, 0x or 0X,
// one to eight significant hexadecimal digits whose 32-bit pattern is read as signed
// ($FFFFFFFF is -1) and negated by a leading -. Nothing may follow.
#include <cstdint>
#include <optional>
#include <string_view>

// The number, or nothing when the text does not follow the rule.
std::optional<int32_t> ParseWholeNumber(std::string_view text);
