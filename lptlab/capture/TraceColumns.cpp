#include "TraceColumns.h"

#include "Decimate.h"

#include <algorithm>
#include <cmath>

namespace lab {

namespace {
// A count of columns from time 0 as an int64: NaN-free and held to ±2^62, so a
// far time (UINT64_MAX for "no change", at a fraction of a nanosecond a
// column) never converts out of range, and adding a screen's columns to it
// never overflows. No time the analyser shows is that many columns away.
int64_t wholeColumns(double columns)
{
    constexpr double Limit = double(int64_t(1) << 62);
    return int64_t(std::clamp(columns, -Limit, Limit));
}
} // namespace

void TraceColumns::decimate(const LaneModel& model, int64_t fromColumn, int count, std::vector<uint8_t>* into, int at)
{
    if (count <= 0) return;
    ColumnSpan span;
    span.nsPerColumn = nsPerColumn_;
    span.columns = count;
    span.knownFrom = known_.fromNs;
    span.knownTo = known_.toNs;
    span.firstColumn = fromColumn;
    for (int k = 0; k < lpt::LineCount; ++k) {
        Decimate(model.LaneOf(lpt::LineAt(k)), span, scratch_);
        std::copy(scratch_.begin(), scratch_.end(), into[k].begin() + at);
    }
    decimated_ += uint64_t(count) * lpt::LineCount;
}

uint32_t TraceColumns::Update(const LaneModel& model, uint64_t leftNs, double nsPerColumn, int columns, TimeSpan known)
{
    // Rounded up, so the last column reaches the window's right edge and the newest entry shows.
    const int64_t first = wholeColumns(std::ceil(double(leftNs) / nsPerColumn));
    const bool sameData = model.Entries() == entries_ && model.LostTotal() == lost_ && model.FirstNs() == firstNs_;
    const bool sameKnown = known.fromNs == known_.fromNs && known.toNs == known_.toNs;
    if (valid_ && nsPerColumn == nsPerColumn_ && columns == columns_ && first == first_ && sameData && sameKnown)
        return 0;

    // What the previous columns still hold: none when the scale, the start of
    // the data or the model itself changed; else those before the first time
    // new entries (or a longer known stretch) can reach.
    // Entries forgotten before the columns kept (a live view trims its oldest
    // second now and then) change none of them.
    const double keptFromNs = double(std::max(first, first_)) * nsPerColumn;
    const bool sameStart = StartSparesFrom(keptFromNs, known_.fromNs, known.fromNs, firstNs_, model.FirstNs());
    const bool reusable = valid_ && nsPerColumn == nsPerColumn_ && columns == columns_ && sameStart &&
                          model.Entries() >= entries_;
    uint64_t dirtyNs = UINT64_MAX;
    if (!sameData) dirtyNs = settledNs_;
    if (known.toNs != known_.toNs) dirtyNs = std::min(dirtyNs, std::min(known.toNs, known_.toNs));
    const int64_t dirtyColumn = wholeColumns(std::floor(double(dirtyNs) / nsPerColumn));
    auto& next = next_; // the frame before last's columns: their memory, not their values
    for (auto& lane : next) lane.assign(size_t(columns), 0);
    nsPerColumn_ = nsPerColumn;
    known_ = known;
    int64_t keptTo = first; // columns [first, keptTo) come from the previous frame
    if (reusable) keptTo = std::clamp<int64_t>(std::min(dirtyColumn, first_ + columns_), first, first + columns);
    for (int k = 0; k < lpt::LineCount && reusable; ++k)
        for (int64_t j = std::max(first, first_); j < keptTo; ++j) next[k][size_t(j - first)] = lanes_[k][size_t(j - first_)];
    // Columns before the previous frame's first are new on the left (a pan back).
    const int64_t newLeftTo = reusable ? std::min(keptTo, std::max(first, first_)) : first;
    decimate(model, first, int(newLeftTo - first), next.data(), 0);
    decimate(model, keptTo, int(first + columns - keptTo), next.data(), int(keptTo - first));

    uint32_t changed = 0;
    for (int k = 0; k < lpt::LineCount; ++k)
        if (!valid_ || next[k] != lanes_[k]) changed |= 1u << k;
    lanes_.swap(next);
    valid_ = true;
    columns_ = columns;
    first_ = first;
    entries_ = model.Entries();
    lost_ = model.LostTotal();
    firstNs_ = model.FirstNs();
    settledNs_ = model.LastNs();
    return changed;
}

} // namespace lab
