#pragma once
// Which line of a GPIO chip carries each signal of the connector: the default
// for the Raspberry Pi's 40-pin header, or a map file for another board.
//
// A map file gives one signal a line:   signal = line
// the signal as lpt/PortPins names it (D0, nStrobe, Busy...), the line by its
// name on the chip (GPIO17) or its decimal offset; '#' starts a comment and
// blank lines are ignored. Each of the 17 signals is given exactly once.
#include "PortPins.h"
#include "Text.h"

#include <array>
#include <string>
#include <vector>

namespace lpt {

struct GpioLineRef {
    std::string name;      // the line's name on the chip; empty when given by offset only
    int offset = -1;       // the line's offset on the chip; -1 when given by name only
    int headerPin = 0;     // its pin on the Pi's 40-pin header; 0 where the map does not say
    std::string otherName; // a second name boards give the same line ("GPIO_GCLK"); empty if none
    std::string Text() const; // "GPIO17", or "offset 5"
    lpt::Text Named() const;  // the same, for a sentence
};

struct GpioMap {
    std::array<GpioLineRef, LineCount> lines; // indexed by Line
    std::string source;                       // "the default Raspberry Pi map", or the file's path
    bool builtIn = false;                     // the default map, not a file's
    lpt::Text Named() const;                  // `source`, for a sentence
    // The labels of chips whose offsets are the map's offsets: on them each line
    // is taken by its offset, on any other chip found by its name. Empty: each
    // line as the map gives it, by name when it has one.
    std::vector<std::string> byOffsetOn;
};

// Raspberry Pi: the 17 GPIOs with no alternate function in use by default (no
// I2C, SPI, UART or ID EEPROM pin). On the Pi's own GPIO controller (its
// drivers label it pinctrl-bcm2835, pinctrl-bcm2711 or pinctrl-rp1) the BCM
// numbers are the offsets; elsewhere the lines go by their device-tree names,
// GPIOn, and GPIO_GCLK for GPIO4 on most boards.
GpioMap DefaultGpioMap();

// The labels of the Raspberry Pi's GPIO controllers, whose offsets are the BCM numbers.
extern const char* const PiControllerLabels[3];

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
