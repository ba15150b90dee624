#pragma once
// Writes the port's journal as a Value Change Dump (IEEE 1364): one 1-bit wire
// per signal line carrying the level on the pin, time in nanoseconds from the
// dump's start. A line whose level is not known (before its register's first
// write, or after entries were lost) is dumped as x.
#include "PortPins.h"
#include "SimPort.h"

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>

namespace lpt {

class VcdWriter {
public:
    using Known = std::array<std::optional<uint8_t>, 3>; // by Register; empty = unknown
    using Levels = std::array<char, LineCount>;          // '0', '1' or 'x' by Line
    static Levels LevelsOf(const Known& regs);

    // Writes the header and the levels at `startNs` (time zero of the dump).
    VcdWriter(std::ostream& out, uint64_t startNs, const Levels& initial);
    // One journal entry at or after the start; only lines that change are written.
    void Entry(const JournalEntry& e);
    // One line takes `level` at `timeNs` (not before the last time written).
    void Set(uint64_t timeNs, Line line, char level);
    // Entries were lost before `timeNs`: every line is unknown until its register is written.
    void Gap(uint64_t timeNs);
    // Closes the dump with a last time stamp so viewers show the trailing level.
    void Finish(uint64_t endNs);

private:
    void stamp(uint64_t timeNs);

    std::ostream& out_;
    uint64_t startNs_;
    uint64_t lastStamp_ = 0; // the dump opens at time 0
    Levels level_{};
};

} // namespace lpt
