/*
 * Forwards reads and writes by numeric address to one process-wide backend that UsePort installs.
 * PortWrite and PortRead turn the address into a Register first; with no port or no matching
 * register, a write is dropped. The file-state calls go through the same slot.
 */
#include "CtrlBitLPT.h"

#include "PortError.h"

#include <cstdio>
#include <optional>

namespace lpt {

namespace {
std::unique_ptr<PortBackend>& port()
{
    static std::unique_ptr<PortBackend> p;
    return p;
}

std::optional<Register> registerAt(int address)
{
    switch (address) {
    case DataPort: return Register::Data;
    case StatusPort: return Register::Status;
    case ControlPort: return Register::Control;
    default: return std::nullopt;
    }
}
} // namespace

const char* RegisterName(Register r)
{
    switch (r) {
    case Register::Data: return "data";
    case Register::Status: return "status";
    case Register::Control: return "control";
    }
    return "?";
}

std::string TitlePortName(const PortBackend& port)
{
    const std::string name = port.ShortName();
    return name == "sim:default" ? std::string() : name;
}

// Assigning destroys the previous backend, so a pointer taken earlier from CurrentPort dangles
// after this call.
void UsePort(std::unique_ptr<PortBackend> p) { port() = std::move(p); }
PortBackend* CurrentPort() { return port().get(); }

PortFileState CheckPortFile() { return port() ? port()->CheckFile() : PortFileState::Same; }

bool RejoinPortFile()
{
    // With no port CheckPortFile gives Same, so the dereference below is never reached on null.
    if (CheckPortFile() != PortFileState::Replaced) return false;
    try {
        port()->Rejoin();
        return true;
    } catch (const PortError& e) {
        Notice(e.Message());
        return false;
    }
}

} // namespace lpt

void PortWrite(int address, int value)
{
    auto* p = lpt::CurrentPort();
    const auto r = lpt::registerAt(address);
    if (p && r) p->Write(*r, static_cast<uint8_t>(value & 0xFF));
}

int PortRead(int address)
{
    auto* p = lpt::CurrentPort();
    const auto r = lpt::registerAt(address);
    // No port or no register there reads as floating lines, all high.
    return (p && r) ? p->Read(*r) : 0xFF;
}

TBitFlags ByteToBits(int value)
{
    TBitFlags flags{};
    unsigned v = static_cast<unsigned>(value);
    // High bit first, as each step relies on the larger bits being gone: 165 gives 1 at 128 (37
    // left), 1 at 32 (5 left), 1 at 4 and 1 at 1. Values must be 0 to 255; 256 would store 2 in
    // flag 7.
    for (int bit = 7; bit >= 0; --bit) {
        const unsigned divisor = 1u << bit;
        const unsigned quotient = v / divisor;
        flags[bit] = static_cast<uint8_t>(quotient);
        if (quotient == 1) v -= divisor;
    }
    return flags;
}
