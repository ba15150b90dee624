#pragma once
// Several lanes read together as one word: bit k is the line at lane index k
// (D0 is bit 0). The bus decoder, the stepper decoder and the pattern trigger
// all read the lanes this way.
#include "LaneModel.h"

#include <cstdint>
#include <optional>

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

} // namespace lab
