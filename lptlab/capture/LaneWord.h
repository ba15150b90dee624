#pragma once
// Several lanes read together as one word: bit k is the line at lane index k
// (D0 is bit 0). The bus decoder, the stepper decoder and the pattern trigger
// all read the lanes this way.
#include "LaneModel.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lab {

using LineMask = uint32_t; // bit k: lpt::LineAt(k)

constexpr LineMask DataBusLines = 0xFF; // D0 to D7
constexpr LineMask CoilLines = 0x0F;    // D0 to D3

// The masked lines' levels at `t` (after every change at `t`), or nothing when
// one of them is not known there.
std::optional<LineMask> WordAt(const LaneModel& model, LineMask lines, uint64_t t);
// The first time after `t` where one of the lines changes (an edge, or its level
// becoming unknown or known again), or nothing.
std::optional<uint64_t> NextChange(const LaneModel& model, LineMask lines, uint64_t t);
// The last such time at or before `t`, or nothing.
std::optional<uint64_t> LastChange(const LaneModel& model, LineMask lines, uint64_t t);

// The masked lines walked forward in time, change by change: at each time the
// same answers as WordAt and NextChange, with a place kept in each lane instead
// of a search per change, so a walk through a whole file is linear in its changes.
class LaneWalk {
public:
    // Stands at `t`.
    LaneWalk(const LaneModel& model, LineMask lines, uint64_t t);
    std::optional<LineMask> Word() const;
    // Moves to the next change after the time it stands at; false when there is none.
    bool Next();
    uint64_t Time() const { return t_; }

private:
    struct Place {
        const Lane* lane;
        int bit;
        size_t edges = 0;     // edges at or before the time
        size_t stretchTo = 0; // stretches that end at or before it
        size_t stretchFrom = 0; // stretches that start at or before it
    };
    void moveTo(uint64_t t);

    std::vector<Place> places_;
    uint64_t t_ = 0;
};

} // namespace lab
