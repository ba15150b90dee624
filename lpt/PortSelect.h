#pragma once
// Which port a program uses, chosen once at start from the LPT_PORT variable.
#include "PortBackend.h"

#include <memory>
#include <string>

namespace lpt {

struct PortChoice {
    std::unique_ptr<PortBackend> port; // null when the port asked for cannot be used
    std::string message;               // the line to print: which port, or why not
};

// LPT_PORT unset: the shared simulated port. "sim" or "sim:NAME": that simulated
// port. Anything that cannot be used gives no port and the reason; a port the user
// asked for is never swapped for another.
PortChoice ChoosePort(const char* lptPort);

} // namespace lpt
