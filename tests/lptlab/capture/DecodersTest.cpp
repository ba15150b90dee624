// The decoded lanes: the stepper's steps from coil patterns, its rate from the
// times of the changes, and the data bus as byte segments.
#include "capture/Decoders.h"

#include <gtest/gtest.h>

using namespace lab;
using lpt::Register;

namespace {

constexpr StepDirection F = StepDirection::Forward, B = StepDirection::Back, N = StepDirection::None;
constexpr StepPhase One = StepPhase::OneCoil, Two = StepPhase::TwoCoils, Half = StepPhase::HalfStep,
                    Bad = StepPhase::Invalid, Off = StepPhase::Off;

struct StepCase {
    const char* name;
    std::vector<uint8_t> coils; // in order; the first from nothing known before
    std::vector<Step> steps;    // what each one is
};

class StepSequence : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepSequence, EachChangeIsClassified)
{
    const StepCase& c = GetParam();
    ASSERT_EQ(c.coils.size(), c.steps.size());
    std::optional<uint8_t> previous;
    for (size_t k = 0; k < c.coils.size(); ++k) {
        const Step s = ClassifyStep(previous, c.coils[k]);
        EXPECT_EQ(s.phase, c.steps[k].phase) << c.name << " at " << k;
        EXPECT_EQ(s.direction, c.steps[k].direction) << c.name << " at " << k;
        previous = c.coils[k];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stepper, StepSequence,
    ::testing::Values(
        StepCase{"wave forward", {1, 2, 4, 8, 1}, {{One, N}, {One, F}, {One, F}, {One, F}, {One, F}}},
        StepCase{"wave back", {8, 4, 2, 1, 8}, {{One, N}, {One, B}, {One, B}, {One, B}, {One, B}}},
        StepCase{"two coils forward", {3, 6, 12, 9, 3}, {{Two, N}, {Two, F}, {Two, F}, {Two, F}, {Two, F}}},
        StepCase{"two coils back", {9, 12, 6, 3}, {{Two, N}, {Two, B}, {Two, B}, {Two, B}}},
        StepCase{"half step forward",
                 {1, 3, 2, 6, 4, 12, 8, 9, 1},
                 {{One, N}, {Half, F}, {Half, F}, {Half, F}, {Half, F}, {Half, F}, {Half, F}, {Half, F}, {Half, F}}},
        StepCase{"half step back", {1, 9, 8, 12}, {{One, N}, {Half, B}, {Half, B}, {Half, B}}},
        StepCase{"opposing coils", {1, 5, 2}, {{One, N}, {Bad, N}, {One, N}}},
        StepCase{"three coils and a skipped phase", {7, 1, 4, 15}, {{Bad, N}, {One, N}, {Bad, N}, {Bad, N}}},
        StepCase{"coils off and on again", {2, 0, 4}, {{One, N}, {Off, N}, {One, N}}},
        StepCase{"only the low four bits count", {0x11, 0xF2}, {{One, N}, {One, F}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// D0-D3 written at the given times (ns) from a start at 0 with the coils off.
LaneModel coilWrites(const std::vector<std::pair<uint64_t, uint8_t>>& writes)
{
    LaneModel m;
    m.Start(0, {0x00, 0x7F, 0x00});
    for (auto [t, v] : writes) m.Add({t, Register::Data, v});
    return m;
}

struct RateCase {
    uint64_t atNs;
    std::optional<uint8_t> coils;
    Step step;
    double stepsPerSecond;
};

TEST(StepperAt, DirectionPhaseAndRateUnderTheMouse)
{
    // Forward one-coil steps 1 ms apart, then two 4 ms apart, then back a half step.
    const LaneModel m = coilWrites({{1'000'000, 1}, {2'000'000, 2}, {3'000'000, 4}, {7'000'000, 8},
                                    {11'000'000, 1}, {11'500'000, 9}, {11'500'000, 9}});
    const std::vector<RateCase> cases = {
        {500'000, 0, {Off, N}, 0},          // before the first change: no change to measure from
        {1'500'000, 1, {One, N}, 1000},     // pulled in from off
        {2'000'000, 2, {One, F}, 1000},     // at the change itself
        {2'999'999, 2, {One, F}, 1000},
        {5'000'000, 4, {One, F}, 250},
        {9'000'000, 8, {One, F}, 250},
        {11'200'000, 1, {One, F}, 2000},
        {12'000'000, 9, {Half, B}, 0}, // after the last change: no next one to time it by
    };
    for (const RateCase& c : cases) {
        const StepperReading r = StepperAt(m, c.atNs);
        EXPECT_EQ(r.coils, c.coils) << "at " << c.atNs;
        EXPECT_EQ(r.step, c.step) << "at " << c.atNs;
        EXPECT_DOUBLE_EQ(r.stepsPerSecond, c.stepsPerSecond) << "at " << c.atNs;
    }
}

TEST(StepperAt, UnknownCoilsAreNotGuessed)
{
    LaneModel m = coilWrites({{1'000, 1}, {2'000, 2}});
    m.Lost(5);
    const StepperReading r = StepperAt(m, 3'000);
    EXPECT_FALSE(r.coils.has_value());
    EXPECT_EQ(r.stepsPerSecond, 0);
}

TEST(BusSegments, OneSegmentPerByteAndUnknownWhereEntriesWereLost)
{
    LaneModel m = coilWrites({{1'000, 0xA5}, {2'000, 0xA5}, {3'000, 0x5A}});
    m.Lost(1);
    m.Add({6'000, Register::Data, 0x80});
    const std::vector<WordSegment> s = WordSegments(m, DataBusLines, 500, 8'000, 1);
    ASSERT_EQ(s.size(), 5u);
    const std::vector<std::tuple<uint64_t, uint64_t, std::optional<LineMask>>> expected = {
        {500, 1'000, 0x00}, {1'000, 3'000, 0xA5}, {3'000, 3'001, 0x5A}, {3'001, 6'000, std::nullopt}, {6'000, 8'000, 0x80}};
    for (size_t k = 0; k < s.size(); ++k) {
        EXPECT_EQ(s[k].fromNs, std::get<0>(expected[k])) << k;
        EXPECT_EQ(s[k].toNs, std::get<1>(expected[k])) << k;
        EXPECT_EQ(s[k].value, std::get<2>(expected[k])) << k;
    }
}

TEST(BusSegments, ADenseStretchIsOneBusySegmentAndCostsNoMoreThanItsColumns)
{
    std::vector<std::pair<uint64_t, uint8_t>> writes;
    for (int k = 0; k < 100'000; ++k) writes.push_back({1'000'000 + uint64_t(k) * 10, uint8_t(k + 1)}); // 1 ms of 10 ns bytes
    writes.push_back({3'000'000, 0x42});
    const LaneModel m = coilWrites(writes);
    const std::vector<WordSegment> s = WordSegments(m, DataBusLines, 0, 4'000'000, 4'000); // 1000 columns of 4 µs
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].value, 0x00u);
    EXPECT_TRUE(s[1].busy);
    EXPECT_EQ(s[1].fromNs, 1'000'000u);
    EXPECT_EQ(s[1].toNs, 1'999'990u); // to the last change, from where the byte holds
    EXPECT_EQ(s[2].value, LineMask(uint8_t(100'000)));
    EXPECT_EQ(s[3].fromNs, 3'000'000u);
    EXPECT_EQ(s[3].value, 0x42u);
}

// The period row: a segment per whole period from rise to rise, its length the
// period's own, nothing before the first rise or after the last, and periods too
// short to show one by one as one busy stretch.
TEST(PeriodSegments, OnePerWholePeriodNoneOpenAndBusyWhenDense)
{
    Lane lane;
    lane.Start(false);
    // Rises at 1, 2.0, 3.1 and 4.3 ms (1000, 1100, 1200 us periods), each 100 us high;
    // then a dense run every 10 us from 10 ms to 11 ms, then quiet.
    for (uint64_t rise : {1'000'000, 2'000'000, 3'100'000, 4'300'000}) {
        lane.Set(rise, true);
        lane.Set(rise + 100'000, false);
    }
    for (uint64_t t = 10'000'000; t < 11'000'000; t += 10'000) {
        lane.Set(t, true);
        lane.Set(t + 5'000, false);
    }
    const std::vector<WordSegment> s = PeriodSegments(lane, 0, 20'000'000, 50'000);
    ASSERT_GE(s.size(), 6u);
    EXPECT_EQ(s[0].fromNs, 0u);
    EXPECT_EQ(s[0].value, 0u) << "before the first rise: no whole period";
    const uint64_t periods[][2] = {{1'000'000, 2'000'000}, {2'000'000, 3'100'000}, {3'100'000, 4'300'000}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s[k + 1].fromNs, periods[k][0]);
        EXPECT_EQ(s[k + 1].toNs, periods[k][1]);
        EXPECT_EQ(s[k + 1].value, 1u);
    }
    EXPECT_EQ(s[4].fromNs, 4'300'000u);
    EXPECT_EQ(s[4].toNs, 10'000'000u);
    EXPECT_EQ(s[4].value, 1u) << "4.3 to 10 ms is a whole period too, however long";
    EXPECT_TRUE(s[5].busy);
    EXPECT_EQ(s[5].fromNs, 10'000'000u);
    EXPECT_EQ(s.back().toNs, 20'000'000u);
    EXPECT_EQ(s.back().value, 0u) << "after the last rise: open";
    EXPECT_EQ(LastRise(lane, 3'000'000), std::optional<uint64_t>(2'000'000));
    EXPECT_EQ(NextRise(lane, 3'100'000), std::optional<uint64_t>(4'300'000));
}

} // namespace

namespace {

TEST(LaneWalk, GivesWhatWordAtAndNextChangeGiveAtEveryChange)
{
    // Lanes with edges, losses and levels said again after them, on four lines.
    lab::LaneModel m;
    m.Start(0, {0x00, 0x7F, 0x00});
    uint64_t t = 0;
    for (int k = 1; k <= 400; ++k) {
        t += 7 + uint64_t(k * 37 % 50);
        m.Add({t, lpt::Register::Data, uint8_t(k * 11 % 16)});
        if (k % 23 == 0) m.Lost(3);
        if (k % 23 == 5) m.Known(t + 3, {uint8_t(k % 16), 0x7F, 0x00});
    }
    const lab::LineMask lines = lab::CoilLines;
    lab::LaneWalk walk(m, lines, 0);
    std::optional<uint64_t> at = 0;
    int changes = 0;
    for (;; ++changes) {
        ASSERT_EQ(walk.Time(), *at);
        ASSERT_EQ(walk.Word(), lab::WordAt(m, lines, *at)) << "at " << *at;
        at = lab::NextChange(m, lines, *at);
        if (!walk.Next()) break;
        ASSERT_TRUE(at) << "the walk went on past " << walk.Time();
    }
    EXPECT_FALSE(at) << "the walk stopped before " << *at;
    EXPECT_GT(changes, 400);
}

} // namespace

// The printer handshake on hand-made lanes: wire levels through the port's
// inversions (control bit 0 set is nStrobe low, status bit 7 clear is Busy high).
namespace {

constexpr uint8_t Ready = 0xDF;      // status: Busy low, nAck high, paper in, selected, no error
constexpr uint8_t BusyHigh = 0x5F;   // the same with Busy high
constexpr uint8_t AckLow = Ready & ~0x40;
constexpr uint8_t StrobeUp = 0x04, StrobeDown = 0x05; // control: nInit high, nStrobe high or low

struct Write {
    uint64_t t;
    Register reg;
    uint8_t value;
};

struct HandshakeCase {
    const char* name;
    std::vector<Write> writes; // after a start at 0 with data 0, the printer ready, nStrobe high
    bool lostBefore = false;   // entries lost before the writes: every line unknown until its register is written
    // What the one byte strobed reads as:
    std::optional<uint8_t> value;
    std::optional<uint64_t> setUpNs, widthNs, ackNs;
    std::optional<bool> busy;
    uint8_t faults;
};

void PrintTo(const HandshakeCase& c, std::ostream* os) { *os << c.name; }

class Handshake : public ::testing::TestWithParam<HandshakeCase> {};

TEST_P(Handshake, TheByteAtEachStrobeAndWhatWasWrongWithIt)
{
    const HandshakeCase& c = GetParam();
    LaneModel m;
    m.Start(0, {0x00, Ready, StrobeUp});
    if (c.lostBefore) m.Lost(3);
    for (const Write& w : c.writes) m.Add({w.t, w.reg, w.value});
    const std::vector<PrinterByte> bytes = PrinterBytes(m, 0, 1'000'000, 10);
    ASSERT_EQ(bytes.size(), 1u);
    const PrinterByte& b = bytes[0];
    EXPECT_EQ(b.strobeNs, 20'000u);
    EXPECT_EQ(b.value, c.value);
    EXPECT_EQ(b.setUpNs, c.setUpNs);
    EXPECT_EQ(b.strobeEndNs ? std::optional<uint64_t>(*b.strobeEndNs - b.strobeNs) : std::nullopt, c.widthNs);
    EXPECT_EQ(b.ackNs, c.ackNs);
    EXPECT_EQ(b.busy, c.busy);
    EXPECT_EQ(int(b.faults), int(c.faults));
    // The row shows the same byte, in a segment from its strobe, flagged the same.
    const std::vector<WordSegment> s = PrinterSegments(m, 0, 1'000'000, 100);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].fromNs, 20'000u);
    EXPECT_EQ(s[0].value, c.value ? std::optional<LineMask>(*c.value) : std::nullopt);
    EXPECT_EQ(int(s[0].faults), int(c.faults));
}

INSTANTIATE_TEST_SUITE_P(
    Printer, Handshake,
    ::testing::Values(
        HandshakeCase{"a good byte, acknowledged",
                      {{10'000, Register::Data, 0x48}, {20'000, Register::Control, StrobeDown}, {25'000, Register::Control, StrobeUp},
                       {30'000, Register::Status, AckLow}, {35'000, Register::Status, Ready}},
                      false, 0x48, 10'000, 5'000, 30'000, false, 0},
        HandshakeCase{"data changed 0.2 us before the strobe",
                      {{10'000, Register::Data, 0x41}, {19'800, Register::Data, 0x48}, {20'000, Register::Control, StrobeDown},
                       {25'000, Register::Control, StrobeUp}},
                      false, 0x48, 200, 5'000, std::nullopt, false, ShortSetUp},
        HandshakeCase{"a strobe of 0.3 us",
                      {{10'000, Register::Data, 0x48}, {20'000, Register::Control, StrobeDown}, {20'300, Register::Control, StrobeUp}},
                      false, 0x48, 10'000, 300, std::nullopt, false, ShortStrobe},
        HandshakeCase{"a byte sent while Busy was high",
                      {{5'000, Register::Status, BusyHigh}, {10'000, Register::Data, 0x48}, {20'000, Register::Control, StrobeDown},
                       {25'000, Register::Control, StrobeUp}},
                      false, 0x48, 10'000, 5'000, std::nullopt, true, WhileBusy},
        HandshakeCase{"Busy raised by the strobe itself is no fault",
                      {{10'000, Register::Data, 0x48}, {20'000, Register::Control, StrobeDown}, {20'000, Register::Status, BusyHigh},
                       {25'000, Register::Control, StrobeUp}, {40'000, Register::Status, Ready}},
                      false, 0x48, 10'000, 5'000, std::nullopt, false, 0},
        HandshakeCase{"a strobe with the data not known",
                      {{15'000, Register::Control, StrobeUp}, {16'000, Register::Status, Ready},
                       {20'000, Register::Control, StrobeDown}, {25'000, Register::Control, StrobeUp}},
                      true, std::nullopt, std::nullopt, 5'000, std::nullopt, false, 0},
        HandshakeCase{"set-up and strobe both short, while Busy",
                      {{5'000, Register::Status, BusyHigh}, {19'900, Register::Data, 0x0D}, {20'000, Register::Control, StrobeDown},
                       {20'100, Register::Control, StrobeUp}},
                      false, 0x0D, 100, 100, std::nullopt, true, ShortSetUp | ShortStrobe | WhileBusy}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Handshake, AStrobeWhoseFallWasLostIsNoByte)
{
    // nStrobe went low somewhere in the lost entries: the edge is put at the loss, not measured.
    LaneModel m;
    m.Start(0, {0x00, Ready, StrobeUp});
    m.Add({10'000, Register::Data, 0x48});
    m.Lost(2);
    m.Add({20'000, Register::Control, StrobeDown});
    m.Add({25'000, Register::Control, StrobeUp});
    EXPECT_TRUE(PrinterBytes(m, 0, 1'000'000, 10).empty());
    EXPECT_TRUE(PrinterSegments(m, 0, 1'000'000, 100).empty());
    EXPECT_EQ(StrobesIn(m, 0, 1'000'000), 0u);
}

TEST(Handshake, SegmentsEndWhereTheDataMovesOnAndDenseStrobesAreBusy)
{
    LaneModel m;
    m.Start(0, {0x00, Ready, StrobeUp});
    const auto strobe = [&](uint64_t t, uint8_t byte) {
        m.Add({t, Register::Data, byte});
        m.Add({t + 1'000, Register::Control, StrobeDown});
        m.Add({t + 2'000, Register::Control, StrobeUp});
    };
    strobe(10'000, 'H');  // its data held until the next byte's
    strobe(50'000, 'E');  // the data cleared 5 us after the strobe
    m.Add({57'000, Register::Data, 0x00});
    for (uint64_t t = 100'000; t < 200'000; t += 10'000) strobe(t, 'x'); // strobes 10 us apart
    strobe(300'000, 'O');                                                 // and the last, held to the end
    const std::vector<WordSegment> s = PrinterSegments(m, 0, 400'000, 20'000);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].fromNs, 11'000u);
    EXPECT_EQ(s[0].toNs, 50'000u) << "to the next byte's data";
    EXPECT_EQ(s[0].value, LineMask('H'));
    EXPECT_EQ(s[1].fromNs, 51'000u);
    EXPECT_EQ(s[1].toNs, 57'000u) << "to the data's change after the strobe";
    EXPECT_TRUE(s[2].busy);
    EXPECT_EQ(s[2].fromNs, 101'000u);
    EXPECT_EQ(s[2].toNs, 191'000u) << "to the last of the dense strobes";
    EXPECT_EQ(s[3].fromNs, 191'000u);
    EXPECT_EQ(s[3].value, LineMask('x')) << "the last of them shows its byte";
    EXPECT_EQ(s[4].fromNs, 301'000u);
    EXPECT_EQ(s[4].toNs, 400'000u);
    EXPECT_EQ(LastStrobe(m, 60'000), std::optional<uint64_t>(51'000));
    EXPECT_EQ(NextStrobe(m, 51'000), std::optional<uint64_t>(51'000));
    EXPECT_EQ(NextStrobe(m, 51'001), std::optional<uint64_t>(101'000));
    EXPECT_EQ(StrobesIn(m, 0, 400'000), 13u);
    EXPECT_EQ(StrobesIn(m, 51'000, 101'000), 1u);
    EXPECT_EQ(StrobesIn(m, 11'500, 301'000), 11u) << "from inside the first strobe";
}

} // namespace
