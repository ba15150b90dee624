// The stepper model fed with coil patterns as the data register carries them.
#include "capture/MotorModel.h"

#include <optional>

#include <gtest/gtest.h>

using lab::MotorModel;

namespace lab {
// Stands in namespace lab because gtest finds PrintTo through the argument's own namespace. The
// casts make the patterns print as numbers, where a byte would print as a character.
void PrintTo(const InvalidChange& c, std::ostream* os) { *os << "from " << int(c.from) << " to " << int(c.coils); }
} // namespace lab

namespace {

struct MotorCase {
    const char* what;
    std::vector<uint8_t> patterns; // one write each, 1 ms apart
    double steps;                  // rotor position in full steps
    long long invalid;
    // Empty by default, so a row without invalid changes also checks that none is reported.
    std::optional<lab::InvalidChange> last = {}; // the last invalid change, as kept to say it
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
    EXPECT_EQ(m.LastInvalid(), c.last) << c.what;
}

// An invalid pattern leaves the rotor where it stood, and later patterns are judged from there. In
// {1, 5, 1, 4, 8, 15} the changes to 5, 4 and 15 are invalid; the 8 is reached from the held 1,
// one step back, which gives -1, and the last change kept is 8 to 15.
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
        MotorCase{"skipping a phase: 1 to 4", {1, 4}, 0, 1, lab::InvalidChange{1, 4}},
        MotorCase{"after a skip the rotor goes on from where it stood", {1, 4, 2}, 1, 1, lab::InvalidChange{1, 4}},
        MotorCase{"a skip is from the phase held, past the coils off", {1, 0, 4}, 0, 1, lab::InvalidChange{1, 4}},
        MotorCase{"a skip of a phase and a half, from two coils", {3, 12}, 0, 1, lab::InvalidChange{3, 12}},
        MotorCase{"opposing coils 1 and 4", {1, 5, 2}, 1, 1, lab::InvalidChange{1, 5}},
        MotorCase{"opposing coils 2 and 8", {2, 10, 4}, 1, 1, lab::InvalidChange{2, 10}},
        MotorCase{"three coils", {1, 7, 2}, 1, 1, lab::InvalidChange{1, 7}},
        MotorCase{"the last of several is kept", {1, 5, 1, 4, 8, 15}, -1, 3, lab::InvalidChange{8, 15}},
        MotorCase{"upper data bits are not coils", {0x11, 0xF2, 0x04}, 2, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(MotorCounts, ClearedTheRotorHoldsItsPhaseAndCountsAfresh)
{
    MotorModel m;
    uint64_t t = 0;
    // 1 pulls in, 2 and 4 are two steps, 5 is invalid, the second 4 is the phase still held, and 8
    // is the third step.
    for (uint8_t p : {1, 2, 4, 5, 4, 8}) m.Feed(t += 1'000'000, p);
    ASSERT_EQ(m.InvalidPatterns(), 1);
    ASSERT_DOUBLE_EQ(m.Steps(), 3);
    m.ClearCounts();
    EXPECT_EQ(m.InvalidPatterns(), 0);
    EXPECT_EQ(m.LastInvalid(), std::nullopt);
    EXPECT_DOUBLE_EQ(m.Steps(), 0);
    EXPECT_EQ(m.StepsPerSecond(t), 0);
    EXPECT_EQ(m.Coils(), 8);
    // From the phase it held (8): 1 is the next step, not a new pull-in.
    m.Feed(t += 1'000'000, 1);
    // Had clearing dropped the phase as well, this 1 would only pull in and the count would stay
    // 0.
    EXPECT_DOUBLE_EQ(m.Steps(), 1);
    m.Feed(t += 1'000'000, 4);
    EXPECT_EQ(m.InvalidPatterns(), 1);
    EXPECT_EQ(m.LastInvalid(), (lab::InvalidChange{1, 4}));
}

TEST(MotorSpeed, StepdriveAt1000HzIs4000StepsASecondAnd1200Rpm)
{
    // stepdrive at 1000 Hz: 32 passes of 1/128000 s per step, each pass a write.
    MotorModel m;
    const uint8_t phases[4] = {1, 2, 4, 8};
    uint64_t t = 0;
    // Half a second of passes. Each pattern lasts 32 of them, 250 us, hence 4000 steps a second;
    // the repeated writes must add no steps.
    for (int pass = 0; pass < 128000 / 2; ++pass) {
        // Multiplied before dividing: a pass is 7812.5 ns, and rounding it first would let the
        // error grow with each pass.
        t = uint64_t(pass) * 1'000'000'000ull / 128000;
        m.Feed(t, phases[(pass / 32) % 4]);
    }
    const double speed = m.StepsPerSecond(t);
    EXPECT_NEAR(speed, 4000, 4000 * 0.001);
    // At 200 steps a turn, 4000 steps a second are 20 turns a second, or 1200 a minute.
    EXPECT_NEAR(lab::Rpm(speed, 200), 1200, 1.2);
    EXPECT_EQ(m.InvalidPatterns(), 0);
}

TEST(MotorSpeed, BackwardsIsNegativeAndAStandingRotorIsZero)
{
    MotorModel m;
    const uint8_t phases[4] = {8, 4, 2, 1};
    uint64_t t = 0;
    // One pattern each millisecond in falling order, so 1000 steps a second with a minus sign.
    for (int k = 0; k < 400; ++k) m.Feed(t = uint64_t(k) * 1'000'000, phases[k % 4]);
    EXPECT_NEAR(m.StepsPerSecond(t), -1000, 1);
    // Nothing is fed in between: the speed depends on the time asked about, so a second without
    // steps reads as exactly 0.
    EXPECT_EQ(m.StepsPerSecond(t + 1'000'000'000), 0);
}

} // namespace
