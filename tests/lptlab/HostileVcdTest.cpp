// Files from anyone: a dump that is damaged, huge or built to hurt opens in
// time and memory in proportion to its size, or is refused with a message that
// cannot act on the terminal it is printed to.
#include "LaneModel.h"
#include "MotorModel.h"
#include "VcdFeed.h"
#include "VcdFile.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace lab;

namespace {

VcdTrace read(const std::string& text)
{
    std::istringstream in(text);
    return ReadVcd(in, "t.vcd");
}

// `stretches` times, D0 to D3 go unknown and come back with the next coil pattern.
std::string unknownStretches(int stretches)
{
    std::ostringstream out;
    out << "$timescale 1ns $end\n$var wire 4 ! D [3:0] $end\n$enddefinitions $end\n#0\nb0001 !\n";
    static const char* const Coils[] = {"0001", "0010", "0100", "1000"};
    for (int k = 1; k <= stretches; ++k)
        out << '#' << k * 100 << "\nbxxxx !\n#" << k * 100 + 50 << "\nb" << Coils[k % 4] << " !\n";
    return out.str();
}

// The stretches of unknown level looked at while opening a file of `stretches` of them.
uint64_t looksToOpen(int stretches)
{
    auto feed = std::make_unique<VcdFeed>(read(unknownStretches(stretches)), "t.vcd");
    LaneModel lanes;
    MotorModel motor;
    const uint64_t before = StretchesLookedAt();
    feed->Begin(lanes, motor);
    return StretchesLookedAt() - before;
}

TEST(HostileVcd, OpeningCostsInProportionToTheUnknownStretches)
{
    // Eight times the stretches may cost eight times the work and a little more
    // for the searches; work that grows with their square costs 64 times.
    const uint64_t small = looksToOpen(500), large = looksToOpen(4000);
    ASSERT_GT(small, 0u);
    EXPECT_LT(large, 16 * small) << "500 stretches: " << small << " looks, 4000: " << large;
}

} // namespace
