#pragma once
// Inside liblpt: the handle lpt.h hands out, over one backend of the port layer.
// Not exported (lpt.map); tests link the C layer's objects to reach it.
#include "lpt.h"

#include "PortBackend.h"

#include <memory>
#include <string>

namespace lpt {

// A handle over `backend`, as lpt_open makes one over the port ChoosePort chose:
// a simulated port is waited on through its journal, any other by reading it.
lpt_port* OpenPortOver(std::unique_ptr<PortBackend> backend, std::string description);

} // namespace lpt
