// The stepper model fed with coil patterns as the data register carries them.
#include "capture/MotorModel.h"

#include <gtest/gtest.h>

using lab::MotorModel;

namespace {

struct MotorCase {
    const char* what;
    std::vector<uint8_t> patterns; // one write each, 1 ms apart
    double steps;                  // rotor position in full steps
    long long invalid;
};

void PrintTo(const MotorCase& c, std::ostream* os) { *os << c.what; }

class MotorSequences : public ::testing::TestWithParam<MotorCase> {};

TEST_P(MotorSequences, PositionAndInvalidPatterns)
{
    const MotorCase& c = GetParam();
    MotorModel m;
    uint64_t t = 0;
    for (uint8_t p : c.patterns) m.Feed(t += 1'000'000, p);
    EXPECT_DOUBLE_EQ(m.Steps(), c.steps) << c.what;
    EXPECT_EQ(m.InvalidPatterns(), c.invalid) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, MotorSequences,
    ::testing::Values(
        MotorCase{"forward wave drive: the first pattern only pulls in", {1, 2, 4, 8, 1, 2}, 5, 0},
        MotorCase{"backward", {8, 4, 2, 1, 8}, -4, 0},
        MotorCase{"there and back", {1, 2, 4, 2, 1}, 0, 0},
        MotorCase{"the same pattern again is no step", {1, 1, 2, 2, 2}, 1, 0},
        MotorCase{"coils off in between: the rotor holds", {1, 0, 2, 0, 4}, 2, 0},
        MotorCase{"half steps", {1, 3, 2, 6, 4}, 2, 0},
        MotorCase{"full steps with two coils", {3, 6, 12, 9, 3}, 4, 0},
        MotorCase{"skipping a phase: 1 to 4", {1, 4}, 0, 1},
        MotorCase{"after a skip the rotor goes on from where it stood", {1, 4, 2}, 1, 1},
        MotorCase{"opposing coils 1 and 4", {1, 5, 2}, 1, 1},
        MotorCase{"opposing coils 2 and 8", {2, 10, 4}, 1, 1},
        MotorCase{"three coils", {1, 7, 2}, 1, 1},
        MotorCase{"upper data bits are not coils", {0x11, 0xF2, 0x04}, 2, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(MotorSpeed, StepdriveAt1000HzIs4000StepsASecondAnd1200Rpm)
{
    // stepdrive at 1000 Hz: 32 passes of 1/128000 s per step, each pass a write.
    MotorModel m;
    const uint8_t phases[4] = {1, 2, 4, 8};
    uint64_t t = 0;
    for (int pass = 0; pass < 128000 / 2; ++pass) {
        t = uint64_t(pass) * 1'000'000'000ull / 128000;
        m.Feed(t, phases[(pass / 32) % 4]);
    }
    const double speed = m.StepsPerSecond(t);
    EXPECT_NEAR(speed, 4000, 4000 * 0.001);
    EXPECT_NEAR(lab::Rpm(speed, 200), 1200, 1.2);
    EXPECT_EQ(m.InvalidPatterns(), 0);
}

TEST(MotorSpeed, BackwardsIsNegativeAndAStandingRotorIsZero)
{
    MotorModel m;
    const uint8_t phases[4] = {8, 4, 2, 1};
    uint64_t t = 0;
    for (int k = 0; k < 400; ++k) m.Feed(t = uint64_t(k) * 1'000'000, phases[k % 4]);
    EXPECT_NEAR(m.StepsPerSecond(t), -1000, 1);
    EXPECT_EQ(m.StepsPerSecond(t + 1'000'000'000), 0);
}

} // namespace
