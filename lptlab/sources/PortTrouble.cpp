#include "PortTrouble.h"

#include <cstdio>

namespace lab {

namespace {
std::string seconds(uint64_t ns)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", double(ns) / 1e9);
    return text;
}
} // namespace

bool PortTrouble::Failed(const std::string& message, uint64_t nowNs)
{
    lastFailureNs_ = nowNs;
    message_ = message;
    if (down_) return false;
    down_ = true;
    sinceNs_ = nowNs;
    return true;
}

bool PortTrouble::Answered(uint64_t nowNs)
{
    if (!down_) return false;
    down_ = false;
    lastedNs_ = nowNs > sinceNs_ ? nowNs - sinceNs_ : 0;
    return true;
}

std::string PortTrouble::Outage() const
{
    return "The port does not answer: " + message_ + " The trace is kept as it was; retrying every second.";
}

std::string PortTrouble::Recovered() const
{
    return "The port answers again, after " + seconds(lastedNs_) + " without it.";
}

} // namespace lab
