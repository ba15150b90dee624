#pragma once
// Test fixtures: a simulated port of the test's own, bound as the current port,
// and a recorder of message boxes that answers them without a person.
#include "Dialogs.h"
#include "PrivateSimPort.h"

#include <vector>

class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    std::vector<MessageBoxCall> Boxes;

private:
    MessageBoxHook previous_;
};
