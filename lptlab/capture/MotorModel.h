#pragma once
// A 4-phase unipolar stepper on data bits 0 to 3, as the coils see the data
// register. One coil on (1, 2, 4, 8) holds a full step; two neighbours on
// (3, 6, 12, 9) hold the half step between them. The rotor follows a change of
// at most one full step, in the direction of the sequence 1, 2, 4, 8 or back;
// a jump further than that, or opposing coils on together, is an invalid
// pattern, which a real motor answers by missing steps: the rotor stays.
#include "Decoders.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace lab {

class MotorModel {
public:
    // The coils are set to `coils` (the low 4 bits count) at `timeNs`.
    void Feed(uint64_t timeNs, uint8_t coils);
    void Reset();
    // The counts from now on: position 0, no invalid pattern, no speed until the
    // next steps; the coils and the phase they hold stay.
    void ClearCounts();

    uint8_t Coils() const { return coils_; }
    // The rotor's position in steps (halves count), positive in the 1, 2, 4, 8 direction.
    double Steps() const { return halfSteps_ / 2.0; }
    long long InvalidPatterns() const { return invalid_; }
    // The last of them, to say what it was.
    std::optional<InvalidChange> LastInvalid() const { return lastInvalid_; }
    // Full steps a second over the last `windowNs` before `nowNs`, signed by direction;
    // 0 once the rotor has stood still for the window.
    double StepsPerSecond(uint64_t nowNs, uint64_t windowNs = 250'000'000ull) const;

private:
    struct Move {
        uint64_t timeNs;
        long long halfStepsAfter; // the position it ended at, so a window's steps are one subtraction
    };
    uint8_t coils_ = 0;
    int held_ = -1; // the half-step position 0 to 7 the coils hold, -1 before any
    long long halfSteps_ = 0;
    long long invalid_ = 0;
    std::optional<InvalidChange> lastInvalid_;
    std::deque<Move> moves_; // recent moves, for the speed
};

// Revolutions a minute for a speed in steps a second.
inline double Rpm(double stepsPerSecond, int stepsPerRevolution)
{
    return stepsPerRevolution > 0 ? stepsPerSecond * 60.0 / stepsPerRevolution : 0;
}

} // namespace lab
