/*
 * Matches text against the known register names and the byte range.
 */
#include "RegisterText.h"

#include "WholeNumber.h"

namespace lpt {

std::optional<Register> ParseRegister(const std::string& text)
{
    for (Register r : {Register::Data, Register::Status, Register::Control})
        if (text == RegisterName(r)) return r;
    return std::nullopt;
}

std::optional<uint8_t> ParseByte(const std::string& text)
{
    const auto value = ParseWholeNumber(text);
    // Checked before the cast, which would turn 256 into 0 and -1 into 255.
    if (!value || *value < 0 || *value > 255) return std::nullopt;
    return static_cast<uint8_t>(*value);
}

} // namespace lpt
