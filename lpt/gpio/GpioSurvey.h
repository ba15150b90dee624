#pragma once
// What a user looks at first on a new board: every GPIO chip with its label,
// line count and whether a map fits it, and the map's lines on the chip the
// choice of port would take, with their names, offsets, header pins and
// consumers. It opens the chips to read them and requests no line.
#include "GpioMap.h"
#include "GpioSys.h"

#include <string>

namespace lpt {

struct GpioSurvey {
    std::string text;   // the listing, lines ending in '\n'
    bool taken = false; // a chip would be taken
};

// `chip` as LPT_PORT's gpio:CHIP gives it (/dev/gpiochipN, gpiochipN or a label);
// empty: the first chip that fits, as LPT_PORT=gpio takes it. `lptPort` names
// the choice in the text, which is in the reader's language (lpt::ForReader).
GpioSurvey SurveyGpio(const std::string& lptPort, const std::string& chip, const GpioMap& map, GpioSys& sys);

} // namespace lpt
