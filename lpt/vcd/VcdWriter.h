#pragma once
// Writes the port's journal as a Value Change Dump (IEEE 1364): one 1-bit wire
// per signal line carrying the level on the pin, time from the dump's start. A
// line whose level is not known (before its register's first write, or after
// entries were lost) is dumped as x.
//
// Viewers turn a dump into samples, one per time unit: a 2 s dump at 1 ns is
// 2·10⁹ samples, more than they can hold. So the unit is chosen from the span
// and from the finest interval between changes, keeping the span within
// MaxSamples units; a unit may also be asked for, and is refused past that bound.
// Times are rounded to the nearest unit, which keeps their order; when a line
// changes more than once within one unit, the dump shows its last level there
// (a pulse shorter than the unit vanishes). The choice is stated in a $comment.
#include "PortPins.h"
#include "Text.h"
#include "sim/SimPort.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lpt {

// The unit asked for is too fine for the span: what() in English, Message() to translate.
class UnitTooFine : public std::range_error {
public:
    explicit UnitTooFine(Text message) : std::range_error(message.English()), message_(std::move(message)) {}
    const Text& Message() const { return message_; }

private:
    Text message_;
};

class VcdWriter {
public:
    using Known = std::array<std::optional<uint8_t>, 3>; // by Register; empty = unknown
    using Levels = std::array<char, LineCount>;          // '0', '1' or 'x' by Line
    static Levels LevelsOf(const Known& regs);

    static constexpr uint64_t MaxSamples = 100'000'000;
    // The finest interval between changes is kept to this many units at least.
    static constexpr uint64_t UnitsInFinest = 1000;
    // The time unit, a power of ten from 1 ns to 1 s, for a dump of `spanNs` whose
    // closest changes are `finestNs` apart (0: fewer than two change times).
    static uint64_t ChooseUnitNs(uint64_t spanNs, uint64_t finestNs);
    // "1ns", "10ns", "100ns", "1us" ... "1s", as a $timescale says it; empty when not one.
    static std::optional<uint64_t> ParseUnit(const std::string& text);
    static std::string UnitText(uint64_t unitNs);

    // A dump of the levels from `startNs` (time zero of the dump), in `unitNs` when
    // given, else in a unit chosen when it is finished.
    VcdWriter(std::ostream& out, uint64_t startNs, const Levels& initial, std::optional<uint64_t> unitNs = {});
    // A line of its own in the header, for what the reader should know about the times.
    void Comment(const std::string& text);
    // What the dump's time 0 is, when the times given are not CLOCK_MONOTONIC's
    // (a saved capture looked at again counts from its own file's start).
    void Reference(const std::string& zeroIs) { reference_ = zeroIs; }
    // One journal entry at or after the start; only lines that change are kept.
    void Entry(const JournalEntry& e);
    // One line takes `level` at `timeNs` (not before the last time given).
    void Set(uint64_t timeNs, Line line, char level);
    // Entries were lost before `timeNs`: every line is unknown until its register is written.
    void Gap(uint64_t timeNs);
    // Writes the whole dump, closing it with a stamp at `endNs` so viewers show the
    // trailing level. Raises UnitTooFine (a std::range_error), writing nothing, when
    // the unit asked for would take more than MaxSamples for the span.
    void Finish(uint64_t endNs);
    uint64_t UnitNs() const { return unitNs_; } // once finished

private:
    struct Change {
        uint64_t timeNs;
        uint8_t line;
        char level;
    };
    void header(uint64_t spanNs, bool chosen);

    std::ostream& out_;
    uint64_t startNs_;
    Levels initial_;
    Levels level_; // as the changes kept so far leave each line
    std::optional<uint64_t> asked_;
    uint64_t unitNs_ = 1;
    std::vector<std::string> comments_;
    std::string reference_; // empty: CLOCK_MONOTONIC at the start
    std::vector<Change> changes_;
};

} // namespace lpt
