// Pattern triggers and the Normal mode: a pattern fires the moment it becomes
// true, never while it stays true; Normal shows the latest filled window and
// keeps it between triggers.
#include "capture/Capture.h"

#include <gtest/gtest.h>

using namespace lab;
using lpt::Line;
using lpt::Register;

namespace {

// Data writes at the given microseconds, from a start at 0 with everything low.
LaneModel dataWrites(const std::vector<std::pair<uint64_t, uint8_t>>& writesUs)
{
    LaneModel m;
    m.Start(0, {0x00, 0x7F, 0x00});
    for (auto [t, v] : writesUs) m.Add({t * 1000, Register::Data, v});
    return m;
}

struct PatternCase {
    const char* pattern;
    uint64_t afterUs;
    uint64_t firesUs; // 0: never
};

class PatternTrigger : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTrigger, FiresWhenThePatternBecomesTrue)
{
    // D3..D0: 0001 at 10, 0011 at 20, 0001 at 30, D4 joins at 40 (D0-D3 still 0001),
    // 0000 at 50, 0001 at 60, 1001 at 70, 0001 at 80.
    const LaneModel m = dataWrites({{10, 0x01}, {20, 0x03}, {30, 0x01}, {40, 0x11}, {50, 0x00}, {60, 0x01}, {70, 0x09}, {80, 0x01}});
    const PatternCase& c = GetParam();
    const std::optional<Trigger> t = ParsePattern(c.pattern);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(FindTrigger(m, *t, c.afterUs * 1000), c.firesUs * 1000) << c.pattern << " after " << c.afterUs;
}

INSTANTIATE_TEST_SUITE_P(Patterns, PatternTrigger,
                         ::testing::Values(PatternCase{"0001", 0, 10},
                                           PatternCase{"0001", 10, 30},  // not again at its own time
                                           PatternCase{"0001", 15, 30},  // true when armed: waits for it to become true
                                           PatternCase{"0001", 30, 60},  // D4 joining at 40 leaves it true, no new start
                                           PatternCase{"0001", 60, 80},
                                           PatternCase{"0001", 80, 0},
                                           PatternCase{"x1", 0, 10},     // D0 high, D1 any: true from 10 to 50
                                           PatternCase{"x1", 10, 60},
                                           PatternCase{"1xx1", 0, 70},
                                           PatternCase{"00000000", 5, 50}, // the whole bus
                                           PatternCase{"10", 0, 0}));

TEST(ParsePattern, ReadsD7FirstAndRefusesWhatIsNoPattern)
{
    const std::optional<Trigger> a = ParsePattern("0001");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->kind, Trigger::Kind::Pattern);
    EXPECT_EQ(a->lines, 0x0Fu);
    EXPECT_EQ(a->levels, 0x01u);
    const std::optional<Trigger> b = ParsePattern("1X0");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->lines, 0x05u);
    EXPECT_EQ(b->levels, 0x04u);
    for (const char* bad : {"", "xxxx", "0021", "000000000000000000", "0b01", " 01"}) EXPECT_FALSE(ParsePattern(bad)) << bad;
    // Past D7 the pattern goes on up the lanes: the 17th character from the right is Busy.
    const std::optional<Trigger> all = ParsePattern("1xxxxxxx0xxxxxxx1");
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->lines, (1u << 16) | (1u << 8) | 1u);
    EXPECT_EQ(all->levels, (1u << 16) | 1u);
}

TEST(PatternTrigger, UnknownLevelsNeverMatch)
{
    LaneModel m = dataWrites({{10, 0x00}});
    m.Lost(1);
    m.Add({30'000, Register::Data, 0x01}); // known again, and matching, at 30 µs
    EXPECT_EQ(FindTrigger(m, *ParsePattern("0000"), 0), 0u) << "true from the start, then unknown: never becomes true";
    EXPECT_EQ(FindTrigger(m, *ParsePattern("0001"), 0), 30'000u);
}

// The captures below keep the screen they start with, 100 ms with the trigger
// in the middle: a triggered window is filled 50 ms after its trigger.
constexpr uint64_t Ms = 1'000'000;

TEST(SingleCapture, APatternTriggerWaitsThroughAPatternAlreadyTrueWhenArmed)
{
    LaneModel m = dataWrites({{10'000, 0x01}});
    Capture c;
    ASSERT_EQ(c.SpanNs(), 100 * Ms);
    c.Single(*ParsePattern("0001"), 15 * Ms);
    c.Update(m, 100 * Ms);
    EXPECT_FALSE(c.Triggered());
    m.Add({120 * Ms, Register::Data, 0x00});
    c.Update(m, 130 * Ms);
    EXPECT_FALSE(c.Triggered());
    m.Add({140 * Ms, Register::Data, 0x01});
    c.Update(m, 145 * Ms);
    EXPECT_EQ(c.TriggerNs(), 140 * Ms);
    EXPECT_EQ(c.Mode(), CaptureMode::Armed) << "filling until 190 ms";
    c.Update(m, 190 * Ms);
    EXPECT_EQ(c.Mode(), CaptureMode::Stopped);
}

// A pulse on D0 at each of the given milliseconds, 1 ms wide, added as time goes on.
class NormalMode : public ::testing::Test {
protected:
    LaneModel m = dataWrites({});
    Capture c;
    void pulse(uint64_t ms)
    {
        m.Add({ms * Ms, Register::Data, 0x01});
        m.Add({(ms + 1) * Ms, Register::Data, 0x00});
    }
    void at(uint64_t ms) { c.Update(m, ms * Ms); }
};

TEST_F(NormalMode, KeepsTheLastTriggeredScreenAndUpdatesOnEachNewTrigger)
{
    ASSERT_EQ(c.SpanNs(), 100 * Ms);
    c.Normal(Trigger::OnEdge(Line::D0, TriggerEdge::Rising), 0);
    at(500);
    EXPECT_FALSE(c.Triggered());
    EXPECT_EQ(c.RightNs(), 0u) << "held where it stood, not live, until the first trigger";
    pulse(1000);
    at(1030);
    EXPECT_FALSE(c.Triggered()) << "its window is still filling";
    at(1050);
    EXPECT_EQ(c.TriggerNs(), 1000 * Ms);
    EXPECT_EQ(c.RightNs(), 1050 * Ms);
    EXPECT_EQ(c.Mode(), CaptureMode::Normal) << "re-armed, not stopped";
    for (uint64_t t : {2000, 4000, 8000}) { // long after, with no trigger: the screen stays
        at(t);
        EXPECT_EQ(c.TriggerNs(), 1000 * Ms);
        EXPECT_EQ(c.RightNs(), 1050 * Ms);
    }
    pulse(9000);
    at(9100);
    EXPECT_EQ(c.TriggerNs(), 9000 * Ms);
    EXPECT_EQ(c.RightNs(), 9050 * Ms);
    EXPECT_EQ(c.NormalCaptures(), 2u);
}

TEST_F(NormalMode, ShowsTheLatestOfSeveralTriggersBetweenTwoFramesAndReArmsAfterEachWindow)
{
    c.Normal(Trigger::OnEdge(Line::D0, TriggerEdge::Rising), 0);
    // Triggers at 1000, 1030 (inside the first window, so not a capture of its
    // own), 1100 and 1200; the frame comes at 1400.
    for (uint64_t t : {1000, 1030, 1100, 1200}) pulse(t);
    at(1400);
    EXPECT_EQ(c.TriggerNs(), 1200 * Ms);
    EXPECT_EQ(c.NormalCaptures(), 3u);
    pulse(1420);
    at(1469);
    EXPECT_EQ(c.TriggerNs(), 1200 * Ms) << "1420's window fills at 1470";
    at(1470);
    EXPECT_EQ(c.TriggerNs(), 1420 * Ms);
}

TEST_F(NormalMode, APatternTriggerReArmsOnlyOnANewStart)
{
    c.Normal(*ParsePattern("01"), 0);
    m.Add({1000 * Ms, Register::Data, 0x01});
    m.Add({1020 * Ms, Register::Data, 0x05}); // D2 joins: D1..D0 still 01
    at(2000);
    EXPECT_EQ(c.TriggerNs(), 1000 * Ms);
    EXPECT_EQ(c.NormalCaptures(), 1u);
    m.Add({3000 * Ms, Register::Data, 0x03});
    m.Add({3100 * Ms, Register::Data, 0x01});
    at(4000);
    EXPECT_EQ(c.TriggerNs(), 3100 * Ms);
}

// Hold-off: after a trigger none is taken for that long, so a train of edges
// gives one screen per hold-off, not one per window.
TEST_F(NormalMode, HoldOffSkipsTriggersInsideIt)
{
    c.Normal(Trigger::OnEdge(Line::D0, TriggerEdge::Rising), 0);
    c.SetHoldOff(250 * Ms); // the window after a trigger is 50 ms
    std::vector<uint64_t> shown;
    for (uint64_t t = 1000; t < 2000; t += 100) {
        pulse(t);
        at(t + 60);
        if (shown.empty() || shown.back() != c.TriggerNs()) shown.push_back(c.TriggerNs());
    }
    EXPECT_EQ(shown, (std::vector<uint64_t>{1000 * Ms, 1300 * Ms, 1600 * Ms, 1900 * Ms}));
}

// Auto: with no trigger for a screen's time the live picture shows, and the next
// trigger is shown as it comes.
TEST_F(NormalMode, AutoShowsTheLivePictureWhileNoTriggerComes)
{
    c.Normal(Trigger::OnEdge(Line::D0, TriggerEdge::Rising), 0);
    c.SetAuto(true);
    pulse(50);
    at(120);
    EXPECT_EQ(c.TriggerNs(), 50 * Ms);
    EXPECT_FALSE(c.AutoRunning());
    at(149);
    EXPECT_EQ(c.TriggerNs(), 50 * Ms) << "within a screen's time of the trigger";
    at(400);
    EXPECT_FALSE(c.Triggered());
    EXPECT_TRUE(c.AutoRunning());
    EXPECT_EQ(c.RightNs(), 400 * Ms) << "live";
    pulse(500);
    at(560);
    EXPECT_EQ(c.TriggerNs(), 500 * Ms);
    EXPECT_FALSE(c.AutoRunning());
    // Without auto the last trigger stays however long none comes.
    c.SetAuto(false);
    at(5000);
    EXPECT_EQ(c.TriggerNs(), 500 * Ms);
}

// nInit rising every 15 ms from 10 ms, added up to `toMs`; D5 pulses on its own.
class ChangedTrigger : public NormalMode {
protected:
    uint64_t nextMs = 10;
    void nInitUpTo(uint64_t toMs)
    {
        for (; nextMs < toMs; nextMs += 15) {
            m.Add({nextMs * Ms, Register::Control, 0x04});
            m.Add({(nextMs + 2) * Ms, Register::Control, 0x00});
        }
        at(toMs);
    }
};

TEST_F(ChangedTrigger, InNormalTheNewLineTriggersAndTheOldOneNoLonger)
{
    c.Normal(Trigger::OnEdge(Line::D5, TriggerEdge::Rising), 0);
    nInitUpTo(100);
    ASSERT_FALSE(c.Triggered()) << "nothing on D5";
    c.SetTrigger(Trigger::OnEdge(Line::nInit, TriggerEdge::Rising), 100 * Ms);
    nInitUpTo(200);
    EXPECT_EQ(c.TriggerNs(), 115 * Ms) << "nInit's first rise after the change";
    EXPECT_EQ(c.NormalCaptures(), 1u);
    // Back to D5: nInit's 175 ms window was filling; neither it nor later rises count.
    c.SetTrigger(Trigger::OnEdge(Line::D5, TriggerEdge::Rising), 200 * Ms);
    nInitUpTo(600);
    EXPECT_EQ(c.TriggerNs(), 115 * Ms) << "the last window stays";
    EXPECT_EQ(c.NormalCaptures(), 1u);
    m.Add({640 * Ms, Register::Data, 0x20});
    m.Add({641 * Ms, Register::Data, 0x00});
    nInitUpTo(700);
    EXPECT_EQ(c.TriggerNs(), 640 * Ms);
    EXPECT_EQ(c.NormalCaptures(), 2u);
    EXPECT_EQ(c.Mode(), CaptureMode::Normal);
}

TEST_F(ChangedTrigger, InSingleTheNewLineTriggers)
{
    c.Single(Line::D5, TriggerEdge::Rising, 0);
    nInitUpTo(100);
    c.SetTrigger(Trigger::OnEdge(Line::nInit, TriggerEdge::Falling), 100 * Ms);
    nInitUpTo(200);
    EXPECT_EQ(c.TriggerNs(), 102 * Ms) << "nInit's first fall after the change";
    EXPECT_EQ(c.Mode(), CaptureMode::Stopped) << "its window filled by 152 ms";
}

TEST_F(ChangedTrigger, ALongerHoldOffAppliesToTheSearchUnderWay)
{
    c.Normal(Trigger::OnEdge(Line::nInit, TriggerEdge::Rising), 0);
    nInitUpTo(70);
    ASSERT_EQ(c.TriggerNs(), 10 * Ms);
    c.SetHoldOff(295 * Ms); // the next trigger taken is the first rise after 305 ms
    nInitUpTo(600);
    EXPECT_EQ(c.TriggerNs(), 310 * Ms);
}

// Normal without auto: until a trigger comes the screen holds; with auto it goes live.
TEST_F(ChangedTrigger, NormalWithoutAutoHoldsTheScreenUntilATrigger)
{
    at(300);
    ASSERT_EQ(c.RightNs(), 300 * Ms) << "running";
    c.Normal(Trigger::OnEdge(Line::D5, TriggerEdge::Rising), 300 * Ms);
    for (uint64_t t : {400, 900, 2000}) {
        nInitUpTo(t);
        EXPECT_EQ(c.RightNs(), 300 * Ms) << "at " << t << " ms the view has not moved";
        EXPECT_FALSE(c.AutoRunning());
    }
    c.SetAuto(true);
    nInitUpTo(2100);
    EXPECT_TRUE(c.AutoRunning());
    EXPECT_EQ(c.RightNs(), 2100 * Ms) << "auto: live";
}

// Either edge, and pulses shorter or longer than a time, high or low, each
// firing at the pulse's end.
struct EdgeOrWidthCase {
    const char* what;
    Trigger trigger;
    uint64_t afterUs;
    uint64_t firesUs; // 0: never
};

void PrintTo(const EdgeOrWidthCase& c, std::ostream* os) { *os << c.what; }

class EdgeOrWidth : public ::testing::TestWithParam<EdgeOrWidthCase> {};

TEST_P(EdgeOrWidth, FiresWhereItShould)
{
    // D0 high 100-200, 300-350 (a 50 us glitch), 500-600 and 1000-1900 us; low between.
    const LaneModel m = dataWrites({{100, 1}, {200, 0}, {300, 1}, {350, 0}, {500, 1}, {600, 0}, {1000, 1}, {1900, 0}});
    const EdgeOrWidthCase& c = GetParam();
    EXPECT_EQ(FindTrigger(m, c.trigger, c.afterUs * 1000), c.firesUs * 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, EdgeOrWidth,
    ::testing::Values(EdgeOrWidthCase{"either edge, a fall", Trigger::OnEdge(Line::D0, TriggerEdge::Either), 150, 200},
                      EdgeOrWidthCase{"either edge, a rise", Trigger::OnEdge(Line::D0, TriggerEdge::Either), 200, 300},
                      EdgeOrWidthCase{"a high glitch under 80 us", Trigger::OnWidth(Line::D0, true, true, 80'000), 0, 350},
                      EdgeOrWidthCase{"begun before the search starts", Trigger::OnWidth(Line::D0, true, true, 80'000), 320, 350},
                      EdgeOrWidthCase{"no more glitches", Trigger::OnWidth(Line::D0, true, true, 80'000), 350, 0},
                      EdgeOrWidthCase{"a high pulse over 80 us", Trigger::OnWidth(Line::D0, true, false, 80'000), 0, 200},
                      EdgeOrWidthCase{"one over 500 us", Trigger::OnWidth(Line::D0, true, false, 500'000), 0, 1900},
                      EdgeOrWidthCase{"a low pulse under 120 us", Trigger::OnWidth(Line::D0, false, true, 120'000), 0, 300},
                      EdgeOrWidthCase{"a low pulse over 300 us", Trigger::OnWidth(Line::D0, false, false, 300'000), 0, 1000},
                      EdgeOrWidthCase{"the low level before the first rise is no pulse",
                                      Trigger::OnWidth(Line::D0, false, false, 50'000), 0, 300}),
    [](const ::testing::TestParamInfo<EdgeOrWidthCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace
