#pragma once
// The journal of the port turned into one lane per signal line, levels on the
// wire (the port's inversions applied). Entries that do not change a line add
// no edge; lost entries leave every line unknown until its register is written.
#include "Lane.h"
#include "PortPins.h"
#include "sim/SimPort.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace lab {

class LaneModel {
public:
    // While live, the lanes keep the last minute behind the newest entry, and
    // at most MaxEdges edges over all lanes (the older half goes past that): a
    // minute is what Stop can look back on, and the cap bounds memory for a
    // writer that flips every line on every write.
    static constexpr uint64_t KeepNs = 60'000'000'000ull;
    static constexpr size_t MaxEdges = 4'000'000;

    explicit LaneModel(uint64_t keepNs = KeepNs, size_t maxEdges = MaxEdges);

    // The trace begins at `timeNs` with the registers at `regs`.
    void Start(uint64_t timeNs, const lpt::RegisterValues& regs);
    void Add(const lpt::JournalEntry& e);
    // The trace is `lanes` from `firstNs` to `lastNs`, as read from a file;
    // the registers are those the levels at `lastNs` stand for. Taken by value:
    // a file's lanes, which may be gigabytes, are moved in, not copied.
    void Load(std::array<Lane, lpt::LineCount> lanes, uint64_t firstNs, uint64_t lastNs);
    // `count` entries were lost after the last one added.
    void Lost(uint64_t count);
    // The registers are known to be `regs` at `timeNs` (after a loss, the port says
    // what they were just before the next entry it kept).
    void Known(uint64_t timeNs, const lpt::RegisterValues& regs);
    // Forgets nothing from `fromNs` on, however old it grows: a stopped
    // capture's record stays whole until Release.
    void Hold(uint64_t fromNs) { holdNs_ = fromNs; }
    void Release() { holdNs_ = UINT64_MAX; }

    const Lane& LaneOf(lpt::Line line) const { return lanes_[static_cast<int>(line)]; }
    uint64_t FirstNs() const { return firstNs_; } // the oldest time kept
    uint64_t LastNs() const { return lastNs_; }   // the newest entry's time
    uint64_t LostTotal() const { return lost_; }
    uint64_t Entries() const { return entries_; }
    const lpt::RegisterValues& Registers() const { return regs_; }

private:
    void trim();

    uint64_t keepNs_;
    size_t maxEdges_;
    uint64_t holdNs_ = UINT64_MAX;
    std::array<uint32_t, 3> registerLanes_{}; // the lanes each register drives, a bit each
    uint32_t unknownLanes_ = 0;
    uint64_t nextTrimNs_ = 0;
    std::array<Lane, lpt::LineCount> lanes_;
    lpt::RegisterValues regs_{};
    uint64_t firstNs_ = 0;
    uint64_t lastNs_ = 0;
    uint64_t lost_ = 0;
    uint64_t entries_ = 0;
};

} // namespace lab
