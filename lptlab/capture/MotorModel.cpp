/*
 * Follows a stepper's rotor by the coil patterns fed to it. Feed compares each new pattern with
 * the phase held so far, moves the position in half steps and logs the move with the position it
 * ended at; StepsPerSecond reads the speed from that log. Moves must come in time order, since the
 * log is searched by time.
 */
#include "MotorModel.h"

#include "Decoders.h"

#include <algorithm>

namespace lab {

namespace {
constexpr int HalfStepsPerTurn = 8;
} // namespace

void MotorModel::Reset() { *this = MotorModel{}; }

void MotorModel::ClearCounts()
{
    halfSteps_ = 0;
    invalid_ = 0;
    lastInvalid_.reset();
    moves_.clear();
}

void MotorModel::Feed(uint64_t timeNs, uint8_t value)
{
    const uint8_t coils = value & 0x0F;
    if (coils == coils_) return;
    const uint8_t before = coils_;
    coils_ = coils;
    // With all coils off the held phase stays, so the next pattern is still measured from it.
    if (coils == 0) return;
    const int pos = HalfStepPosition(coils);
    if (pos < 0) {
        ++invalid_;
        lastInvalid_ = InvalidChange{before, coils};
        return;
    }
    if (held_ < 0) { // the first pattern pulls the rotor in: no step counted
        held_ = pos;
        return;
    }
    // The shorter way round the cycle of eight: from 7 to 0 gives 1, while from 0 to 7 gives 7,
    // folded to -1.
    int delta = (pos - held_ + HalfStepsPerTurn) % HalfStepsPerTurn;
    if (delta > HalfStepsPerTurn / 2) delta -= HalfStepsPerTurn;
    if (delta < -2 || delta > 2) { // skipped past a phase: which way is anyone's guess
        ++invalid_;
        lastInvalid_ = InvalidChange{HalfStepPattern(held_), coils};
        return;
    }
    held_ = pos;
    if (delta == 0) return;
    halfSteps_ += delta;
    moves_.push_back({timeNs, halfSteps_});
    while (moves_.size() > 1 && moves_.front().timeNs + 2'000'000'000ull < timeNs) moves_.pop_front();
}

double MotorModel::StepsPerSecond(uint64_t nowNs, uint64_t windowNs) const
{
    if (moves_.empty() || moves_.back().timeNs + windowNs < nowNs) return 0;
    // Over whole moves inside the window: from the first move's time to the last's.
    const Move& last = moves_.back();
    const uint64_t from = last.timeNs > windowNs ? last.timeNs - windowNs : 0;
    const auto first = std::lower_bound(moves_.begin(), moves_.end(), from,
                                        [](const Move& m, uint64_t t) { return m.timeNs < t; });
    // A single move in the window spans no time, and the division below would be by zero.
    if (last.timeNs == first->timeNs) return 0;
    return double(last.halfStepsAfter - first->halfStepsAfter) / 2.0 * 1e9 / double(last.timeNs - first->timeNs);
}

} // namespace lab
