#pragma once
// The port binding the programs use: the three register addresses, the two
// port operations and the bit split of a register value.
#include "PortBackend.h"

#include <array>
#include <cstdint>
#include <memory>

constexpr int DataPort = 0x378;
constexpr int StatusPort = 0x379;
constexpr int ControlPort = 0x37A;

// Writes the low 8 bits of `value` to the register at `address`.
void PortWrite(int address, int value);
// Reads the register at `address`; the register is in the low 8 bits.
int PortRead(int address);

// Flag k holds bit k of the value: divisors 128, 64 ... 1, each quotient is the
// flag and a quotient of 1 takes the divisor off the value.
using TBitFlags = std::array<uint8_t, 8>;
TBitFlags ByteToBits(int value);

namespace lpt {
// The port every PortWrite and PortRead reaches from now on; the previous one is
// released. The programs set it once at start, tests per test.
void UsePort(std::unique_ptr<PortBackend> port);
PortBackend* CurrentPort();
// Whether the current port's file (a simulated port's) is still the one in use.
PortFileState CheckPortFile();
// Joins the current port's file when it was replaced by a new one; true when it
// did. Only while no other thread uses the port (a program's run is over); a
// refusal is said on standard error and the port stays as it was.
bool RejoinPortFile();
} // namespace lpt
