#pragma once
// The lanes of a stretch of time as a Value Change Dump: what the analyser's
// window shows, for a waveform viewer.
#include "LaneModel.h"

#include <optional>
#include <ostream>
#include <string>

namespace lab {

// `axisZeroNs`, when given, is the time lptlab's axis calls 0 (the trigger, or the
// window's right edge); a $comment then says where the dump starts on that axis.
void WriteVcd(const LaneModel& model, uint64_t fromNs, uint64_t toNs, std::ostream& out,
              std::optional<uint64_t> axisZeroNs = {}, const char* zeroIs = "");

// Where `timeNs` lies from `zeroNs`, in signed seconds to the nanosecond: "-0.050000000 s".
std::string SignedSeconds(uint64_t timeNs, uint64_t zeroNs);

} // namespace lab
