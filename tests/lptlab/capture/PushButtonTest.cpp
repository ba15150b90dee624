// Taps and holds of a push-button as a program polling every 100 ms sees them,
// at every phase of its polls: a tap once, two taps twice, a hold as long as held.
#include "capture/PushButton.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

constexpr uint64_t Ms = 1'000'000;
constexpr uint64_t PollNs = 100 * Ms;

struct Event {
    uint64_t atMs;
    bool down;
};
struct Case {
    const char* what;
    std::vector<Event> events;
    std::set<int> seen; // how many polls find the line low, over all phases
};

// The line's level at `t`, the events before it applied in order.
bool lowAt(const std::vector<Event>& events, uint64_t t)
{
    lab::PushButton b;
    for (const Event& e : events) {
        if (e.atMs * Ms > t) break;
        e.down ? b.Down(e.atMs * Ms) : b.Up(e.atMs * Ms);
    }
    return b.Low(t);
}

TEST(PushButton, APollingProgramSeesATapOnceAndAHoldAsLongAsItLasts)
{
    const Case cases[] = {
        {"a click", {{1000, true}, {1000, false}}, {1}},
        {"a quick key", {{1000, true}, {1030, false}}, {1}},
        {"a press of just a period", {{1000, true}, {1100, false}}, {1}},
        {"two taps in one hold", {{1000, true}, {1010, false}, {1050, true}, {1060, false}}, {2}},
        {"three taps", {{1000, true}, {1001, false}, {1002, true}, {1003, false}, {1150, true}, {1160, false}}, {3}},
        {"two taps far apart", {{1000, true}, {1010, false}, {1500, true}, {1510, false}}, {2}},
        {"held 250 ms", {{1000, true}, {1250, false}}, {2, 3}},
        {"held 1 s", {{1000, true}, {2000, false}}, {10}},
        {"a tap, then a hold from within it", {{1000, true}, {1010, false}, {1050, true}, {1400, false}}, {4}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        // Polls a period apart, at every phase to a tenth of a millisecond.
        for (uint64_t phase = 0; phase < PollNs; phase += Ms / 10) {
            int low = 0;
            for (uint64_t t = phase; t < 3000 * Ms; t += PollNs) low += lowAt(c.events, t);
            seen.insert(low);
        }
        EXPECT_EQ(seen, c.seen) << c.what;
    }
}

TEST(PushButton, ATapEndsByItselfAHoldWithTheButtonAndTheSwitchLatches)
{
    lab::PushButton b;
    b.Down(1000 * Ms);
    EXPECT_EQ(b.ReleaseNs(), 0u) << "nothing ends while the button is down";
    b.Up(1020 * Ms);
    EXPECT_EQ(b.ReleaseNs(), 1100 * Ms);
    EXPECT_TRUE(b.Low(1099 * Ms));
    EXPECT_FALSE(b.Low(1100 * Ms));
    b.Down(2000 * Ms);
    b.Up(2400 * Ms);
    EXPECT_FALSE(b.Low(2400 * Ms));
    b.Latch(true);
    EXPECT_TRUE(b.Low(9000 * Ms));
    b.Latch(false);
    EXPECT_FALSE(b.Low(9000 * Ms));
}

TEST(PushButton, ATapsHoldRunsAWholePeriodFromWhenThePressReachedTheWire)
{
    lab::PushButton b;
    b.Down(1000 * Ms);
    b.Up(1000 * Ms);
    b.Reached(1000 * Ms + 20'000); // the write landed 20 us after the click
    EXPECT_TRUE(b.Low(1100 * Ms + 19'999));
    EXPECT_FALSE(b.Low(1100 * Ms + 20'000));
    EXPECT_EQ(b.ReleaseNs(), 1100 * Ms + 20'000);
}

} // namespace
