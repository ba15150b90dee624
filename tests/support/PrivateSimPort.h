#pragma once
// A simulated port of the test's own, bound as the current port. Needs no Qt, so
// the port layer's plain tests use it too (PrivatePort.h adds the window tests'
// message-box recorder).
#include "sim/SimPort.h"

#include <string>
#include <vector>

class PrivatePort {
public:
    PrivatePort();
    ~PrivatePort();
    lpt::SimPort& Port() { return *port_; }
    const std::string& Name() const { return name_; }
    // Values written to a register, oldest first, from the journal.
    std::vector<uint8_t> Writes(lpt::Register r) const;

private:
    std::string name_;
    lpt::SimPort* port_ = nullptr; // owned by the port layer while bound
};
