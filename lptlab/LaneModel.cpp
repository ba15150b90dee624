/*
 * Applies register writes to a running copy of the registers and sets each affected lane from the
 * wire level that results. Start resets everything, Add and Known move the time forward, Lost
 * opens an unknown stretch in the lanes, and Load takes finished lanes and works back to
 * registers.
 */
#include "LaneModel.h"

namespace lab {

using lpt::LineAt;
using lpt::LineCount;

LaneModel::LaneModel(uint64_t keepNs) : keepNs_(keepNs) {}

void LaneModel::Start(uint64_t timeNs, const lpt::RegisterValues& regs)
{
    regs_ = regs;
    firstNs_ = lastNs_ = timeNs;
    lost_ = entries_ = 0;
    for (int k = 0; k < LineCount; ++k) lanes_[k].Start(lpt::WireLevel(LineAt(k), regs));
}

void LaneModel::Add(const lpt::JournalEntry& e)
{
    // An entry stamped before the newest one is moved up to it, because the lanes need times in
    // order.
    const uint64_t t = std::max(e.timeNs, lastNs_);
    regs_[static_cast<int>(e.reg)] = e.value;
    for (int k = 0; k < LineCount; ++k)
        if (lpt::Info(LineAt(k)).reg == e.reg) lanes_[k].Set(t, lpt::WireLevel(LineAt(k), regs_));
    lastNs_ = t;
    ++entries_;
    // Trim in steps of a second so the deques are not walked on every entry.
    if (lastNs_ > firstNs_ + keepNs_ + 1'000'000'000ull) {
        // With 60 s kept, trimming waits until the span passes 61 s and then cuts it back to 60 s.
        firstNs_ = lastNs_ - keepNs_;
        for (Lane& lane : lanes_) lane.Trim(firstNs_);
    }
}

void LaneModel::Load(const std::array<Lane, LineCount>& lanes, uint64_t firstNs, uint64_t lastNs)
{
    lanes_ = lanes;
    firstNs_ = firstNs;
    lastNs_ = lastNs;
    lost_ = entries_ = 0;
    regs_ = {};
    for (int k = 0; k < LineCount; ++k) {
        const lpt::Register r = lpt::Info(LineAt(k)).reg;
        // Lines that share a register are folded in one after another, each onto the bits set so
        // far.
        regs_[static_cast<int>(r)] = lpt::WithWireLevel(LineAt(k), regs_[static_cast<int>(r)], lanes_[k].Level());
    }
}

void LaneModel::Lost(uint64_t count)
{
    if (count == 0) return;
    lost_ += count;
    // Just after the last entry seen: what came next is gone.
    for (Lane& lane : lanes_) lane.Lose(lastNs_ + 1);
}

void LaneModel::Known(uint64_t timeNs, const lpt::RegisterValues& regs)
{
    const uint64_t t = std::max(timeNs, lastNs_);
    regs_ = regs;
    for (int k = 0; k < LineCount; ++k) lanes_[k].Set(t, lpt::WireLevel(LineAt(k), regs_));
    lastNs_ = t;
}

} // namespace lab
