#pragma once
// Which line of a GPIO chip carries each signal of the connector: the default
// for the Raspberry Pi's 40-pin header, or a map file for another board.
//
// A map file gives one signal a line:   signal = line
// the signal as lpt/PortPins names it (D0, nStrobe, Busy...), the line by its
// name on the chip (GPIO17) or its decimal offset; '#' starts a comment and
// blank lines are ignored. Each of the 17 signals is given exactly once.
#include "PortPins.h"

#include <array>
#include <string>

namespace lpt {

struct GpioLineRef {
    std::string name;  // the line's name on the chip; empty when given by offset
    int offset = -1;   // the line's offset on the chip; -1 when given by name
    int headerPin = 0; // its pin on the Pi's 40-pin header; 0 where the map does not say
    std::string Text() const; // "GPIO17", or "offset 5"
};

struct GpioMap {
    std::array<GpioLineRef, LineCount> lines; // indexed by Line
    std::string source;                       // "the default Raspberry Pi map", or the file's path
};

// Raspberry Pi: the 17 GPIOs with no alternate function in use by default (no
// I2C, SPI, UART or ID EEPROM pin), by line name, so any Pi's chip answers.
GpioMap DefaultGpioMap();

// A map file's text; `file` names it in errors. Raises PortError with
// "FILE:LINE: what is wrong" (or "FILE: ..." for what no one line lacks).
GpioMap ParseGpioMap(const std::string& text, const std::string& file);
// A map file's largest size: 17 lines and their comments fit many times over.
constexpr size_t MaxGpioMapBytes = 64 * 1024;
// The map file at `path`, a regular file of at most MaxGpioMapBytes (anything else,
// a named pipe or /dev/zero, is refused unread); PortError when it cannot be read or
// is wrong.
GpioMap ReadGpioMap(const std::string& path);

} // namespace lpt
