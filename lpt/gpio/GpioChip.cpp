#include "GpioChip.h"

#include "GroupName.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lpt {

namespace {
// What a refusal asks the user to do when the map does not fit the chip.
const std::string MapHint = "give this board's lines in a map file: LPT_PORT=gpio:CHIP:MAPFILE";

std::string groupHint(GpioSys& sys, const std::string& path)
{
    return JoinGroupHint(sys, path, "only root may open it; give the chip to a group (often 'gpio') and join that group");
}

std::string chipList(GpioSys& sys)
{
    std::string list;
    for (const std::string& chip : sys.Chips()) list += (list.empty() ? "" : ", ") + chip;
    return list.empty() ? "there is no GPIO chip here" : "the chips here: " + list;
}

std::string openFailure(GpioSys& sys, const std::string& path, int err)
{
    const std::string call = "open(" + path + "): " + std::strerror(err);
    switch (err) {
    case ENOENT: return call + " — no such GPIO chip (" + chipList(sys) + ")";
    case EACCES:
    case EPERM: return call + " — " + groupHint(sys, path);
    default: return call;
    }
}

// "GPIO4" or "GPIO4 or GPIO_GCLK"
std::string namesOf(const GpioLineRef& ref) { return ref.name + (ref.otherName.empty() ? "" : " or " + ref.otherName); }

std::string signalName(int k) { return Info(LineAt(k)).name; }
} // namespace

std::string GpioText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

std::string GpioIoctlFailure(const std::string& path, const char* request, int err)
{
    const std::string call = "ioctl(" + path + ", " + request + "): " + std::strerror(err);
    if (err == ENOTTY || err == EINVAL)
        return call + " — this kernel lacks the GPIO character device's v2 interface (Linux 5.10 and later have "
                      "it); update the kernel";
    return call;
}

GpioChip::GpioChip(GpioSys& sys, const std::string& path) : sys_(sys), path_(path), fd_(sys.Open(path))
{
    if (fd_ < 0) {
        const int err = errno;
        throw PortError(openFailure(sys, path, err), err);
    }
    if (sys_.Ioctl(fd_, GPIO_GET_CHIPINFO_IOCTL, &info_) != 0) {
        const int err = errno;
        const bool notChip = err == ENOTTY || err == EINVAL;
        sys_.Close(fd_);
        throw PortError("ioctl(" + path + ", GPIO_GET_CHIPINFO_IOCTL): " + std::strerror(err) +
                            (notChip ? " — not a GPIO chip; GPIO chips are /dev/gpiochipN" : ""),
                        err);
    }
}

GpioChip::~GpioChip()
{
    if (sys_.Close(fd_) != 0) std::fprintf(stderr, "LPT port: close(%s): %s\n", path_.c_str(), std::strerror(errno));
}

std::string GpioChip::Label() const { return GpioText(info_.label, sizeof info_.label); }

std::string GpioChip::Describe() const
{
    const std::string label = Label();
    return path_ + (label.empty() ? "" : " [" + label + "]");
}

gpio_v2_line_info GpioChip::LineInfo(unsigned offset)
{
    gpio_v2_line_info info{};
    info.offset = offset;
    if (sys_.Ioctl(fd_, GPIO_V2_GET_LINEINFO_IOCTL, &info) != 0) {
        const int err = errno;
        throw PortError(GpioIoctlFailure(path_, "GPIO_V2_GET_LINEINFO_IOCTL", err), err);
    }
    return info;
}

std::string GpioFit::HowText() const
{
    switch (how) {
    case ByOffset: return ", lines taken by BCM number";
    case ByName: return ", lines found by name";
    case AsTheFileGives: return "";
    }
    return "";
}

GpioFit FitMap(GpioChip& chip, const GpioMap& map)
{
    GpioFit fit;
    const std::string label = chip.Label();
    const bool byOffset = std::find(map.byOffsetOn.begin(), map.byOffsetOn.end(), label) != map.byOffsetOn.end();
    fit.how = byOffset ? GpioFit::ByOffset : map.byOffsetOn.empty() ? GpioFit::AsTheFileGives : GpioFit::ByName;
    // A line is taken by its offset on a chip the map knows, and where a map file gives only an offset.
    const auto takenByOffset = [&](const GpioLineRef& ref) {
        return fit.how == GpioFit::ByOffset || (fit.how == GpioFit::AsTheFileGives && ref.name.empty());
    };
    std::array<int, LineCount> found;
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
            if (ref.name == name && found[k] < 0) found[k] = int(offset);
            if (!ref.otherName.empty() && ref.otherName == name && byOtherName[k] < 0) byOtherName[k] = int(offset);
        }
    }
    for (int k = 0; k < LineCount; ++k)
        if (found[k] < 0) found[k] = byOtherName[k];

    int missing = 0, first = -1;
    for (int k = 0; k < LineCount; ++k)
        if (found[k] < 0 && missing++ == 0) first = k;
    if (missing) {
        const GpioLineRef& ref = map.lines[first];
        std::string what = takenByOffset(ref) ? "no line at offset " + std::to_string(ref.offset) + " (it has " +
                                                    std::to_string(chip.Lines()) + ")"
                                              : "no line named " + namesOf(ref);
        what += " for " + signalName(first) + " in " + map.source;
        if (missing > 1) what += ", nor " + std::to_string(missing - 1) + " more of the map's lines";
        fit.refusal = chip.Describe() + " has " + what + "; " + MapHint;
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
            const std::string name = GpioText(chip.LineInfo(unsigned(found[k])).name, GPIO_MAX_NAME_SIZE);
            if (name.empty() || name == ref.name || name == ref.otherName) continue;
            if (strangers++ == 0) firstStranger = k, firstName = name;
        }
        if (strangers) {
            const GpioLineRef& ref = map.lines[firstStranger];
            fit.boardLacksLines = true;
            fit.refusal = chip.Describe() + ": this board's header carries only " +
                          std::to_string(LineCount - strangers) + " of the 17 lines of " + map.source +
                          " (line " + std::to_string(ref.offset) + ", " + signalName(firstStranger) +
                          "'s, is named " + firstName + ", not " + namesOf(ref) +
                          (strangers > 1 ? ", and " + std::to_string(strangers - 1) + " more are named otherwise" : "") +
                          "), as a 26-pin Raspberry Pi 1 A or B; give the 17 signals lines of its header in a map "
                          "file: LPT_PORT=gpio:CHIP:MAPFILE";
            return fit;
        }
    }
    for (int k = 0; k < LineCount; ++k) {
        fit.offsets[k] = unsigned(found[k]);
        for (int j = 0; j < k; ++j)
            if (fit.offsets[j] == fit.offsets[k])
                throw PortError(map.source + " gives the same line (offset " + std::to_string(fit.offsets[k]) +
                                ") to " + signalName(j) + " and " + signalName(k));
    }
    return fit;
}

bool IsRaspberryPi5(GpioSys& sys)
{
    // The compatible property: NUL-separated, the board first and the SoC last.
    const std::string compatible = sys.DeviceTreeCompatible();
    size_t from = 0;
    while (from < compatible.size()) {
        const size_t end = std::min(compatible.find('\0', from), compatible.size());
        if (compatible.compare(from, end - from, "brcm,bcm2712") == 0) return true;
        from = end + 1;
    }
    return false;
}

const std::string Pi5Hint =
    "this Raspberry Pi 5's header is wired to its RP1 chip, and this kernel has no GPIO driver for RP1 (Debian's "
    "own kernel has none; the vendor's, as Raspberry Pi OS boots it, has and labels the chip pinctrl-rp1): boot "
    "the vendor's kernel, or give the lines of another GPIO board in a map file: LPT_PORT=gpio:CHIP:MAPFILE";

bool HasChipLabelled(GpioSys& sys, const std::string& label)
{
    for (const std::string& path : sys.Chips()) {
        try {
            if (GpioChip(sys, path).Label() == label) return true;
        } catch (const PortError&) {
        }
    }
    return false;
}

std::string ChipSummary(GpioSys& sys)
{
    std::string seen;
    for (const std::string& path : sys.Chips()) {
        try {
            seen += (seen.empty() ? "" : ", ") + GpioChip(sys, path).Describe();
        } catch (const PortError& e) {
            seen += (seen.empty() ? "" : ", ") + path + " (" + e.what() + ")";
        }
    }
    return seen;
}

} // namespace lpt
