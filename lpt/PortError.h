#pragma once
// Why a port cannot be opened or used: the text names the port and the reason,
// ready for the start-up message. what() is the English the C library reports;
// Message() is the sentence the programs translate.
#include "Text.h"

#include <stdexcept>
#include <string>

namespace lpt {

class PortError : public std::runtime_error {
public:
    // `err`: the errno of the failed system call, 0 when the reason is not one.
    explicit PortError(Text message, int err = 0)
        : std::runtime_error(message.English()), message_(std::move(message)), errno_(err) {}
    const Text& Message() const { return message_; }
    int Errno() const { return errno_; }

private:
    Text message_;
    int errno_;
};

} // namespace lpt
