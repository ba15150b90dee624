#pragma once
// A Value Change Dump read back into lanes, to look at a saved capture again:
// the dumps lptlab and lptsim write, and any other tool's of up to
// lpt::LineCount one-bit signals, laid on lanes as VcdSignals.h says (signals
// named as the port's lines on those lines, others on the lanes left, under
// their own names). Any timescale; x and z read as unknown levels. A lane the
// file has no signal for is unknown throughout.
// A file is anyone's: it is read as a stream, in bounded pieces, straight into
// the lanes (never whole into memory), and what lptlab cannot show is refused:
//  - anything but a regular file (a FIFO, a device such as /dev/zero);
//  - a file of more than MaxFileBytes, or with more than MaxChanges changes of
//    a line in all (the lanes' memory, about 8 bytes a change);
//  - times more than MaxSpanNs after the first time stamp.
// Times are the file's own, from its time 0, so that the bench shows them as the
// file says them; a dump stamped with the date (a first stamp beyond MaxSpanNs,
// near 10^18 ns) counts from its first stamp instead.
// Every piece of the file a message quotes is escaped, so that a file cannot
// put control sequences on the terminal the message is printed to.
#include "PortPins.h"
#include "Text.h"
#include "VcdSignals.h"
#include "capture/Lane.h"

#include <array>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lab {

// What is wrong, as "FILE:LINE: what" (or "FILE: what" when no line is to blame):
// what() in English, Message() to be said in the reader's language (context
// "lab::VcdFile").
class VcdError : public std::runtime_error {
public:
    explicit VcdError(lpt::Text message) : std::runtime_error(message.English()), message_(std::move(message)) {}
    const lpt::Text& Message() const { return message_; }

private:
    lpt::Text message_;
};

constexpr uint64_t MaxFileBytes = 8ull << 30; // 8 GiB
constexpr uint64_t MaxChanges = 256ull << 20; // 268,435,456 (about 2 GiB of lanes)
// 2^53 ns, about 104 days: the times a double holds to the nanosecond, as
// the analyser's columns and figures are worked out in doubles.
constexpr uint64_t MaxSpanNs = 1ull << 53;

// Where the lanes put the file's time `originNs` (its 0, or a dated dump's first
// stamp): never at the lanes' 0, which the bench keeps for "none" (no cursor
// placed, no trigger found), so that no time of a file is taken for it.
constexpr uint64_t FileZeroNs = 1'000'000'000;

struct VcdTrace {
    std::array<Lane, lpt::LineCount> lanes;
    std::array<bool, lpt::LineCount> present{}; // the file has a signal on the lane
    std::vector<VcdSignal> fileSignals;          // in the file's order, the order the lanes are shown in
    LineMask busLines = 0;                       // a vector laid on data lanes for the bus row, and its name
    std::string busName;
    uint64_t firstNs = FileZeroNs, lastNs = FileZeroNs; // the first and last time stamps, on the lanes' times
    uint64_t originNs = 0; // the file's time at FileZeroNs, in ns: 0, or the first stamp of a dated dump
    std::string timescale;                       // as the file gives it
};

// `name` is the file's name for the messages.
VcdTrace ReadVcd(std::istream& in, const std::string& name);
// Refuses, without waiting for a writer, what is not a regular file.
VcdTrace ReadVcdFile(const std::string& path);

} // namespace lab
