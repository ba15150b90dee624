/*
 * Opens a GPIO chip, finds a map's signal lines on it, and words each failure for the user. A
 * GpioChip holds its descriptor from a successful constructor to its destructor. FitMap asks the
 * chip for its label and line names, then returns an offset for every signal or the texts that say
 * why the map does not fit. HasChipLabelled and ChipSummary open one chip at a time, just long
 * enough to question it, and carry on past one that fails.
 */
#include "GpioChip.h"

#include "GroupName.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lpt {

namespace {
// Takes the error as a number because listing the chips or looking up a group can change errno. A
// missing path is answered with the chips that do exist, a permission error with a hint about
// groups, and other errors with the system's own message.
Text openFailure(GpioSys& sys, const std::string& path, int err)
{
    const Text call = SystemError("open(" + path + ")", err);
    switch (err) {
    case ENOENT: {
        std::vector<Text> chips;
        for (const std::string& chip : sys.Chips()) chips.push_back(Text::Verbatim(chip));
        if (chips.empty()) return Text(QT_TRANSLATE_NOOP("lpt", "%1 — no such GPIO chip (there is no GPIO chip here)"), {call});
        return Text(QT_TRANSLATE_NOOP("lpt", "%1 — no such GPIO chip (the chips here: %2)"), {call, ListOf(chips)});
    }
    case EACCES:
    case EPERM:
        return JoinGroupHint(sys, path, call,
                             QT_TRANSLATE_NOOP("lpt", "%1 — only root may open it; give the chip to a group (often "
                                                      "'gpio') and join that group"));
    default: return call;
    }
}

// "GPIO4" or "GPIO4 or GPIO_GCLK"
Text namesOf(const GpioLineRef& ref)
{
    if (ref.otherName.empty()) return Text::Verbatim(ref.name);
    return Text(QT_TRANSLATE_NOOP("lpt", "%1 or %2"), {ref.name, ref.otherName});
}

std::string signalName(int k) { return Info(LineAt(k)).name; }
} // namespace

// The length is bounded by the field, so a name that fills it without a closing NUL is not read
// past its end.
std::string GpioText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

Text GpioIoctlFailure(const std::string& path, const char* request, int err)
{
    const Text call = SystemError("ioctl(" + path + ", " + request + ")", err);
    // Both codes are read as a kernel that does not know the request. The caller has to rule out
    // other causes, such as a line offset the chip does not have.
    if (err == ENOTTY || err == EINVAL)
        return Text(QT_TRANSLATE_NOOP("lpt", "%1 — this kernel lacks the GPIO character device's v2 interface (Linux 5.10 "
                                             "and later have it); update the kernel"),
                    {call});
    return call;
}

Text ListOf(const std::vector<Text>& items)
{
    if (items.empty()) return {};
    Text list = items[0];
    // Each step nests the list so far as %1, so a, b, c becomes ((a, b), c) and the separator can
    // be translated too.
    for (size_t k = 1; k < items.size(); ++k) list = Text(QT_TRANSLATE_NOOP("lpt", "%1, %2"), {list, items[k]});
    return list;
}

GpioChip::GpioChip(GpioSys& sys, const std::string& path) : sys_(sys), path_(path), fd_(sys.Open(path))
{
    if (fd_ < 0) {
        // Saved before the message is built, since the calls that build it may overwrite errno.
        const int err = errno;
        throw PortError(openFailure(sys, path, err), err);
    }
    if (sys_.Ioctl(fd_, GPIO_GET_CHIPINFO_IOCTL, &info_) != 0) {
        const int err = errno;
        // This request is older than the v2 interface, so here the same two codes mean that the
        // file is no GPIO chip, not that the kernel is too old.
        const bool notChip = err == ENOTTY || err == EINVAL;
        // The destructor does not run when a constructor throws, so the descriptor must be closed
        // here or it would leak.
        sys_.Close(fd_);
        const Text call = SystemError("ioctl(" + path + ", GPIO_GET_CHIPINFO_IOCTL)", err);
        throw PortError(notChip ? Text(QT_TRANSLATE_NOOP("lpt", "%1 — not a GPIO chip; GPIO chips are /dev/gpiochipN"), {call})
                                : call,
                        err);
    }
}

GpioChip::~GpioChip()
{
    // A destructor must not throw, so a failed close is said on standard error instead.
    if (sys_.Close(fd_) != 0) Notice(SystemError("close(" + path_ + ")", errno));
}

std::string GpioChip::Label() const { return GpioText(info_.label, sizeof info_.label); }

std::string GpioChip::Describe() const
{
    const std::string label = Label();
    return path_ + (label.empty() ? "" : " [" + label + "]");
}

gpio_v2_line_info GpioChip::LineInfo(unsigned offset)
{
    // Cleared first because the kernel refuses a request whose padding is not zero. The offset
    // must be below Lines(): the kernel answers a larger one with EINVAL, which would be reported
    // as a missing v2 interface.
    gpio_v2_line_info info{};
    info.offset = offset;
    if (sys_.Ioctl(fd_, GPIO_V2_GET_LINEINFO_IOCTL, &info) != 0) {
        const int err = errno;
        throw PortError(GpioIoctlFailure(path_, "GPIO_V2_GET_LINEINFO_IOCTL", err), err);
    }
    return info;
}

Text GpioFit::How() const
{
    switch (how) {
    case ByOffset: return Text(QT_TRANSLATE_NOOP("lpt", ", lines taken by BCM number"));
    case ByName: return Text(QT_TRANSLATE_NOOP("lpt", ", lines found by name"));
    case AsTheFileGives: return {};
    }
    return {};
}

// When the map does not fit, returns early with `refusal` and `misfit` set and the offsets not
// filled in. The two texts give the same reason, but one opens with the chip and the other with
// the map. A failed line query, or two signals on one line, raises PortError instead.
GpioFit FitMap(GpioChip& chip, const GpioMap& map)
{
    GpioFit fit;
    const std::string label = chip.Label();
    const bool byOffset = std::find(map.byOffsetOn.begin(), map.byOffsetOn.end(), label) != map.byOffsetOn.end();
    // A chip whose label the map lists is taken by offset. A map with no such list follows its own
    // entries, and any other chip is searched by name.
    fit.how = byOffset ? GpioFit::ByOffset : map.byOffsetOn.empty() ? GpioFit::AsTheFileGives : GpioFit::ByName;
    // A line is taken by its offset on a chip the map knows, and where a map file gives only an offset.
    const auto takenByOffset = [&](const GpioLineRef& ref) {
        return fit.how == GpioFit::ByOffset || (fit.how == GpioFit::AsTheFileGives && ref.name.empty());
    };
    std::array<int, LineCount> found;
    // -1 marks a signal with no line yet. An offset outside the chip's range also stays -1 and is
    // counted as missing below.
    found.fill(-1);
    bool byName = false;
    for (int k = 0; k < LineCount; ++k) {
        const GpioLineRef& ref = map.lines[k];
        if (!takenByOffset(ref)) byName = true;
        else if (ref.offset >= 0 && unsigned(ref.offset) < chip.Lines()) found[k] = ref.offset;
    }
    // One v2 call even when every line is taken by offset: a kernel without the
    // v2 interface is told apart here, before the lines are asked for.
    std::array<int, LineCount> byOtherName;
    byOtherName.fill(-1);
    for (unsigned offset = 0; offset < (byName ? chip.Lines() : std::min(chip.Lines(), 1u)); ++offset) {
        const std::string name = GpioText(chip.LineInfo(offset).name, GPIO_MAX_NAME_SIZE);
        if (name.empty()) continue;
        for (int k = 0; k < LineCount; ++k) {
            const GpioLineRef& ref = map.lines[k];
            if (takenByOffset(ref)) continue;
            // The lowest offset with a matching name wins. A match on the other name is kept
            // apart, so the main name is preferred wherever it lies: with GPIO_GCLK at offset 2
            // and GPIO4 at offset 9, a signal called "GPIO4 or GPIO_GCLK" gets 9.
            if (ref.name == name && found[k] < 0) found[k] = int(offset);
            if (!ref.otherName.empty() && ref.otherName == name && byOtherName[k] < 0) byOtherName[k] = int(offset);
        }
    }
    for (int k = 0; k < LineCount; ++k)
        if (found[k] < 0) found[k] = byOtherName[k];

    int missing = 0, first = -1;
    // Only the first missing signal is described in full; the rest are just counted. With three
    // missing, the text names one and adds "nor 2 more".
    for (int k = 0; k < LineCount; ++k)
        if (found[k] < 0 && missing++ == 0) first = k;
    if (missing) {
        const GpioLineRef& ref = map.lines[first];
        const Text what = takenByOffset(ref)
                              ? Text(QT_TRANSLATE_NOOP("lpt", "no line at offset %1 (it has %2) for %3 in %4"),
                                     {std::to_string(ref.offset), std::to_string(chip.Lines()), signalName(first), map.Named()})
                              : Text(QT_TRANSLATE_NOOP("lpt", "no line named %1 for %2 in %3"),
                                     {namesOf(ref), signalName(first), map.Named()});
        const Text more = missing > 1 ? Text(QT_TRANSLATE_N_NOOP("lpt", ", nor %n more of the map's lines"), {}, missing - 1) : Text();
        fit.refusal = Text(QT_TRANSLATE_NOOP("lpt", "%1 has %2%3; give this board's lines in a map file: "
                                                    "LPT_PORT=gpio:CHIP:MAPFILE"),
                           {chip.Describe(), what, more});
        fit.misfit = Text(QT_TRANSLATE_NOOP("lpt", "%1 does not fit: %2%3; give this board's lines in a map file: "
                                                   "LPT_PORT=gpio:CHIP:MAPFILE"),
                          {map.Named(), what, more});
        return fit;
    }

    // The Pi's controller has the same lines on every board, but not every
    // board brings them to its header: its device tree names a line the header
    // does not carry for what it is wired to (CAM_GPIO1, NC...), where a
    // header's line is named GPIOn. A chip that names no lines is taken as it is.
    if (fit.how == GpioFit::ByOffset) {
        int strangers = 0, firstStranger = -1;
        std::string firstName;
        for (int k = 0; k < LineCount; ++k) {
            const GpioLineRef& ref = map.lines[k];
            // Every entry of `found` is a valid offset by now, because a missing one has already
            // returned above.
            const std::string name = GpioText(chip.LineInfo(unsigned(found[k])).name, GPIO_MAX_NAME_SIZE);
            if (name.empty() || name == ref.name || name == ref.otherName) continue;
            // The comma joins both assignments under the one condition, so the offset's signal and
            // the name stay those of the first stranger.
            if (strangers++ == 0) firstStranger = k, firstName = name;
        }
        if (strangers) {
            const GpioLineRef& ref = map.lines[firstStranger];
            fit.boardLacksLines = true;
            const Text others =
                strangers > 1 ? Text(QT_TRANSLATE_N_NOOP("lpt", ", and %n more are named otherwise"), {}, strangers - 1) : Text();
            // These fill %2 to %8 of both sentences, which differ only in %1, so their order must
            // match the placeholders in each. With 2 strangers among 17 lines, %2 is 15 and %8
            // speaks of 1 more.
            const std::initializer_list<TextArg> args = {std::to_string(LineCount - strangers), map.Named(),
                                                         std::to_string(ref.offset), signalName(firstStranger),
                                                         firstName, namesOf(ref), others};
            std::vector<TextArg> refusal{chip.Describe()}, misfit{map.Named()};
            refusal.insert(refusal.end(), args);
            misfit.insert(misfit.end(), args);
            fit.refusal = Text::WithArgs(
                QT_TRANSLATE_NOOP("lpt", "%1: this board's header carries only %2 of the 17 lines of %3 (line %4, %5's, is "
                                         "named %6, not %7%8), as a 26-pin Raspberry Pi 1 A or B; give the 17 signals "
                                         "lines of its header in a map file: LPT_PORT=gpio:CHIP:MAPFILE"),
                refusal);
            fit.misfit = Text::WithArgs(
                QT_TRANSLATE_NOOP("lpt", "%1 does not fit: this board's header carries only %2 of the 17 lines of %3 (line "
                                         "%4, %5's, is named %6, not %7%8), as a 26-pin Raspberry Pi 1 A or B; give the 17 "
                                         "signals lines of its header in a map file: LPT_PORT=gpio:CHIP:MAPFILE"),
                misfit);
            return fit;
        }
    }
    for (int k = 0; k < LineCount; ++k) {
        fit.offsets[k] = unsigned(found[k]);
        // Each offset is compared with those already stored. Two names can lead to one line, so
        // this check is needed for lines found by name as well as by number.
        for (int j = 0; j < k; ++j)
            if (fit.offsets[j] == fit.offsets[k])
                throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "%1 gives the same line (offset %2) to %3 and %4"),
                                     {map.Named(), std::to_string(fit.offsets[k]), signalName(j), signalName(k)}));
    }
    return fit;
}

bool IsRaspberryPi5(GpioSys& sys)
{
    // The compatible property: NUL-separated, the board first and the SoC last.
    const std::string compatible = sys.DeviceTreeCompatible();
    size_t from = 0;
    while (from < compatible.size()) {
        // The last entry may lack its NUL: find then gives npos, which min turns into the end of
        // the string. In "raspberrypi,5-model-b", NUL, "brcm,bcm2712", the first entry ends at 21
        // and the next starts at 22. Whole entries are compared, so a longer name that merely
        // begins the same way does not match.
        const size_t end = std::min(compatible.find('\0', from), compatible.size());
        if (compatible.compare(from, end - from, "brcm,bcm2712") == 0) return true;
        from = end + 1;
    }
    return false;
}

// Holds the English source and is translated when rendered, so a translator set after start-up
// still applies.
const Text Pi5Hint(QT_TRANSLATE_NOOP("lpt", "this Raspberry Pi 5's header is wired to its RP1 chip, and this kernel has no "
                                            "GPIO driver for RP1 (Debian's own kernel has none; the vendor's, as Raspberry "
                                            "Pi OS boots it, has and labels the chip pinctrl-rp1): boot the vendor's "
                                            "kernel, or give the lines of another GPIO board in a map file: "
                                            "LPT_PORT=gpio:CHIP:MAPFILE"));

bool HasChipLabelled(GpioSys& sys, const std::string& label)
{
    for (const std::string& path : sys.Chips()) {
        try {
            // The temporary chip is closed again at the end of this statement. One that cannot be
            // opened or queried is passed over, so a false result can also mean that the labelled
            // chip was unreadable.
            if (GpioChip(sys, path).Label() == label) return true;
        } catch (const PortError&) {
        }
    }
    return false;
}

Text ChipSummary(GpioSys& sys)
{
    std::vector<Text> seen;
    for (const std::string& path : sys.Chips()) {
        try {
            seen.push_back(GpioChip(sys, path).Description());
        } catch (const PortError& e) {
            // A chip that fails stays in the list with its reason, so the summary has one item for
            // each path.
            seen.push_back(Text(QT_TRANSLATE_NOOP("lpt", "%1 (%2)"), {path, e.Message()}));
        }
    }
    return ListOf(seen);
}

} // namespace lpt
