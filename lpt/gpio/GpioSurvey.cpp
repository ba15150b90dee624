#include "GpioSurvey.h"

#include "GpioChip.h"
#include "GpioPort.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace lpt {

namespace {
// The board as its device tree names it: "raspberrypi,4-model-b (brcm,bcm2711)".
std::string boardOf(GpioSys& sys)
{
    std::vector<std::string> names;
    const std::string compatible = sys.DeviceTreeCompatible();
    for (size_t from = 0; from < compatible.size();) {
        const size_t end = std::min(compatible.find('\0', from), compatible.size());
        if (end > from) names.push_back(compatible.substr(from, end - from));
        from = end + 1;
    }
    if (names.empty()) return "";
    std::string rest;
    for (size_t k = 1; k < names.size(); ++k) rest += (k > 1 ? ", " : "") + names[k];
    return rest.empty() ? names[0] : names[0] + " (" + rest + ")";
}

std::string row(const char* signal, const std::string& line, const std::string& offset, const std::string& pin,
                const std::string& consumer)
{
    char text[160];
    std::snprintf(text, sizeof text, "  %-10s %-16s %6s %4s  %s\n", signal, line.c_str(), offset.c_str(), pin.c_str(),
                  consumer.c_str());
    return text;
}
} // namespace

GpioSurvey SurveyGpio(const std::string& lptPort, const std::string& chip, const GpioMap& map, GpioSys& sys)
{
    GpioSurvey survey;
    std::string& out = survey.text;
    const std::string board = boardOf(sys);
    if (!board.empty()) out += "board: " + board + "\n";

    std::string wanted; // the node `chip` names; empty: the first that fits
    if (!chip.empty()) {
        try {
            wanted = FindGpioChip(chip, sys);
        } catch (const PortError& e) {
            out += std::string("LPT_PORT=") + lptPort + " names no chip here: " + e.what() + "\n";
        }
    }
    const std::vector<std::string> chips = sys.Chips();
    if (chips.empty()) out += "there is no GPIO chip (/dev/gpiochipN) here\n";
    std::string taken, header, unopened; // unopened: why the first chip that could not be looked at could not
    for (const std::string& path : chips) {
        try {
            GpioChip c(sys, path);
            const GpioFit fit = FitMap(c, map);
            out += c.Describe() + ", " + std::to_string(c.Lines()) + " lines: ";
            if (fit.Fits()) {
                out += map.source + " fits" + fit.HowText() + "\n";
                if (taken.empty() && (wanted.empty() ? chip.empty() : wanted == path)) taken = path;
            } else {
                // The refusal names the chip first; here the line does.
                std::string why = fit.refusal.substr(fit.refusal.find(c.Describe()) + c.Describe().size());
                why = why.substr(why.find_first_not_of(": "));
                if (why.rfind("has ", 0) == 0) why = why.substr(4);
                out += map.source + " does not fit: " + why + "\n";
                if (fit.boardLacksLines && header.empty()) header = fit.refusal;
            }
        } catch (const PortError& e) {
            out += path + ": " + e.what() + "\n";
            if (unopened.empty()) unopened = e.what();
        }
    }

    // A node named by its path that is not among /dev/gpiochipN: what opening it says.
    if (taken.empty() && !wanted.empty() && std::find(chips.begin(), chips.end(), wanted) == chips.end()) {
        try {
            GpioChip c(sys, wanted);
            if (FitMap(c, map).Fits()) taken = wanted;
        } catch (const PortError& e) {
            out += "LPT_PORT=" + lptPort + " takes no chip: " + e.what() + "\n";
            return survey;
        }
    }
    if (taken.empty()) {
        if (!chip.empty() && !wanted.empty())
            out += "LPT_PORT=" + lptPort + " takes no chip: " + map.source + " does not fit " + wanted + "\n";
        else if (chip.empty() && !unopened.empty())
            out += "LPT_PORT=" + lptPort + " takes no chip: none of those it could open fits " + map.source +
                   ", and " + unopened + "\n";
        else if (chip.empty() && !header.empty())
            out += "LPT_PORT=" + lptPort + " takes no chip: " + header + "\n";
        else if (chip.empty() && IsRaspberryPi5(sys) && !HasChipLabelled(sys, "pinctrl-rp1"))
            out += "LPT_PORT=" + lptPort + " takes no chip: " + Pi5Hint + "\n";
        else if (chip.empty() && !chips.empty())
            out += "LPT_PORT=" + lptPort + " takes no chip: no chip has every line of " + map.source + "\n";
        return survey;
    }
    try {
        GpioChip c(sys, taken);
        const GpioFit fit = FitMap(c, map);
        std::string how = fit.HowText(); // ", lines taken by BCM number", or empty
        if (how.empty()) how = ",";
        how[0] = ':';
        out += "\nLPT_PORT=" + lptPort + " takes " + c.Describe() + how + "\n";
        out += row("signal", "line", "offset", "pin", "in use by");
        for (int k = 0; k < LineCount; ++k) {
            const gpio_v2_line_info info = c.LineInfo(fit.offsets[k]);
            const std::string name = GpioText(info.name, sizeof info.name);
            const std::string consumer = GpioText(info.consumer, sizeof info.consumer);
            const int pin = map.lines[k].headerPin;
            out += row(Info(LineAt(k)).name, name.empty() ? "-" : name, std::to_string(fit.offsets[k]),
                       pin ? std::to_string(pin) : "-",
                       !(info.flags & GPIO_V2_LINE_FLAG_USED) ? "-"
                       : consumer.empty()                     ? "a program or driver that gives no name"
                                                              : "'" + consumer + "'");
        }
        survey.taken = true;
    } catch (const PortError& e) {
        out += taken + ": " + e.what() + "\n";
    }
    return survey;
}

} // namespace lpt
