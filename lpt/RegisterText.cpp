#include "RegisterText.h"

#include <cctype>
#include <cstdlib>

namespace lpt {

std::optional<Register> ParseRegister(const std::string& text)
{
    for (Register r : {Register::Data, Register::Status, Register::Control})
        if (text == RegisterName(r)) return r;
    return std::nullopt;
}

std::optional<uint8_t> ParseByte(const std::string& text)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    for (char c : digits)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
            return std::nullopt;
    const unsigned long v = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
    if (v > 255) return std::nullopt;
    return static_cast<uint8_t>(v);
}

} // namespace lpt
