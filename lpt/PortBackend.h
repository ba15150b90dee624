#pragma once
// One printer port, whatever reaches it: the small fixed set of register
// operations every backend offers. Chosen once at start, behind CtrlBitLPT.
#include <array>
#include <cstdint>
#include <string>

namespace lpt {

enum class Register : uint8_t { Data, Status, Control };

const char* RegisterName(Register r); // "data", "status", "control"

// The three register values, indexed by Register.
using RegisterValues = std::array<uint8_t, 3>;

// Where a port that lives in a file stands with it: the file at the port's place
// can be removed or replaced under a running program, or shrunk under its mapping
// (Damaged: the program goes on alone, on a blank copy).
enum class PortFileState { Same, Removed, Replaced, Damaged };

class PortBackend {
public:
    virtual ~PortBackend() = default;
    // The value is on the register's lines when the call returns. A write to
    // the status register is ignored where the hardware ignores it.
    virtual void Write(Register r, uint8_t value) = 0;
    virtual uint8_t Read(Register r) = 0;
    // A one-line description of the port, for the start-up message.
    virtual std::string Describe() const = 0;
    // For a port that lives in a file (the simulated port); the others never move.
    virtual PortFileState CheckFile() { return PortFileState::Same; }
    // Joins the port's file as it is now; only while no other thread uses the port.
    virtual void Rejoin() {}
};

} // namespace lpt
