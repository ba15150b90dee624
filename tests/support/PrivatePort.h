#pragma once
// Test fixtures: a simulated port of the test's own, bound as the current port,
// and a recorder of message boxes that answers them without a person.
#include "Dialogs.h"
#include "SimPort.h"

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

class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    std::vector<MessageBoxCall> Boxes;

private:
    MessageBoxHook previous_;
};
