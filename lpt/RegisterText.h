#pragma once
// Register names and byte values as a user types them on a command line.
#include "PortBackend.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lpt {

// "data", "status" or "control".
std::optional<Register> ParseRegister(const std::string& text);
// A whole number from 0 to 255, read by the suite's one rule (ParseWholeNumber):
// decimal, or hexadecimal as $FF, 0xFF or xFF. Anything else, a value out of range
// included, is nothing: the command-line tools refuse it rather than cut it to 8 bits.
std::optional<uint8_t> ParseByte(const std::string& text);

} // namespace lpt
