#pragma once
// What the guest tests' helpers share: the port LPT_PORT names put in use as
// the programs do, and the pulse generator's timing on a real backend: a 5 ms
// periodic timer writing D0 in turn for a second through the programs' calls,
// then 0 written, while a sampler beside the backend notes every change of the
// line.
#include <functional>
#include <string>

// The port `lptPort` names, in use for PortWrite and PortRead; false, with
// "; the reason" added to `why`, when it cannot be used.
bool UseNamedPort(const char* lptPort, std::string& why);

struct PulseResult {
    std::string faults;  // "; reason" for each, empty when the edges came one per 5 ms and none after the stop
    std::string summary; // "N edges in T ms"
};

// The port must be in use (lpt::UsePort). `readD0` is the line as the sampler
// sees it, 0 or 1, or -1 when it cannot be read; it is called every
// `sampleUs` on a thread of its own. A read that costs the guest much wants a
// longer period, so the sampler does not starve the timer it watches.
PulseResult RunPulse(const std::function<int()>& readD0, int sampleUs = 100);
