#pragma once
// Register names and byte values as a user types them on a command line.
#include "PortBackend.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lpt {

// "data", "status" or "control".
std::optional<Register> ParseRegister(const std::string& text);
// 0 to 255, decimal or 0x hexadecimal.
std::optional<uint8_t> ParseByte(const std::string& text);

} // namespace lpt
