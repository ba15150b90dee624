// Frames a person can see: each frame at least one screen refresh after the one
// before, the sequences' pauses counting towards it.
#include "OrvelaFixture.h"

#include <QElapsedTimer>

namespace {

constexpr uint64_t P = FramePeriodNs;
constexpr uint64_t Ms = 1'000'000;

struct PaceCase {
    const char* name;
    void (*op)(TForm1&);
    int frames;
    uint64_t durationNs;
};

void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class PacingTest : public OrvelaTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PacingTest, FramesOneRefreshApart)
{
    const PaceCase& c = GetParam();
    const uint64_t start = clock.NowNs;
    c.op(Form());
    EXPECT_EQ(clock.Frames(), c.frames);
    EXPECT_EQ(clock.NowNs - start, c.durationNs);
    for (size_t i = 1; i < clock.FrameTimes.size(); ++i)
        EXPECT_GE(clock.FrameTimes[i] - clock.FrameTimes[i - 1], P) << "frame " << i + 1;
}

const PaceCase PaceCases[] = {
    // 58 steps and the closing frame: about a second.
    {"NozzleForward", [](TForm1& f) { f.MoveNozzle(-1); }, 59, 58 * P},
    {"NozzleBack", [](TForm1& f) { f.MoveNozzle(1); }, 59, 58 * P},
    // 27 steps and the closing frame: about half a second.
    {"MouldClose", [](TForm1& f) { f.MoveMould(2); }, 28, 27 * P},
    // 25 frames and one more, 200 ms, 25 frames and one more.
    {"Inject", [](TForm1& f) { f.InjectAndPlasticize(); }, 52, 50 * P + 200 * Ms},
    // Sixty frames each followed by 20 ms, longer than a refresh, so no more waiting.
    {"Eject", [](TForm1& f) { f.Eject(1); }, 61, 60 * 20 * Ms},
    // Close 27, one refresh, inject 50 + 200 ms, 2 s, open 27, one refresh, eject 1.2 s.
    {"Cycle", [](TForm1& f) { f.Timer1Timer(); }, 28 + 52 + 28 + 61, 106 * P + 3400 * Ms},
    // Frames of consecutive operations keep their spacing too.
    {"NozzleThenMould", [](TForm1& f) { f.MoveNozzle(-1), f.MoveMould(2); }, 59 + 28, (58 + 1 + 27) * P},
};

INSTANTIATE_TEST_SUITE_P(Orvela, PacingTest, ::testing::ValuesIn(PaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On the real clock a motion cannot finish before its frames' refreshes have passed.
TEST_F(OrvelaTest, RealClockPacesTheMould)
{
    int frames = 0;
    AnimationTiming virtualTiming = SetAnimationTiming({.NowNs = {}, .WaitUntilNs = {}, .FrameShown = [&] { ++frames; }});
    QElapsedTimer elapsed;
    elapsed.start();
    Form().MoveMould(2);
    const qint64 ms = elapsed.elapsed();
    SetAnimationTiming(std::move(virtualTiming));
    EXPECT_EQ(frames, 28);
    EXPECT_GE(ms, 27 * 1000 / 60);
    EXPECT_LT(ms, 30'000);
}

} // namespace
