#pragma once
// One GPIO chip opened for a look at it, and how a map's lines sit on it: what
// the port on a chip and the listing of the chips share.
#include "GpioMap.h"
#include "GpioSys.h"
#include "PortError.h"

#include <array>
#include <linux/gpio.h>
#include <string>
#include <vector>

namespace lpt {

// An open chip, closed when it goes out of scope. Opening raises PortError
// naming the call and what to do (no such chip, the group to join, not a chip).
class GpioChip {
public:
    GpioChip(GpioSys& sys, const std::string& path);
    ~GpioChip();
    GpioChip(const GpioChip&) = delete;
    GpioChip& operator=(const GpioChip&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    unsigned Lines() const { return info_.lines; }
    std::string Label() const;
    // "/dev/gpiochip0 [pinctrl-bcm2711]"
    std::string Describe() const;
    Text Description() const { return Text::Verbatim(Describe()); }
    // The line at `offset`: its name, flags and consumer. PortError when the
    // kernel lacks the v2 interface.
    gpio_v2_line_info LineInfo(unsigned offset);

private:
    GpioSys& sys_;
    std::string path_;
    int fd_;
    gpiochip_info info_{};
};

// A name or consumer field of the kernel's structures, up to its first NUL.
std::string GpioText(const char* field, size_t size);

// ioctl(PATH, REQUEST): strerror, and the update to make when the kernel lacks the v2 interface.
Text GpioIoctlFailure(const std::string& path, const char* request, int err);

// How a map's lines sit on a chip.
struct GpioFit {
    enum How {
        ByOffset,  // the chip's label is one whose offsets the map gives
        ByName,    // found by their names
        AsTheFileGives, // a map file's lines, by name or by offset as each is given
    };
    How how = AsTheFileGives;
    std::array<unsigned, LineCount> offsets{}; // in Line order, when the map fits
    // Empty when the map fits; else why not, and what to do: naming the chip, and
    // as the listing of the chips says it, naming the map.
    Text refusal;
    Text misfit;
    // The refusal is the board's: its header does not carry the map's lines,
    // whatever chip is tried.
    bool boardLacksLines = false;
    bool Fits() const { return refusal.Empty(); }
    // ", lines taken by BCM number" (the offsets), ", lines found by name", or nothing for a map file.
    std::string HowText() const { return How().English(); }
    Text How() const;
};

// Where `map`'s lines are on `chip`. PortError only for a failed call.
GpioFit FitMap(GpioChip& chip, const GpioMap& map);

// The board's device tree says it is a Raspberry Pi 5 (brcm,bcm2712).
bool IsRaspberryPi5(GpioSys& sys);
// What to do on a Raspberry Pi 5 whose kernel has no chip for its header.
extern const Text Pi5Hint;
// Some chip opens and has this label.
bool HasChipLabelled(GpioSys& sys, const std::string& label);
// "/dev/gpiochip0 [label], /dev/gpiochip1 (why it does not open)"; empty when there is none.
Text ChipSummary(GpioSys& sys);

// "a, b, c": a list of names or sentences in the reader's language.
Text ListOf(const std::vector<Text>& items);

} // namespace lpt
