// Markers typed by the user, written into a dump's header and read back.
#include "capture/Markers.h"
#include "files/VcdExport.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace lab;

namespace {

TEST(Markers, TypedNameAndNote)
{
    struct Case {
        const char* typed;
        const char* name;
        const char* note;
    };
    for (const Case& c : {Case{"M1: the first step", "M1", "the first step"}, Case{"start", "start", ""},
                          Case{"  slow down :  here it slows ", "slow_down", "here it slows"},
                          Case{": no name", "M7", "no name"}, Case{"a$end: b$end", "a%end", "b%end"}}) {
        const Marker m = ParseMarker(c.typed, 42, 7);
        EXPECT_EQ(m.name, c.name) << c.typed;
        EXPECT_EQ(m.note, c.note) << c.typed;
        EXPECT_EQ(m.timeNs, 42u);
    }
}

// An export keeps the markers inside it as comments, their times from the dump's
// start, and they read back as they were; those outside it are left out.
TEST(Markers, AnExportKeepsThoseInsideAndTheyReadBack)
{
    LaneModel m;
    m.Start(0, {0x00, 0x7F, 0x00});
    m.Add({5'000'000, lpt::Register::Data, 0x01});
    m.Add({9'000'000, lpt::Register::Data, 0x00});
    VcdNotes notes;
    notes.markers = {ParseMarker("before", 500'000, 1), ParseMarker("rise: D0 goes high $here", 5'000'000, 2),
                     ParseMarker("fall", 9'000'000, 3), ParseMarker("after", 15'000'000, 4)};
    std::ostringstream out;
    WriteVcd(m, 1'000'000, 12'000'000, out, notes);
    EXPECT_NE(out.str().find("$comment marker rise at 0.004000000 s: D0 goes high %here $end"), std::string::npos) << out.str();
    std::istringstream in(out.str());
    const std::vector<Marker> back = ReadMarkers(in);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0], (Marker{4'000'000, "rise", "D0 goes high %here"}));
    EXPECT_EQ(back[1], (Marker{8'000'000, "fall", ""}));
}

} // namespace
