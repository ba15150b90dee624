/*
 * Builds the listing as one growing string while it settles which chip would be taken. SurveyGpio
 * first resolves the requested chip to a node, then opens each listed chip in turn, fits the map
 * to it and remembers the first acceptable one along with the reasons the others gave. With no
 * chip taken it ends on a line of explanation; otherwise it opens the taken chip again and prints
 * one row per signal. A PortError from a chip becomes a line of the text, so one unreadable chip
 * does not end the survey.
 */
#include "GpioSurvey.h"

#include "GpioChip.h"
#include "GpioPort.h"

#include <algorithm>
#include <optional>
#include <cstdio>
#include <vector>

namespace lpt {

namespace {
// The board as its device tree names it: "raspberrypi,4-model-b (brcm,bcm2711)".
std::string boardOf(GpioSys& sys)
{
    std::vector<std::string> names;
    const std::string compatible = sys.DeviceTreeCompatible();
    // The list is NUL-separated. For a last string without its NUL, find gives npos, which min
    // cuts to the size, so from ends one past the end and the loop stops. Empty strings are
    // skipped.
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

// `text` padded with spaces to `width` characters (UTF-8: a heading may be in Cyrillic).
std::string padded(const std::string& text, size_t width, bool right = false)
{
    // Every byte of the form 10xxxxxx continues a UTF-8 character and is not counted: a Cyrillic
    // word of 6 letters takes 12 bytes but counts 6, so a width of 10 adds 4 spaces. Text wider
    // than the column is left whole, and the comparison keeps the unsigned subtraction from
    // wrapping.
    size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    const std::string pad(chars < width ? width - chars : 0, ' ');
    return right ? pad + text : text + pad;
}

std::string row(const std::string& signal, const std::string& line, const std::string& offset, const std::string& pin,
                const std::string& consumer)
{
    // The consumer comes last and unpadded because its length does not matter there; offset and
    // pin are set right so their digits line up.
    return "  " + padded(signal, 10) + " " + padded(line, 16) + " " + padded(offset, 6, true) + " " + padded(pin, 4, true) +
           "  " + consumer + "\n";
}

std::string say(const Text& text) { return ForReader(text) + "\n"; }

Text takesNoChip(const std::string& lptPort, const Text& why)
{
    return Text(QT_TRANSLATE_NOOP("lpt", "LPT_PORT=%1 takes no chip: %2"), {lptPort, why});
}
} // namespace

GpioSurvey SurveyGpio(const std::string& lptPort, const std::string& chip, const GpioMap& map, GpioSys& sys)
{
    GpioSurvey survey;
    std::string& out = survey.text;
    const std::string board = boardOf(sys);
    if (!board.empty()) out += say(Text(QT_TRANSLATE_NOOP("lpt", "board: %1"), {board}));

    std::string wanted; // the node `chip` names; empty: the first that fits
    if (!chip.empty()) {
        try {
            // On failure wanted stays empty while chip does not. That pair means "asked for, but
            // not found": the loop below then takes nothing, and the refusals after it add no
            // second reason.
            wanted = FindGpioChip(chip, sys);
        } catch (const PortError& e) {
            out += say(Text(QT_TRANSLATE_NOOP("lpt", "LPT_PORT=%1 names no chip here: %2"), {lptPort, e.Message()}));
        }
    }
    const std::vector<std::string> chips = sys.Chips();
    if (chips.empty()) out += say(Text(QT_TRANSLATE_NOOP("lpt", "there is no GPIO chip (/dev/gpiochipN) here")));
    std::string taken;
    std::optional<Text> header, unopened; // unopened: why the first chip that could not be looked at could not
    for (const std::string& path : chips) {
        try {
            GpioChip c(sys, path);
            const GpioFit fit = FitMap(c, map);
            const Text fits = fit.Fits() ? Text(QT_TRANSLATE_NOOP("lpt", "%1 fits%2"), {map.Named(), fit.How()}) : fit.misfit;
            out += say(Text(QT_TRANSLATE_N_NOOP("lpt", "%1, %n lines: %2"), {c.Description(), fits}, int(c.Lines())));
            if (fit.Fits()) {
                // The first match is kept, but the loop runs on so that the remaining chips are
                // listed too. A named chip is taken only at its own node, even when an earlier one
                // fits.
                if (taken.empty() && (wanted.empty() ? chip.empty() : wanted == path)) taken = path;
            } else if (fit.boardLacksLines && !header) {
                header = fit.refusal;
            }
        } catch (const PortError& e) {
            out += say(Text(QT_TRANSLATE_NOOP("lpt", "%1: %2"), {path, e.Message()}));
            if (!unopened) unopened = e.Message();
        }
    }

    // A node named by its path that is not among /dev/gpiochipN: what opening it says.
    if (taken.empty() && !wanted.empty() && std::find(chips.begin(), chips.end(), wanted) == chips.end()) {
        try {
            GpioChip c(sys, wanted);
            if (FitMap(c, map).Fits()) taken = wanted;
        } catch (const PortError& e) {
            // Returns here because the reason has now been given; going on would add that the map
            // does not fit, which was not found out.
            out += say(takesNoChip(lptPort, e.Message()));
            return survey;
        }
    }
    if (taken.empty()) {
        // The order ranks the reasons. With no chip named, one that could not be opened comes
        // first, since it might have fitted; then a board header without the lines, then the
        // Raspberry Pi 5 hint, then the general refusal. That last one needs a non-empty list, as
        // an empty one was reported above.
        if (!chip.empty() && !wanted.empty())
            out += say(takesNoChip(lptPort, Text(QT_TRANSLATE_NOOP("lpt", "%1 does not fit %2"), {map.Named(), wanted})));
        else if (chip.empty() && unopened)
            out += say(takesNoChip(
                lptPort, Text(QT_TRANSLATE_NOOP("lpt", "none of those it could open fits %1, and %2"), {map.Named(), *unopened})));
        else if (chip.empty() && header)
            out += say(takesNoChip(lptPort, *header));
        else if (chip.empty() && IsRaspberryPi5(sys) && !HasChipLabelled(sys, "pinctrl-rp1"))
            out += say(takesNoChip(lptPort, Pi5Hint));
        else if (chip.empty() && !chips.empty())
            out += say(takesNoChip(lptPort, Text(QT_TRANSLATE_NOOP("lpt", "no chip has every line of %1"), {map.Named()})));
        return survey;
    }
    try {
        // The chip objects of the search are gone by now, so the taken one is opened and fitted
        // anew, and the offsets below come from this fit.
        GpioChip c(sys, taken);
        const GpioFit fit = FitMap(c, map);
        out += "\n";
        if (fit.how == GpioFit::AsTheFileGives)
            out += say(Text(QT_TRANSLATE_NOOP("lpt", "LPT_PORT=%1 takes %2:"), {lptPort, c.Description()}));
        else
            out += say(Text(QT_TRANSLATE_NOOP("lpt", "LPT_PORT=%1 takes %2: %3"),
                            {lptPort, c.Description(), fit.how == GpioFit::ByOffset
                                                           ? Text(QT_TRANSLATE_NOOP("lpt", "lines taken by BCM number"))
                                                           : Text(QT_TRANSLATE_NOOP("lpt", "lines found by name"))}));
        out += row(ForReader(Text(QT_TRANSLATE_NOOP("lpt", "signal"))), ForReader(Text(QT_TRANSLATE_NOOP("lpt", "line"))),
                   ForReader(Text(QT_TRANSLATE_NOOP("lpt", "offset"))), ForReader(Text(QT_TRANSLATE_NOOP("lpt", "pin"))),
                   ForReader(Text(QT_TRANSLATE_NOOP("lpt", "in use by"))));
        // The index k means the same signal in fit.offsets, in map.lines and in LineAt.
        for (int k = 0; k < LineCount; ++k) {
            const gpio_v2_line_info info = c.LineInfo(fit.offsets[k]);
            const std::string name = GpioText(info.name, sizeof info.name);
            const std::string consumer = GpioText(info.consumer, sizeof info.consumer);
            const int pin = map.lines[k].headerPin;
            // The used flag decides, not the consumer text: a line can be held by something that
            // gives no name, and that must not look like a free line.
            out += row(Info(LineAt(k)).name, name.empty() ? "-" : name, std::to_string(fit.offsets[k]),
                       pin ? std::to_string(pin) : "-",
                       !(info.flags & GPIO_V2_LINE_FLAG_USED) ? "-"
                       : consumer.empty() ? ForReader(Text(QT_TRANSLATE_NOOP("lpt", "a program or driver that gives no name")))
                                          : "'" + consumer + "'");
        }
        // Set only after every row is written: if reading a line fails halfway, the text keeps the
        // rows so far and the error, and taken stays false.
        survey.taken = true;
    } catch (const PortError& e) {
        out += say(Text(QT_TRANSLATE_NOOP("lpt", "%1: %2"), {taken, e.Message()}));
    }
    return survey;
}

} // namespace lpt
