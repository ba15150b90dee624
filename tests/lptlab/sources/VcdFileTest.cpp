// Reading a Value Change Dump back into lanes: our own writer's dumps give the
// lanes they were written from, other tools' dumps are read as they mean, and
// a file that is not what lptlab can show is refused with its name and line.
#include "capture/LaneModel.h"
#include "files/VcdExport.h"
#include "sources/VcdFile.h"
#include "vcd/VcdWriter.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace lab;
using lpt::Line;
using lpt::Register;

namespace {

// Parses from memory under the name t.vcd, which is why the messages expected further down begin
// with it. A VcdError passes through to the caller, so a test that expects a readable dump fails
// if it is refused.
VcdTrace read(const std::string& text)
{
    std::istringstream in(text);
    return ReadVcd(in, "t.vcd");
}

// The lanes hold a file's times FileZeroNs after their own 0.
constexpr uint64_t Z = FileZeroNs;

// Takes edge times from a clock on which the dump began at `by` to the lanes' own times. The
// subtraction is unsigned, so no edge may lie before `by`: with by = 5'000'000'000, an edge at
// 5'000'001'000 becomes Z + 1'000.
std::deque<uint64_t> shifted(const std::deque<uint64_t>& edges, uint64_t by)
{
    std::deque<uint64_t> out;
    for (uint64_t e : edges) out.push_back(e - by + Z);
    return out;
}

TEST(VcdFile, TheWritersDumpReadsBackAsTheLanesItWasWrittenFrom)
{
    // Well away from 0, so that absolute times kept by mistake would not come out at Z.
    const uint64_t start = 5'000'000'000;
    const lpt::RegisterValues regs = {0x00, 0x7F, 0x04};
    // The two data writes at start + 2'000 put D1's rise and D0's fall at one instant. The control
    // write, 0x04 to 0x0B, flips all four low bits; the status write, 0x7F to 0xF7, flips bits 7
    // and 3.
    const std::vector<lpt::JournalEntry> entries = {
        {start + 1'000, Register::Data, 0x01},   {start + 2'000, Register::Data, 0x03},
        {start + 2'000, Register::Data, 0x02},   {start + 3'500, Register::Control, 0x0B},
        {start + 4'000, Register::Status, 0xF7}, {start + 9'000, Register::Data, 0x81},
    };
    LaneModel model;
    model.Start(start, regs);
    std::ostringstream out;
    lpt::VcdWriter vcd(out, start, lpt::VcdWriter::LevelsOf({regs[0], regs[1], regs[2]}));
    for (size_t k = 0; k < entries.size(); ++k) {
        model.Add(entries[k]);
        vcd.Entry(entries[k]);
        // Lost is given a count but no time, Gap a time but no count. The comparison of `from`
        // below holds both to the same start of the unknown stretch.
        if (k == 3) { // entries lost after the control write
            model.Lost(2);
            vcd.Gap(entries[k].timeNs + 1);
        }
    }
    // The dump ends 1'000 ns after its last entry, so lastNs must come from this call: Z + 10'000,
    // not Z + 9'000.
    vcd.Finish(start + 10'000);

    const VcdTrace t = read(out.str());
    EXPECT_EQ(t.timescale, "1ns");
    EXPECT_EQ(t.firstNs, Z);
    EXPECT_EQ(t.lastNs, Z + 10'000u);
    for (int k = 0; k < lpt::LineCount; ++k) {
        const Lane& want = model.LaneOf(lpt::LineAt(k));
        const Lane& got = t.lanes[k];
        const char* name = lpt::Info(lpt::LineAt(k)).name;
        EXPECT_TRUE(t.present[k]) << name;
        // Edges holds times only, so a lane and its inverse would have equal edges; the level
        // ahead of the first edge tells them apart.
        EXPECT_EQ(got.LevelAfter(-1), want.LevelAfter(-1)) << name;
        EXPECT_EQ(got.Edges(), shifted(want.Edges(), start)) << name;
        // Stops the test on a mismatch, because the loop below indexes both lists by the count of
        // one.
        ASSERT_EQ(got.UnknownStretches().size(), want.UnknownStretches().size()) << name;
        for (size_t u = 0; u < got.UnknownStretches().size(); ++u) {
            EXPECT_EQ(got.UnknownStretches()[u].from, want.UnknownStretches()[u].from - start + Z) << name;
            const uint64_t to = want.UnknownStretches()[u].to;
            // Open marks a stretch with no end and is not a time, so it is compared as it stands;
            // shifting it would turn it into another number.
            EXPECT_EQ(got.UnknownStretches()[u].to, to == Interval::Open ? to : to - start + Z) << name;
        }
    }
}

TEST(VcdFile, AnExportedWindowReadsBackIntoAModelWithTheSameLevels)
{
    LaneModel m;
    m.Start(0, {0x00, 0x7F, 0x00});
    for (int k = 1; k <= 20; ++k) m.Add({uint64_t(k) * 1000, Register::Data, uint8_t(k * 5)});
    std::ostringstream out;
    WriteVcd(m, 2'500, 18'000, out);
    const VcdTrace t = read(out.str());
    LaneModel back;
    back.Load(t.lanes, t.firstNs, t.lastNs);
    EXPECT_EQ(back.FirstNs(), Z);
    EXPECT_EQ(back.LastNs(), Z + 15'500u);
    // Entry 18 falls exactly on the window's end, 18'000, and must stay out: the last value is
    // entry 17's, 85, not 90.
    EXPECT_EQ(back.Registers()[0], uint8_t(17 * 5)) << "the registers the last levels stand for";
    for (int k = 0; k < lpt::LineCount; ++k)
        for (uint64_t at = 0; at < 15'500; at += 250)
            EXPECT_EQ(back.LaneOf(lpt::LineAt(k)).LevelAt(Z + at), m.LaneOf(lpt::LineAt(k)).LevelAt(at + 2'500))
                << lpt::Info(lpt::LineAt(k)).name << " at " << at;
}

TEST(VcdFile, ReadsOtherToolsDumps)
{
    // Microsecond ticks of 10, a vector for the data bus, wires nested in scopes
    // and named in another case, values before any time stamp, z for a line let go.
    const VcdTrace t = read("$date today $end\n$timescale 10 us $end\n"
                            "$scope module top $end $scope module port $end\n"
                            "$var wire 8 # D [7:0] $end\n$var reg 1 ! busy $end\n$var wire 1 % NSTROBE $end\n"
                            "$upscope $end $upscope $end\n$enddefinitions $end\n"
                            "$dumpvars b0 # 1! x% $end\n"
                            "#3\nb101 #\n#5 0! 1%\n#7\nb1x000001 #\nz!\n#9\n");
    // Nothing is stamped before #3, yet the trace begins at the file's time 0, where the $dumpvars
    // values hold. A tick is 10'000 ns, so the bare #9 ends it at 90'000.
    EXPECT_EQ(t.firstNs, Z);
    EXPECT_EQ(t.lastNs, Z + 90'000u);
    const Lane& d0 = t.lanes[int(Line::D0)];
    // b101 is short for 00000101, so D0 and D2 rise at #3. At #7, b1x000001 keeps D0 high, which
    // gives it no second edge, drops D2, raises D7 and leaves D6 unknown.
    EXPECT_EQ(d0.Edges(), (std::deque<uint64_t>{Z + 30'000}));
    EXPECT_EQ(t.lanes[int(Line::D2)].Edges(), (std::deque<uint64_t>{Z + 30'000, Z + 70'000}));
    EXPECT_TRUE(t.lanes[int(Line::D6)].UnknownAt(Z + 70'000));
    EXPECT_TRUE(t.lanes[int(Line::D7)].LevelAt(Z + 70'000));
    // Busy starts high and falls at #5. The z at #7 makes it unknown without adding an edge.
    EXPECT_EQ(t.lanes[int(Line::Busy)].Edges(), (std::deque<uint64_t>{Z + 50'000}));
    EXPECT_TRUE(t.lanes[int(Line::Busy)].UnknownAt(Z + 80'000));
    EXPECT_TRUE(t.lanes[int(Line::nStrobe)].UnknownAt(Z));
    EXPECT_FALSE(t.lanes[int(Line::nStrobe)].UnknownAt(Z + 50'000));
    EXPECT_TRUE(t.lanes[int(Line::nStrobe)].LevelAt(Z + 50'000));
    EXPECT_FALSE(t.present[int(Line::nAck)]);
    EXPECT_TRUE(t.lanes[int(Line::nAck)].UnknownAt(Z + 40'000)) << "no wire: unknown throughout";
}

TEST(VcdFile, TimescalesFromSecondsToFemtoseconds)
{
    // Each number is where tick 2'000'000 falls in nanoseconds. That tick is large enough for
    // femtoseconds to reach whole nanoseconds (2'000'000 fs is 2 ns), while at 1 s it gives 2e15,
    // which still fits 64 bits.
    const std::vector<std::pair<const char*, uint64_t>> cases = {
        {"1s", 2'000'000'000'000'000}, {"100 ms", 200'000'000'000'000}, {"1us", 2'000'000'000},
        {"10ns", 20'000'000},          {"100ps", 200'000},               {"1 fs", 2}};
    for (auto [scale, ns] : cases) {
        // The line falls at the last stamp, so that fall is the lane's last edge and the one
        // checked.
        const VcdTrace t = read(std::string("$timescale ") + scale + " $end $var wire 1 ! D0 $end $enddefinitions $end\n"
                                "#0 0! #2 1! #2000000 0!\n");
        EXPECT_EQ(t.lanes[0].Edges().back(), Z + ns) << scale;
    }
}

// `message` is the whole text of the error, file name and line included, not a part to search for.
struct BadCase {
    const char* text;
    const char* message;
};

class MalformedVcd : public ::testing::TestWithParam<BadCase> {};

// The failure is reached only when read returns; an exception of another type is not caught here
// and fails the test too.
TEST_P(MalformedVcd, IsRefusedWithItsNameAndLine)
{
    try {
        read(GetParam().text);
        ADD_FAILURE() << "read without complaint: " << GetParam().text;
    } catch (const VcdError& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

constexpr const char* Head = "$timescale 1ns $end\n$var wire 1 ! D0 $end\n$enddefinitions $end\n";

INSTANTIATE_TEST_SUITE_P(
    Refused, MalformedVcd,
    ::testing::Values(
        BadCase{"", "t.vcd:1: is empty, not a VCD"},
        BadCase{"\n\nPK\x03\x04 zip", "t.vcd:3: not a VCD: it begins with 'PK\\x03\\x04'"},
        BadCase{"$timescale 1ns $end\n$var wire 1 ! D0 $end\n", "t.vcd:3: the header has no $enddefinitions"},
        BadCase{"$timescale 1ns $end\n$var wire 1 ! D0\n", "t.vcd:3: $var has no $end"},
        BadCase{"$timescale 3 ns $end\n", "t.vcd:1: timescale '3ns' is not 1, 10 or 100 of s, ms, us, ns, ps or fs"},
        BadCase{"$var wire 3 ! D [7:0] $end\n", "t.vcd:1: $var 'D' is 3 bits wide, but its range '[7:0]' is not"},
        BadCase{"$var wire 0 ! clk $end\n", "t.vcd:1: $var 'clk' is 0 bits wide"},
        BadCase{"$var wire 1 ! clk [2]x $end\n", "t.vcd:1: $var 'clk' has a range '[2]x' that is not [n] or [m:n]"},
        BadCase{"$var wire 8 ! a [7:0] $end\n$var wire 8 \" b [7:0] $end\n$var wire 7 # c [6:0] $end\n$enddefinitions $end\n",
                "t.vcd:4: the file has 23 one-bit signals; lptlab shows at most 17"},
        BadCase{"$var wire 99999999999 ! wide $end\n$enddefinitions $end\n",
                "t.vcd:2: the file has more than 1000000000 one-bit signals; lptlab shows at most 17"},
        BadCase{"$var wire 64 ! wide $end\n$var wire 1 \" clk $end\n$enddefinitions $end\n",
                "t.vcd:3: the file has 65 one-bit signals; lptlab shows at most 17"},
        BadCase{"$comment none $end $enddefinitions $end\n", "t.vcd:1: the file has no wires"},
        BadCase{"$timescale 1ns $end\n$var wire 1 ! D0 $end\n$enddefinitions $end\n#5\n1!\n#4\n", "t.vcd:6: time '#4' goes back"},
        BadCase{"$timescale 1ns $end\n$var wire 1 ! D0 $end\n$enddefinitions $end\n#5\n1?\n",
                "t.vcd:5: a change of '?', which no $var names"},
        BadCase{"$timescale 1ns $end\n$var wire 1 ! D0 $end\n$enddefinitions $end\n#5\nq!\n",
                "t.vcd:5: 'q!' is neither a time nor a change"},
        BadCase{"$timescale 1ns $end\n$var wire 1 ! D0 $end\n$enddefinitions $end\n#1x\n", "t.vcd:4: '1x' is not a time"},
        BadCase{"$timescale 1ns $end\n$var wire 1 ! D0 $end\n$enddefinitions $end\n#1\nb102 !\n",
                "t.vcd:5: '102' is not a level"},
        BadCase{"$timescale 1ns $end\n$var real 1 ! D0 $end\n$enddefinitions $end\n#1\nr1.5 !\n",
                "t.vcd:5: a real value: no line of the port carries one"}));

TEST(VcdFile, AFileThatCannotBeOpenedIsNamedWithTheReason)
{
    // No line number here, as no text was read; the reason is the system's own wording. On Linux a
    // directory can be opened for reading and fails only when read, so "/" covers an error that
    // comes later than a missing file's.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/nonexistent/trace.vcd", "/nonexistent/trace.vcd: No such file or directory"},
        {"/", "/: Is a directory"}};
    for (const auto& [path, message] : cases) {
        try {
            ReadVcdFile(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const VcdError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

} // namespace
