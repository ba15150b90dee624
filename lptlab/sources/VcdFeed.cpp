/*
 * Plays a parsed dump into the models in one go and afterwards answers from fixed values. Begin
 * gives the lanes away, so it can fill a model only once; it then takes the register values from
 * that model and runs the motor over it. The line masks come from the signal list, which stays in
 * trace_.
 */
#include "VcdFeed.h"

#include "capture/LaneWord.h"

#include <algorithm>

namespace lab {

VcdFeed::VcdFeed(VcdTrace trace, std::string path) : trace_(std::move(trace)), path_(std::move(path)) {}

void VcdFeed::Begin(LaneModel& lanes, MotorModel& motor)
{
    // The lanes move into the model: the file's changes are held once.
    lanes.Load(std::move(trace_.lanes), trace_.firstNs, trace_.lastNs);
    trace_.lanes = {};
    regs_ = lanes.Registers();
    // The motor turns through the file's coil changes, as it turned when it was captured.
    motor.Reset();
    if (!MotorKnown()) return;
    LaneWalk coils(lanes, CoilLines, trace_.firstNs);
    do {
        if (coils.Time() > trace_.lastNs) break;
        // A stop without a word feeds nothing, so the motor keeps its last input.
        if (const std::optional<LineMask> word = coils.Word()) motor.Feed(coils.Time(), uint8_t(*word));
    } while (coils.Next());
}

bool VcdFeed::PortDump() const
{
    return std::all_of(trace_.fileSignals.begin(), trace_.fileSignals.end(), [](const VcdSignal& s) { return s.portLine; });
}

LineMask VcdFeed::PortLines() const
{
    LineMask lines = 0;
    for (const VcdSignal& s : trace_.fileSignals)
        if (s.portLine) lines |= 1u << s.lane;
    return lines;
}

std::string VcdFeed::MissingLines() const
{
    std::string names;
    for (int k = 0; k < lpt::LineCount; ++k)
        if (!(PortLines() >> k & 1)) names += std::string(names.empty() ? "" : ", ") + lpt::Info(lpt::LineAt(k)).name;
    return names;
}

LineMask VcdFeed::KnownAtEnd(const LaneModel& lanes) const
{
    LineMask known = 0;
    // Asked at the last time stamp, so a line the file names but leaves at x is not included.
    for (int k = 0; k < lpt::LineCount; ++k)
        if ((PortLines() >> k & 1) && !lanes.LaneOf(lpt::LineAt(k)).UnknownAt(trace_.lastNs)) known |= 1u << k;
    return known;
}

std::unique_ptr<VcdFeed> OpenVcdFeed(const std::string& path)
{
    return std::make_unique<VcdFeed>(ReadVcdFile(path), path);
}

} // namespace lab
