#include "SpinAhead.h"

#include <algorithm>

namespace platform {

uint64_t SpinAhead::clamp(uint64_t ns) const { return std::clamp(ns, bounds_.floorNs, bounds_.ceilingNs); }

void SpinAhead::Observe(uint64_t latenessNs)
{
    recent_[seen_ % Window] = latenessNs;
    ++seen_;
    // A wake-up later than the lead made its deadline late, and one within the
    // margin of it nearly did: take the lead up now, not after the percentile has
    // seen enough of them.
    if (latenessNs + bounds_.marginNs > leadNs_) leadNs_ = clamp(latenessNs + bounds_.marginNs);
    // Until the window is full the lead only goes up, by such a raise.
    if (seen_ < Window || seen_ % Every != 0) return;
    std::array<uint64_t, Window> sorted = recent_;
    const auto at = sorted.end() - 1 - Outliers;
    std::nth_element(sorted.begin(), at, sorted.end());
    const uint64_t wanted = clamp(*at + bounds_.marginNs);
    leadNs_ = std::max(wanted, leadNs_ - leadNs_ * MostDropQuarters / 4);
}

} // namespace platform
