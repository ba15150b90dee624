#pragma once
// One printer port, whatever reaches it: the small fixed set of register
// operations every backend offers. Chosen once at start, behind CtrlBitLPT.
#include "Text.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lpt {

enum class Register : uint8_t { Data, Status, Control };

const char* RegisterName(Register r); // "data", "status", "control"

// The three register values, indexed by Register.
using RegisterValues = std::array<uint8_t, 3>;

// Where a port that lives in a file stands with it: the file at the port's place
// can be removed or replaced under a running program, or shrunk under its mapping
// (Damaged: the program goes on alone, on a blank copy).
enum class PortFileState { Same, Removed, Replaced, Damaged };

// Whether a shared simulated port is wired to a real one by lptwire, as a program
// on it sees it. Lost: wired when this program last looked, and lptwire has since
// ended or stopped answering, so writes reach no pin.
struct WireStatus {
    enum State { Unwired, Wired, Lost } state = Unwired;
    int pid = 0;       // lptwire's
    std::string real;  // the real port, as lptwire describes it
    bool ended = false; // Lost because lptwire ended (otherwise it stopped answering)
    uint64_t lagNs = 0;     // the latest write's lag from the journal to the wire
    uint64_t lagPeakNs = 0; // the largest in the last whole second
};

// Another program writing a register this one wrote within the last second (a
// shared simulated port's): its pid and name, for a title to say.
struct PortRival {
    int pid = 0;
    std::string name;
    bool operator==(const PortRival&) const = default;
};

class PortBackend {
public:
    virtual ~PortBackend() = default;
    // The value is on the register's lines when the call returns. A write to
    // the status register is ignored where the hardware ignores it.
    virtual void Write(Register r, uint8_t value) = 0;
    virtual uint8_t Read(Register r) = 0;
    // A one-line description of the port, for the start-up message: Description()
    // to translate, Describe() its English.
    virtual std::string Describe() const = 0;
    virtual Text Description() const { return Text::Verbatim(Describe()); }
    // For a port that lives in a file (the simulated port); the others never move.
    virtual PortFileState CheckFile() { return PortFileState::Same; }
    // Joins the port's file as it is now; only while no other thread uses the port.
    virtual void Rejoin() {}
    // For a shared port that lptwire may wire to a real one; the others are real.
    virtual WireStatus Wire() { return {}; }
    // The other programs on a shared port that drive a register this one drove,
    // both within the last second; none on a port of one program's own.
    virtual std::vector<PortRival> Rivals() { return {}; }
    // The port as LPT_PORT names it, in short: "sim:anna", "/dev/parport0", "io:0x378", "gpio".
    virtual std::string ShortName() const { return {}; }
};

// The port's short name for a window's title, after the program's caption; empty
// on the default simulated port, where titles stay as they always were.
std::string TitlePortName(const PortBackend& port);

} // namespace lpt
