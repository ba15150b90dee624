#pragma once
// Why a port cannot be opened: the text names the port and the reason, ready
// for the start-up message.
#include <stdexcept>
#include <string>

namespace lpt {

class PortError : public std::runtime_error {
public:
    // `err`: the errno of the failed system call, 0 when the reason is not one.
    explicit PortError(const std::string& what, int err = 0) : std::runtime_error(what), errno_(err) {}
    int Errno() const { return errno_; }

private:
    int errno_;
};

} // namespace lpt
