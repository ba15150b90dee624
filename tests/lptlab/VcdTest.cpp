// The Value Change Dump: checked line by line against a small fixture, and read
// back by a minimal reader the way a waveform viewer reads it.
#include "LaneModel.h"
#include "VcdExport.h"
#include "VcdReader.h"
#include "VcdWriter.h"

#include <gtest/gtest.h>
#include <sstream>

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
