// lpt.h's events and pins on a private simulated port: every change with its
// journal time, in order; the descriptor readable exactly while events wait;
// waits that miss nothing between them; a lapped journal said as lost.
#include "lpt.h"

#include "PrivateSimPort.h"
#include "sim/SimPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

using lpt::Register;

namespace {

class LptEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        char error[256];
        port = lpt_open(("sim:" + priv.Name()).c_str(), error, sizeof error);
        ASSERT_NE(port, nullptr) << error;
    }
    void TearDown() override { lpt_close(port); }

    std::vector<lpt_event> take(int timeoutMs = 0)
    {
        std::vector<lpt_event> all;
        lpt_event ev[7]; // small, so that taking spans several calls
        for (int n; (n = lpt_read_events(port, ev, 7, timeoutMs)) > 0; timeoutMs = 0) all.insert(all.end(), ev, ev + n);
        return all;
    }
    std::vector<lpt::JournalEntry> journal()
    {
        std::vector<lpt::JournalEntry> entries;
        lpt::JournalCursor c = priv.Port().JournalStart();
        priv.Port().ReadJournal(c, [&](const lpt::JournalEntry& e) { entries.push_back(e); });
        return entries;
    }
    bool readable(int timeoutMs = 0)
    {
        pollfd p{lpt_fd(port), POLLIN, 0};
        return poll(&p, 1, timeoutMs) == 1;
    }

    PrivatePort priv;
    lpt_port* port = nullptr;
};

} // namespace

TEST_F(LptEvents, EveryChangeFromAnotherHandleWithItsJournalTimeAndWhatWasBefore)
{
    lpt::SimPort other(priv.Name());
    other.Write(Register::Data, 0x01);
    other.Write(Register::Data, 0x01); // the same again: no change, no event
    other.Set(Register::Status, 0x3F);
    other.Write(Register::Control, 0x04);
    other.Write(Register::Data, 0x00);
    const std::vector<lpt::JournalEntry> entries = journal();
    ASSERT_EQ(entries.size(), 5u);
    const std::vector<lpt_event> ev = take();
    struct Want {
        size_t entry;
        lpt_register reg;
        uint8_t value, previous;
    };
    const Want want[] = {{0, LPT_DATA, 0x01, 0x00}, {2, LPT_STATUS, 0x3F, 0x7F}, {3, LPT_CONTROL, 0x04, 0x00},
                         {4, LPT_DATA, 0x00, 0x01}};
    ASSERT_EQ(ev.size(), std::size(want));
    for (size_t i = 0; i < ev.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ev[i].time_ns, entries[want[i].entry].timeNs);
        EXPECT_EQ(ev[i].reg, want[i].reg);
        EXPECT_EQ(ev[i].value, want[i].value);
        EXPECT_EQ(ev[i].previous, want[i].previous);
        EXPECT_EQ(ev[i].lost, 0u);
        EXPECT_EQ(ev[i].window_ns, 0u);
    }
    EXPECT_TRUE(take().empty());
}

TEST_F(LptEvents, EventsStartAtOpenAndAWatchDropsTheOthers)
{
    lpt::SimPort other(priv.Name());
    lpt_close(port);
    other.Write(Register::Data, 0x11); // before this handle was opened
    port = lpt_open(("sim:" + priv.Name()).c_str(), nullptr, 0);
    ASSERT_EQ(lpt_watch(port, LPT_WATCH_STATUS), 0);
    other.Write(Register::Data, 0x22);
    other.Set(Register::Status, 0x77);
    const std::vector<lpt_event> ev = take();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].reg, LPT_STATUS);
    EXPECT_EQ(ev[0].value, 0x77);
    errno = 0;
    EXPECT_EQ(lpt_watch(port, 8), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_STREQ(lpt_last_error(port), "watch mask 8 is not 0 to 7 (LPT_WATCH_DATA, LPT_WATCH_STATUS, LPT_WATCH_CONTROL)");
}

TEST_F(LptEvents, TheDescriptorIsReadableExactlyWhileEventsWait)
{
    lpt::SimPort other(priv.Name());
    ASSERT_GE(lpt_fd(port), 0);
    EXPECT_EQ(lpt_fd(port), lpt_fd(port));
    EXPECT_FALSE(readable());
    other.Write(Register::Data, 0x05);
    EXPECT_TRUE(readable(10'000)) << "a write in another handle did not wake the descriptor";
    EXPECT_EQ(take().size(), 1u);
    EXPECT_FALSE(readable()) << "taken, and still readable";
    other.Write(Register::Data, 0x05); // the same value: nothing to take, then quiet again
    take();
    EXPECT_FALSE(readable(50));
    // From another thread while this one sleeps in poll.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        other.Set(Register::Status, 0x3F);
    });
    EXPECT_TRUE(readable(10'000));
    writer.join();
    const std::vector<lpt_event> ev = take();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].value, 0x3F);
}

TEST_F(LptEvents, ABlockingReadWaitsForTheNextAndTimesOutWithNone)
{
    lpt::SimPort other(priv.Name());
    lpt_event ev[4];
    EXPECT_EQ(lpt_read_events(port, ev, 4, 50), 0);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        other.Write(Register::Control, 0x02);
    });
    EXPECT_EQ(lpt_read_events(port, ev, 4, 10'000), 1);
    writer.join();
    EXPECT_EQ(ev[0].value, 0x02);
    errno = 0;
    EXPECT_EQ(lpt_read_events(port, nullptr, 4, 0), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(lpt_read_events(port, ev, 4, -2), -1);
    EXPECT_EQ(lpt_read_events(nullptr, ev, 4, 0), -1);
}

// The closing note of the library's first issue: a loop of waits missed a change
// that came and went between two of them.
TEST_F(LptEvents, SuccessiveWaitsMissNothingBetweenThem)
{
    lpt::SimPort other(priv.Name());
    int status = lpt_read(port, LPT_STATUS);
    other.Set(Register::Status, 0x3F);
    status = lpt_wait(port, LPT_STATUS, status, 1000);
    EXPECT_EQ(status, 0x3F);
    // While the program is busy: released, pressed and released again.
    other.Set(Register::Status, 0x7F);
    other.Set(Register::Status, 0x3F);
    other.Set(Register::Status, 0x7F);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(status = lpt_wait(port, LPT_STATUS, status, 1000));
    EXPECT_EQ(seen, (std::vector<int>{0x7F, 0x3F, 0x7F}));
    // A read moves the waits on: what came before it is not news.
    other.Set(Register::Status, 0x1F);
    other.Set(Register::Status, 0x7F);
    status = lpt_read(port, LPT_STATUS);
    EXPECT_EQ(lpt_wait(port, LPT_STATUS, status, 0), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
}

TEST_F(LptEvents, AJournalThatLapsTheHandleSaysHowManyWereLost)
{
    lpt::SimPort other(priv.Name());
    const uint64_t writes = lpt::SimPort::JournalCapacity + 1000;
    for (uint64_t i = 1; i <= writes; ++i) other.Write(Register::Data, uint8_t(i));
    const std::vector<lpt_event> ev = take();
    ASSERT_FALSE(ev.empty());
    uint64_t lost = 0;
    for (const lpt_event& e : ev) lost += e.lost;
    // The first event carries the loss and brings the register to where the lost
    // writes left it; every write kept is an event of its own after it.
    EXPECT_GT(ev.front().lost, 0u);
    EXPECT_EQ(ev.front().previous, 0x00);
    EXPECT_EQ(lost + ev.size() - 1, writes);
    EXPECT_EQ(ev.back().value, uint8_t(writes));
    // The levels stay known across the loss: each event's previous is the one before's value.
    for (size_t i = 1; i < ev.size(); ++i) ASSERT_EQ(ev[i].previous, ev[i - 1].value) << i;
}

TEST_F(LptEvents, PinsByTheirNumberAtTheWiresLevel)
{
    struct Case {
        int pin;
        int level;
        lpt_register reg;
        int value; // the register after the write, from 0
    };
    const Case cases[] = {
        {2, 1, LPT_DATA, 0x01}, {9, 1, LPT_DATA, 0x80},     {1, 0, LPT_CONTROL, 0x01}, // nStrobe inverted
        {1, 1, LPT_CONTROL, 0x00}, {16, 1, LPT_CONTROL, 0x04}, {17, 0, LPT_CONTROL, 0x08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pin);
        lpt_write(port, LPT_DATA, 0);
        lpt_write(port, LPT_CONTROL, 0);
        EXPECT_EQ(lpt_set_pin(port, c.pin, c.level), 0) << lpt_last_error(port);
        EXPECT_EQ(lpt_read(port, c.reg), c.value);
        EXPECT_EQ(lpt_pin(port, c.pin), c.level);
    }
    // Inputs: pin 10 (nAck, bit 6) low when pulled to ground; pin 11 (Busy) inverted.
    priv.Port().Set(Register::Status, 0x3F);
    EXPECT_EQ(lpt_pin(port, 10), 0);
    EXPECT_EQ(lpt_pin(port, 11), 1);
    EXPECT_EQ(lpt_pin(port, 15), 1);

    struct Refusal {
        int pin;
        bool set;
        const char* text;
    };
    const Refusal refusals[] = {
        {0, false, "pin 0 is not on the connector: its pins are 1 to 25"},
        {26, true, "pin 26 is not on the connector: its pins are 1 to 25"},
        {18, false, "pin 18 is a ground: pins 18 to 25 carry no signal"},
        {25, true, "pin 25 is a ground: pins 18 to 25 carry no signal"},
        {10, true, "pin 10 (nAck) is an input: the outside world drives it, a program only reads it; the outputs are "
                   "pins 1 to 9, 14, 16 and 17"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.pin);
        errno = 0;
        EXPECT_EQ(r.set ? lpt_set_pin(port, r.pin, 1) : lpt_pin(port, r.pin), -1);
        EXPECT_EQ(errno, EINVAL);
        EXPECT_STREQ(lpt_last_error(port), r.text);
    }
}

// Closing a handle stops the thread behind its descriptor, however the stop meets
// the thread: just before it sleeps, asleep, or between two looks at the journal.
// A stop slept through hangs lpt_close for ever; here it fails within the bound.
TEST_F(LptEvents, CloseStopsTheDescriptorsThreadWhereverItStands)
{
    std::atomic<int> closed{0};
    std::thread closer([&] {
        lpt::SimPort other(priv.Name());
        for (int k = 0; k < 3000; ++k) {
            lpt_port* p = lpt_open(("sim:" + priv.Name()).c_str(), nullptr, 0);
            if (!p) break;
            lpt_fd(p);
            // A write wakes the thread, which then raises the descriptor as the close comes.
            std::this_thread::sleep_for(std::chrono::microseconds(k % 7 * 20));
            other.Write(Register::Data, uint8_t(k));
            if (k % 3) std::this_thread::sleep_for(std::chrono::microseconds(k % 5 * 10));
            lpt_close(p);
            closed = k + 1;
        }
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (closed < 3000 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (closed < 3000) {
        ADD_FAILURE() << "lpt_close hung after " << closed << " of 3000 closes";
        closer.detach(); // stuck in a join: the process ends with the test program
        std::_Exit(1);
    }
    closer.join();
}
