// Finding edges and pattern matches in recorded lanes, forward and back, within
// the stretch that has data.
#include "capture/Search.h"

#include <gtest/gtest.h>

using namespace lab;
using lpt::Line;
using lpt::Register;

namespace {

constexpr uint64_t Us = 1000;

// D1 rises at 20 us and falls at 30; D3..D0 read 0001 from 10 to 20, from 30 to
// 50 and from 60 on; Busy is low from 40 to 70 us (the port inverts S.7).
LaneModel fixture()
{
    LaneModel m;
    // The second byte is the status register: with bit 7 clear Busy reads high, so the 17-line
    // pattern cannot match yet.
    m.Start(0, {0x00, 0x7F, 0x00});
    m.Add({10 * Us, Register::Data, 0x01});
    // D0 stays high while D1 rises, so 0001 ends here, but x0x1, which ignores D1, stays true from
    // 10 to 50 us.
    m.Add({20 * Us, Register::Data, 0x03});
    m.Add({30 * Us, Register::Data, 0x01});
    // Setting bit 7 takes Busy low while the data stays at 0001: the 17-line pattern starts here,
    // but plain 0001 has been true since 30 us and gets no new match.
    m.Add({40 * Us, Register::Status, 0xFF});
    m.Add({50 * Us, Register::Data, 0x00});
    m.Add({60 * Us, Register::Data, 0x01});
    m.Add({70 * Us, Register::Status, 0x7F});
    return m;
}

struct FindCase {
    const char* what;
    const char* pattern; // nullptr: an edge of D1
    bool forward;
    uint64_t fromUs;
    // Zero can stand for none because the first write comes at 10 us, so no expected edge or match
    // lies at 0.
    uint64_t foundUs; // 0: none
    // The default reaches past the last write at 70 us; 15 cuts off the edge at 20, and 35 the
    // match at 40.
    uint64_t knownToUs = 100;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.what; }

class Find : public ::testing::TestWithParam<FindCase> {};

TEST_P(Find, LandsOnTheNextOrPreviousOneInsideTheData)
{
    const LaneModel m = fixture();
    const FindCase& c = GetParam();
    const TimeSpan known{0, c.knownToUs * Us};
    uint64_t found = 0;
    if (!c.pattern) {
        const Lane& d1 = m.LaneOf(Line::D1);
        // Both directions leave out the starting time itself: from 20 us forward gives 30, and
        // from 30 back gives 20.
        found = c.forward ? NextEdge(d1, c.fromUs * Us, known) : PreviousEdge(d1, c.fromUs * Us, known);
    } else {
        const std::optional<Trigger> t = ParsePattern(c.pattern);
        // Ends the case before *t is read, since dereferencing an empty optional is undefined.
        ASSERT_TRUE(t.has_value()) << c.pattern;
        found = c.forward ? NextMatch(m, *t, c.fromUs * Us, known) : PreviousMatch(m, *t, c.fromUs * Us, known);
    }
    EXPECT_EQ(found, c.foundUs * Us);
}

// "0xxxxxxxxxxxx0001": Busy low (the 17th line from the right) with D3..D0 at 0001.
INSTANTIATE_TEST_SUITE_P(
    Fixture, Find,
    ::testing::Values(FindCase{"the first edge", nullptr, true, 0, 20}, FindCase{"the edge after one", nullptr, true, 20, 30},
                      FindCase{"no edge after the last", nullptr, true, 30, 0},
                      FindCase{"the edge before", nullptr, false, 30, 20}, FindCase{"the last edge", nullptr, false, 100, 30},
                      FindCase{"no edge before the first", nullptr, false, 20, 0},
                      FindCase{"an edge past the data is none", nullptr, true, 0, 0, 15},
                      FindCase{"a 17-line pattern, first", "0xxxxxxxxxxxx0001", true, 0, 40},
                      FindCase{"and next", "0xxxxxxxxxxxx0001", true, 40, 60},
                      FindCase{"and no more", "0xxxxxxxxxxxx0001", true, 60, 0},
                      FindCase{"back from the end", "0xxxxxxxxxxxx0001", false, 100, 60},
                      FindCase{"back from a match", "0xxxxxxxxxxxx0001", false, 60, 40},
                      FindCase{"none before the first", "0xxxxxxxxxxxx0001", false, 40, 0},
                      FindCase{"a match past the data is none", "0xxxxxxxxxxxx0001", true, 0, 0, 35},
                      FindCase{"a data pattern, back", "0001", false, 100, 60},
                      FindCase{"true while it stays true is one match", "0001", false, 60, 30},
                      FindCase{"x for any: D1 changing does not end the match", "x0x1", true, 10, 60}),
    [](const ::testing::TestParamInfo<FindCase>& info) {
        // GoogleTest wants unique names without spaces or punctuation, so "and next" becomes
        // "and_next"; two descriptions differing only in punctuation would clash.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace
