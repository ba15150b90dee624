// The Value Change Dump: checked line by line against a small fixture, and read
// back by a minimal reader the way a waveform viewer reads it.
#include "VcdReader.h"
#include "capture/LaneModel.h"
#include "files/VcdExport.h"
#include "vcd/VcdWriter.h"

#include <gtest/gtest.h>
#include <sstream>
#include <tuple>

using lpt::Register;

namespace {

TEST(VcdWriter, MatchesTheFixture)
{
    std::ostringstream out;
    lpt::VcdWriter vcd(out, 1'000'000'000, lpt::VcdWriter::LevelsOf({{0x00, 0x7F, 0x00}}));
    vcd.Entry({1'000'000'500, Register::Data, 0x01});
    vcd.Entry({1'000'000'700, Register::Data, 0x01}); // no change, no stamp
    vcd.Entry({1'000'001'000, Register::Control, 0x01});
    vcd.Gap(1'000'002'000);
    vcd.Entry({1'000'003'000, Register::Status, 0x77});
    vcd.Finish(1'000'004'000);
    const std::string text = out.str();
    const std::string body = text.substr(text.find("$enddefinitions"));
    EXPECT_NE(text.find("$timescale 1ns $end"), std::string::npos);
    EXPECT_NE(text.find("$var wire 1 A D0 $end"), std::string::npos);
    EXPECT_NE(text.find("$var wire 1 I nStrobe $end"), std::string::npos);
    EXPECT_NE(text.find("$var wire 1 Q Busy $end"), std::string::npos);
    EXPECT_EQ(body,
              "$enddefinitions $end\n#0\n$dumpvars\n"
              "0A\n0B\n0C\n0D\n0E\n0F\n0G\n0H\n" // D0-D7 low
              "1I\n1J\n0K\n1L\n"                  // nStrobe, nAutoFd high; nInit low; nSelectIn high
              "1M\n1N\n1O\n1P\n1Q\n"              // every input pulled up
              "$end\n"
              "#500\n1A\n"
              "#1000\n0I\n"
              "#2000\nxA\nxB\nxC\nxD\nxE\nxF\nxG\nxH\nxI\nxJ\nxK\nxL\nxM\nxN\nxO\nxP\nxQ\n"
              "#3000\n0M\n1N\n1O\n1P\n1Q\n"
              "#4000\n");
}

TEST(VcdExport, TheLanesOfAWindowReadBackAsTheyWere)
{
    lab::LaneModel m;
    m.Start(0, {0x00, 0x7F, 0x00});
    for (int k = 1; k <= 10; ++k) m.Add({uint64_t(k) * 1000, Register::Data, uint8_t(k & 1)});
    m.Add({10'500, Register::Status, 0xFF}); // Busy pin goes low
    m.Lost(3);
    m.Add({12'000, Register::Data, 0x00});

    std::ostringstream out;
    lab::WriteVcd(m, 2'500, 13'000, out); // from between two edges
    const ParsedVcd p = ParseVcd(out.str());
    EXPECT_EQ(p.timescale, "1ns");
    const std::vector<std::pair<uint64_t, char>> d0 = {
        {0, '0'}, {500, '1'}, {1500, '0'}, {2500, '1'}, {3500, '0'}, {4500, '1'},
        {5500, '0'}, {6500, '1'}, {7500, '0'}, {8001, 'x'}, {9500, '0'}};
    EXPECT_EQ(p.wires.at("D0"), d0);
    const std::vector<std::pair<uint64_t, char>> busy = {{0, '1'}, {8000, '0'}, {8001, 'x'}};
    EXPECT_EQ(p.wires.at("Busy"), busy);
    EXPECT_EQ(p.wires.at("D1"), (std::vector<std::pair<uint64_t, char>>{{0, '0'}, {8001, 'x'}, {9500, '0'}}));
    EXPECT_EQ(p.wires.size(), 17u);
}

} // namespace

namespace {

struct UnitCase {
    uint64_t spanNs, finestNs, unitNs;
};

TEST(VcdWriter, TheUnitKeepsTheSpanWithinWhatViewersHoldAndTheFinestIntervalResolved)
{
    const UnitCase cases[] = {
        {4'000, 500, 1},                          // a short dump: to the nanosecond
        {100'000'000, 0, 1},                      // one change or none: the span alone decides
        {100'000'001, 0, 10},                     // one nanosecond past 10^8 units
        {2'000'000'000, 250'000, 100},            // 2 s of stepdrive: phases 250 µs apart
        {2'000'000'000, 100, 100},                // ... however close two changes come
        {262'000'000'000, 1'000'000, 10'000},     // a full journal of a 500 Hz wave
        {10'000'000, 1'000'000, 1'000},           // slow changes on a short span: 1000 units apart
        {UINT64_MAX, 0, 1'000'000'000},           // never coarser than a second
    };
    for (const UnitCase& c : cases) {
        const uint64_t unit = lpt::VcdWriter::ChooseUnitNs(c.spanNs, c.finestNs);
        EXPECT_EQ(unit, c.unitNs) << c.spanNs << " ns, finest " << c.finestNs;
        if (c.spanNs < UINT64_MAX / 2) {
            EXPECT_LE(c.spanNs / unit, lpt::VcdWriter::MaxSamples);
        }
    }
    for (uint64_t unit = 1; unit <= 1'000'000'000; unit *= 10)
        EXPECT_EQ(lpt::VcdWriter::ParseUnit(lpt::VcdWriter::UnitText(unit)), unit);
    EXPECT_EQ(lpt::VcdWriter::UnitText(100'000), "100us");
    for (const char* bad : {"", "2ns", "1 ns", "1000ns", "10s", "1NS", "ns"})
        EXPECT_FALSE(lpt::VcdWriter::ParseUnit(bad)) << bad;
}

// The dump of a few changes of D0 and D1 in a unit of 100 ns.
std::string in100ns(const std::vector<std::tuple<uint64_t, lpt::Line, char>>& changes, uint64_t endNs)
{
    std::ostringstream out;
    lpt::VcdWriter vcd(out, 0, lpt::VcdWriter::LevelsOf({{0x00, 0x7F, 0x00}}), 100);
    for (const auto& [t, line, level] : changes) vcd.Set(t, line, level);
    vcd.Finish(endNs);
    const std::string text = out.str();
    return text.substr(text.find("$dumpvars"));
}

TEST(VcdWriter, TimesRoundToTheUnitInOrderAndALineShowsItsLastLevelWithinOne)
{
    const std::string head = "$dumpvars\n0A\n0B\n0C\n0D\n0E\n0F\n0G\n0H\n1I\n1J\n0K\n1L\n1M\n1N\n1O\n1P\n1Q\n$end\n";
    using lpt::Line;
    // To the nearest unit, either side of half of it.
    EXPECT_EQ(in100ns({{1049, Line::D0, '1'}, {1051, Line::D0, '0'}}, 2000), head + "#10\n1A\n#11\n0A\n#20\n");
    // A pulse inside one unit vanishes; a line changing twice in one unit shows the last level.
    EXPECT_EQ(in100ns({{1010, Line::D0, '1'}, {1040, Line::D0, '0'}, {1060, Line::D1, '1'}}, 1100),
              head + "#11\n1B\n");
    EXPECT_EQ(in100ns({{1010, Line::D0, '1'}, {1040, Line::D0, 'x'}}, 1100), head + "#10\nxA\n#11\n");
    // Two lines in one unit keep the order they came in.
    EXPECT_EQ(in100ns({{1020, Line::D1, '1'}, {1030, Line::D0, '1'}}, 1030), head + "#10\n1B\n1A\n");
}

TEST(VcdWriter, AUnitAskedForIsRefusedWhenTheSpanWouldTakeTooManyAndStatedWhenTaken)
{
    std::ostringstream out;
    lpt::VcdWriter vcd(out, 0, lpt::VcdWriter::LevelsOf({{0x00, 0x7F, 0x00}}), 1);
    vcd.Set(5, lpt::Line::D0, '1');
    try {
        vcd.Finish(2'000'000'000);
        ADD_FAILURE() << "2 s at 1 ns written";
    } catch (const std::range_error& e) {
        EXPECT_STREQ(e.what(), "a unit of 1ns would take 2000000000 samples for 2.000000000 s, more than viewers "
                               "hold (100000000); use 100ns or coarser");
    }
    EXPECT_EQ(out.str(), "");

    std::ostringstream chosen;
    lpt::VcdWriter auto_(chosen, 0, lpt::VcdWriter::LevelsOf({{0x00, 0x7F, 0x00}}));
    auto_.Finish(2'000'000'000);
    EXPECT_NE(chosen.str().find("$comment 2.000000000 s span in 20000000 units of 100ns (chosen for the span"),
              std::string::npos)
        << chosen.str();
    EXPECT_NE(chosen.str().find("$timescale 100ns $end"), std::string::npos);
    EXPECT_NE(chosen.str().find("#20000000\n"), std::string::npos);
}

// An export's place on lptlab's axis: written as WriteVcd writes it and read
// back to the nanosecond on either side of 0, and nothing read from a header
// that says it otherwise or not at all.
TEST(VcdAxisNote, ReadsBackWhereTheDumpLayOnTheAxis)
{
    lab::LaneModel m;
    m.Start(5'000'000'000, {0, 0x7F, 0});
    m.Add({5'000'100'000, Register::Data, 1});
    for (int64_t start : {int64_t(-1'609'347'012), int64_t(0), int64_t(389'500'000), int64_t(-1), int64_t(4'000'000'000'000)}) {
        std::ostringstream out;
        lab::VcdNotes notes;
        notes.axisStartNs = start;
        notes.zeroIs = "the end of the stopped capture";
        lab::WriteVcd(m, 5'000'000'000, 5'000'200'000, out, notes);
        std::istringstream in(out.str());
        const std::optional<lab::AxisNote> note = lab::ReadAxisNote(in);
        ASSERT_TRUE(note) << out.str().substr(0, 500);
        EXPECT_EQ(note->startNs, start);
        EXPECT_EQ(note->zeroIs, "the end of the stopped capture");
        EXPECT_NE(out.str().find(" to " + lab::SignedSeconds(start + 200'000) + " $end"), std::string::npos) << out.str().substr(0, 500);
    }
    for (const char* header : {"$comment on lptlab's time axis, where 0 is x, this dump runs from 1.000000000 s to +2.000000000 s $end\n",
                               "$comment on lptlab's time axis, where 0 is x, this dump runs from +1.5 s to +2.000000000 s $end\n",
                               "$comment on lptlab's time axis, where 0 is x $end\n",
                               "$comment on lptlab's time axis, where 0 is x, this dump runs from +12345678901.000000000 s $end\n",
                               "$enddefinitions $end\n$comment on lptlab's time axis, where 0 is x, this dump runs from +1.000000000 s $end\n",
                               "$timescale 1ns $end\n"}) {
        std::istringstream in(header);
        EXPECT_FALSE(lab::ReadAxisNote(in)) << header;
    }
}

} // namespace
