#pragma once
// The lanes of a stretch of time as a Value Change Dump: what the analyser's
// window shows, for a waveform viewer.
#include "LaneModel.h"

#include <ostream>

namespace lab {

void WriteVcd(const LaneModel& model, uint64_t fromNs, uint64_t toNs, std::ostream& out);

} // namespace lab
