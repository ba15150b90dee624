#include "LaneModel.h"

#include <algorithm>

namespace lab {

using lpt::LineAt;
using lpt::LineCount;

namespace {
// Trims come in steps of a second, so the deques are not walked on every entry.
constexpr uint64_t TrimStepNs = 1'000'000'000ull;
// The edge count is looked at once in this many entries.
constexpr uint64_t CountEvery = 4096;
} // namespace

LaneModel::LaneModel(uint64_t keepNs, size_t maxEdges) : keepNs_(keepNs), maxEdges_(maxEdges)
{
    for (int k = 0; k < LineCount; ++k) registerLanes_[static_cast<int>(lpt::Info(LineAt(k)).reg)] |= 1u << k;
}

void LaneModel::Start(uint64_t timeNs, const lpt::RegisterValues& regs)
{
    regs_ = regs;
    firstNs_ = lastNs_ = timeNs;
    nextTrimNs_ = timeNs + TrimStepNs;
    holdNs_ = UINT64_MAX;
    lost_ = entries_ = 0;
    unknownLanes_ = 0;
    for (int k = 0; k < LineCount; ++k) lanes_[k].Start(lpt::WireLevel(LineAt(k), regs));
}

void LaneModel::Add(const lpt::JournalEntry& e)
{
    const uint64_t t = std::max(e.timeNs, lastNs_);
    const int r = static_cast<int>(e.reg);
    // Most writes repeat the register's value (a stepper's phase on every pass):
    // they change no line, unless a line of the register is of unknown level.
    if (regs_[r] != e.value || (unknownLanes_ & registerLanes_[r])) {
        regs_[r] = e.value;
        for (int k = 0; k < LineCount; ++k)
            if (registerLanes_[r] & (1u << k)) lanes_[k].Set(t, lpt::WireLevel(LineAt(k), regs_));
        unknownLanes_ &= ~registerLanes_[r];
    }
    lastNs_ = t;
    ++entries_;
    if (lastNs_ >= nextTrimNs_ || entries_ % CountEvery == 0) trim();
}

void LaneModel::trim()
{
    nextTrimNs_ = lastNs_ + TrimStepNs;
    uint64_t to = lastNs_ > keepNs_ ? lastNs_ - keepNs_ : 0;
    size_t edges = 0;
    for (const Lane& lane : lanes_) edges += lane.Edges().size();
    if (edges > maxEdges_) to = std::max(to, firstNs_ + (lastNs_ - firstNs_) / 2);
    to = std::min(to, holdNs_);
    if (to <= firstNs_) return;
    firstNs_ = to;
    for (Lane& lane : lanes_) lane.Trim(firstNs_);
}

void LaneModel::Load(std::array<Lane, LineCount> lanes, uint64_t firstNs, uint64_t lastNs)
{
    lanes_ = std::move(lanes);
    firstNs_ = firstNs;
    lastNs_ = lastNs;
    lost_ = entries_ = 0;
    regs_ = {};
    for (int k = 0; k < LineCount; ++k) {
        const lpt::Register r = lpt::Info(LineAt(k)).reg;
        regs_[static_cast<int>(r)] = lpt::WithWireLevel(LineAt(k), regs_[static_cast<int>(r)], lanes_[k].Level());
    }
}

void LaneModel::Lost(uint64_t count)
{
    if (count == 0) return;
    lost_ += count;
    // Just after the last entry seen: what came next is gone.
    for (Lane& lane : lanes_) lane.Lose(lastNs_ + 1);
    unknownLanes_ = (1u << LineCount) - 1;
}

void LaneModel::Known(uint64_t timeNs, const lpt::RegisterValues& regs)
{
    const uint64_t t = std::max(timeNs, lastNs_);
    regs_ = regs;
    for (int k = 0; k < LineCount; ++k) lanes_[k].Set(t, lpt::WireLevel(LineAt(k), regs_));
    lastNs_ = t;
}

} // namespace lab
