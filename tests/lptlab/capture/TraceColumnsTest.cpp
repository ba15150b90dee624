// Columns kept from frame to frame are the columns a fresh decimation gives,
// while the window moves live, new entries arrive, entries are lost and the
// capture stops; and an idle frame decimates and changes nothing.
#include "capture/TraceColumns.h"

#include <gtest/gtest.h>

using namespace lab;
using lpt::Register;

namespace {

void expectSameAsFresh(const TraceColumns& kept, const LaneModel& m, uint64_t left, double npc, int columns,
                       TimeSpan known)
{
    TraceColumns fresh;
    fresh.Update(m, left, npc, columns, known);
    for (int k = 0; k < lpt::LineCount; ++k) ASSERT_EQ(kept.Of(k), fresh.Of(k)) << "lane " << k << " at " << left;
}

TEST(TraceColumns, KeptColumnsMatchAFreshDecimationAsTheLiveWindowMoves)
{
    LaneModel m;
    m.Start(1'000'000'000, {0x00, 0x7F, 0x00});
    Capture c;
    TraceColumns kept;
    const int columns = 1000;
    const double npc = double(c.SpanNs()) / columns;
    uint64_t t = 1'000'000'000, decimatedFull = 0;
    for (int frame = 0; frame < 300; ++frame) {
        // 16 ms of a stepper's phases at uneven times, a loss now and then.
        for (uint64_t end = t + 16'000'000; t < end; t += 250'000 + (t / 1000) % 77'777)
            m.Add({t, Register::Data, uint8_t(1u << ((t / 1'000'000) % 4))});
        if (frame % 50 == 25) m.Lost(10);
        if (frame % 50 == 30) m.Add({t, Register::Control, 0x01});
        const uint64_t now = t + 3'000'000; // read a little after the last write
        if (frame == 200) c.Stop();
        c.Update(m, now);
        const TimeSpan known = c.Known(m, now);
        kept.Update(m, c.LeftNs(), npc, columns, known);
        decimatedFull += uint64_t(columns) * lpt::LineCount;
        expectSameAsFresh(kept, m, c.LeftNs(), npc, columns, known);
        if (HasFatalFailure()) return;
    }
    EXPECT_LT(kept.Decimated(), decimatedFull / 4) << "only new columns are decimated";
}

TEST(TraceColumns, ColumnsStayReusedWhileTheOldestEntriesAreForgotten)
{
    // A view live for longer than the model keeps: its oldest entries are trimmed
    // every few thousand writes, all of them before the window.
    LaneModel m(300'000'000);
    m.Start(0, {0x00, 0x7F, 0x00});
    TraceColumns kept;
    const int columns = 1100;
    const double npc = 100'000'000.0 / columns;
    uint64_t t = 0, decimatedFull = 0;
    for (int frame = 0; frame < 240; ++frame) {
        for (uint64_t end = t + 16'666'667; t < end; t += 20'000) m.Add({t, Register::Data, uint8_t(1u << (t / 20'000 % 4))});
        const TimeSpan known{m.FirstNs(), t};
        const uint64_t left = t > 100'000'000 ? t - 100'000'000 : 0;
        kept.Update(m, left, npc, columns, known);
        decimatedFull += uint64_t(columns) * lpt::LineCount;
        expectSameAsFresh(kept, m, left, npc, columns, known);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(m.FirstNs(), 3'000'000'000u) << "the model forgot its oldest entries";
    EXPECT_LT(kept.Decimated(), decimatedFull / 4) << "only new columns are decimated";
}

TEST(TraceColumns, AnIdleFrameChangesNothing)
{
    LaneModel m;
    m.Start(0, {0x00, 0x7F, 0x00});
    m.Add({5'000'000, Register::Data, 0x01});
    TraceColumns kept;
    const double npc = 100'000;
    EXPECT_TRUE(kept.Update(m, 0, npc, 1000, {0, 50'000'000}));
    const uint64_t decimated = kept.Decimated();
    EXPECT_FALSE(kept.Update(m, 0, npc, 1000, {0, 50'000'000})) << "same window, no entries";
    EXPECT_EQ(kept.Decimated(), decimated);
    // Live with no entries: the window moves on, the lines stay flat.
    kept.Update(m, 100'000'000, npc, 1000, {0, 200'000'000}); // the edge has left the window
    for (uint64_t now = 216'000'000; now < 400'000'000; now += 16'000'000)
        EXPECT_FALSE(kept.Update(m, now - 100'000'000, npc, 1000, {0, now})) << now;
    m.Add({450'000'000, Register::Data, 0x00});
    EXPECT_TRUE(kept.Update(m, 360'000'000, npc, 1000, {0, 460'000'000})) << "a new edge in view";
}

} // namespace

namespace {

TEST(TraceColumns, PanningAtTheFinestTimeBasesOverStillDataDecimatesOnlyTheNewColumns)
{
    // Nothing changes: every column the window keeps stays as it was, however
    // many columns the time of "nothing new" is from time 0.
    LaneModel m;
    m.Start(0, {0x00, 0x7F, 0x00});
    for (uint64_t t = 1; t <= 100; ++t) m.Add({t * 1000, Register::Data, uint8_t(t)});
    const TimeSpan known{0, 100'000};
    const int columns = 1000;
    for (const uint64_t divisionNs : {10, 20, 50, 100, 200}) {
        const double npc = double(divisionNs * Capture::Divisions) / columns;
        TraceColumns kept;
        kept.Update(m, 50'000, npc, columns, known);
        const uint64_t before = kept.Decimated();
        const uint64_t left = 50'000 + uint64_t(10 * npc);
        kept.Update(m, left, npc, columns, known);
        EXPECT_LE(kept.Decimated() - before, uint64_t(11 * lpt::LineCount)) << divisionNs << " ns/div";
        expectSameAsFresh(kept, m, left, npc, columns, known);
    }
}

} // namespace
