#pragma once
// The signal lines of the 25-pin connector and the register bit behind each.
// Four lines are inverted by the port between the wire and the register: the
// wire's level is what a scope sees, the bit is what a program reads or writes.
#include "PortBackend.h"

#include <array>
#include <cstdint>

namespace lpt {

// Analyser lane order: data, then the control outputs, then the status inputs.
enum class Line : uint8_t {
    D0, D1, D2, D3, D4, D5, D6, D7,
    nStrobe, nAutoFd, nInit, nSelectIn,
    nError, Select, PaperOut, nAck, Busy,
};
constexpr int LineCount = 17;

struct LineInfo {
    const char* name;
    int pin;      // on the D-sub, 1 to 25
    Register reg;
    int bit;
    bool inverted; // wire level = !bit
};

const LineInfo& Info(Line line);
inline Line LineAt(int index) { return static_cast<Line>(index); }

// The level on the wire (true = high) for the line, given the registers.
bool WireLevel(Line line, const RegisterValues& regs);
// The register value with the line's wire set to `high`, the other bits kept.
uint8_t WithWireLevel(Line line, uint8_t reg, bool high);

// The line on a pin, or -1 when the pin carries no signal (18 to 25 are ground).
int LineOnPin(int pin);

// Why pin `pin` cannot be read (or, with `toSet`, driven) by a program: not on the
// connector, a ground, or (to set) an input. Empty when it can.
Text PinRefusal(int pin, bool toSet);

} // namespace lpt
