// Any tool's declarations on the analyser's lanes: signals named as port lines
// on those lines, every other one on a lane left free, in the file's order, under
// its own name told apart by its scopes; a vector as its bits, the first that fits
// the data lanes read whole by the bus row.
#include "sources/VcdFile.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace lab;

namespace {

// The header and the changes are parsed in one go from memory; a refused dump throws and fails the
// test that called.
VcdTrace read(const std::string& text)
{
    std::istringstream in(text);
    return ReadVcd(in, "t.vcd");
}

// One header and the layout it must give, `signals` in the order of their declarations. A case
// that leaves out busLines and busName expects no vector for the bus row.
struct Laid {
    const char* what;
    std::string header; // between $timescale and $enddefinitions
    std::vector<VcdSignal> signals;
    LineMask busLines = 0;
    std::string busName;
};

// Puts a layout into one string, so that a single comparison covers names, lanes, order and port
// lines, and a failure prints both layouts whole. Busy and D0 as port lines give "Busy@16(port)
// D0@0(port) ", with a space after the last one too.
std::string shown(const std::vector<VcdSignal>& signals)
{
    std::string text;
    for (const VcdSignal& s : signals) text += s.name + "@" + std::to_string(s.lane) + (s.portLine ? "(port) " : " ");
    return text;
}

TEST(VcdSignals, AreLaidOnLanesInTheFilesOrderUnderTheirNames)
{
    // Lanes are not simply handed out in order: port lines and a vector that fits the data lanes
    // take theirs first. So clk, declared ahead of data[3:0], lands on lane 4, and enable takes
    // lane 1 because clk has 0. In the control character case the final b is written \x62, since a
    // hex escape swallows every hex digit after it and \x07b would be one character.
    const std::vector<Laid> cases = {
        {"sigrok-cli's channels",
         "$scope module libsigrok $end $var wire 1 ! clk $end $var wire 1 \" data $end $var wire 1 # cs $end $upscope $end",
         {{"clk", 0, false}, {"data", 1, false}, {"cs", 2, false}}},
        {"the port's own lines, in any case",
         "$var wire 1 ! busy $end $var wire 1 \" D0 $end",
         {{"Busy", 16, true}, {"D0", 0, true}}},
        {"port lines keep theirs, the others take the lanes left",
         "$var wire 1 ! clk $end $var wire 1 \" d3 $end $var wire 1 # enable $end",
         {{"clk", 0, false}, {"D3", 3, true}, {"enable", 1, false}}},
        {"the port's data as a vector",
         "$var wire 3 ! D [2:0] $end",
         {{"D2", 2, true}, {"D1", 1, true}, {"D0", 0, true}}},
        {"a vector as its bits, on the data lanes for the bus row",
         "$var reg 1 ! clk $end $var wire 4 \" data [3:0] $end",
         {{"clk", 4, false}, {"data[3]", 3, false}, {"data[2]", 2, false}, {"data[1]", 1, false}, {"data[0]", 0, false}},
         0x0F, "data[3:0]"},
        {"a rising range: its left bit is the most significant",
         "$var wire 2 ! v [0:1] $end",
         {{"v[0]", 1, false}, {"v[1]", 0, false}}, 0x03, "v[0:1]"},
        {"a vector wider than the data lanes: laid in order, no bus",
         "$var wire 9 ! w [8:0] $end",
         {{"w[8]", 0, false}, {"w[7]", 1, false}, {"w[6]", 2, false}, {"w[5]", 3, false}, {"w[4]", 4, false},
          {"w[3]", 5, false}, {"w[2]", 6, false}, {"w[1]", 7, false}, {"w[0]", 8, false}}},
        {"a name two scopes share, told apart by as many scopes as it takes",
         "$scope module tb $end $var reg 1 ! clk $end $var reg 1 \" go $end "
         "$scope module a $end $scope module u $end $var wire 1 ! clk $end $upscope $end $upscope $end "
         "$scope module b $end $scope module u $end $var wire 1 # clk $end $upscope $end $upscope $end $upscope $end",
         {{"tb.clk", 0, false}, {"go", 1, false}, {"a.u.clk", 2, false}, {"b.u.clk", 3, false}}},
        {"a port line's name again: only the first is the line",
         "$scope module top $end $var wire 1 ! D0 $end $scope module sub $end $var wire 1 \" D0 $end $upscope $end $upscope $end",
         {{"D0", 0, true}, {"sub.D0", 1, false}}},
        {"a name with control characters, and one too long to label a lane",
         "$var wire 1 ! a\x01\x1b]0;x\x07\x62 $end $var wire 1 \" " + std::string(40, 'n') + " $end",
         {{"a??]0;x?b", 0, false}, {std::string(32, 'n'), 1, false}}},
        {"seventeen signals, every lane",
         [] {
             std::string h;
             // The codes run from '!' to '1', seventeen different printable characters. The fourth
             // is a lone '$', which must be taken as a code and not as the start of a keyword.
             for (int k = 0; k < 17; ++k) h += "$var wire 1 " + std::string(1, char('!' + k)) + " s" + std::to_string(k) + " $end ";
             return h;
         }(),
         [] {
             std::vector<VcdSignal> s;
             for (int k = 0; k < 17; ++k) s.push_back({"s" + std::to_string(k), k, false});
             return s;
         }()},
    };
    for (const Laid& c : cases) {
        // Two time stamps and no change: the layout has to come from the declarations alone.
        const VcdTrace t = read("$timescale 1ns $end\n" + c.header + "\n$enddefinitions $end\n#0\n#10\n");
        EXPECT_EQ(shown(t.fileSignals), shown(c.signals)) << c.what;
        EXPECT_EQ(t.busLines, c.busLines) << c.what;
        EXPECT_EQ(t.busName, c.busName) << c.what;
        for (int k = 0; k < lpt::LineCount; ++k) {
            // Worked out from the expected signals rather than the trace's own, so a lane wrongly
            // marked present fails as surely as one left out.
            const bool used = std::any_of(c.signals.begin(), c.signals.end(), [k](const VcdSignal& s) { return s.lane == k; });
            EXPECT_EQ(t.present[k], used) << c.what << ", lane " << k;
        }
    }
}

TEST(VcdSignals, ChangesReachEveryLaneTheirCodeStandsFor)
{
    // Icarus Verilog's way: one net in two scopes under one code, and a vector's
    // value written whole, its missing leading bits 0.
    const VcdTrace t = read("$timescale 1ps $end\n$scope module tb $end $var reg 1 \" clk $end $var wire 4 ! count [3:0] $end\n"
                            "$scope module dut $end $var wire 1 \" clk $end $upscope $end $upscope $end\n$enddefinitions $end\n"
                            "#0 $dumpvars b0 ! 0\" $end\n#5000 1\" b1 !\n#10000 0\" b110 !\n#15000 1\" bx1 !\n");
    // The checks below go by lane number, so they mean nothing unless the layout holds. The count
    // vector takes lanes 0 to 3 and pushes the clk declared before it to 4.
    ASSERT_EQ(shown(t.fileSignals), "tb.clk@4 count[3]@3 count[2]@2 count[1]@1 count[0]@0 dut.clk@5 ");
    constexpr uint64_t Z = FileZeroNs; // where the lanes hold the file's time 0
    // Both lanes must follow the one code '"'. At 1 ps a tick, #5000 is 5 ns.
    for (int lane : {4, 5}) EXPECT_EQ(t.lanes[lane].Edges(), (std::deque<uint64_t>{Z + 5, Z + 10, Z + 15})) << lane;
    // count is written as 0, 1, 110 and x1, which is 0000, 0001, 0110 and xxx1 over its four bits.
    // Bit 0 therefore changes at every stamp after the first.
    EXPECT_EQ(t.lanes[0].Edges(), (std::deque<uint64_t>{Z + 5, Z + 10, Z + 15}));
    // Bits 1 and 2 rise with 0110 at 10 ns; turning unknown at 15 ns adds no edge.
    EXPECT_EQ(t.lanes[1].Edges(), (std::deque<uint64_t>{Z + 10}));
    EXPECT_EQ(t.lanes[2].Edges(), (std::deque<uint64_t>{Z + 10}));
    EXPECT_TRUE(t.lanes[2].UnknownAt(Z + 15)) << "an x written as the leading bit fills the bits above it";
    // Still known between the two writes: the x counts from its own stamp on, not from the edge
    // before it.
    EXPECT_FALSE(t.lanes[2].UnknownAt(Z + 12));
    EXPECT_TRUE(t.lanes[7].UnknownAt(Z + 12)) << "a lane no signal lies on is unknown throughout";
}

} // namespace
