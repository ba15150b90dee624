#pragma once
// Why a port cannot be opened: the text names the port and the reason, ready
// for the start-up message.
#include <stdexcept>

namespace lpt {

class PortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace lpt
