// The bench's status line names the programs that write one register at once, as
// the journal feed tells it, and names them no more once one of them has gone.
#include "Clock.h"
#include "sources/JournalFeed.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

pid_t writingChild(const std::string& port)
{
    const pid_t pid = fork();
    if (pid == 0) {
        lpt::SimPort mine(port);
        for (int level = 0;; level ^= 1) {
            mine.Write(lpt::Register::Data, uint8_t(level));
            usleep(2000);
        }
    }
    return pid;
}

// Pumps the feed for up to 5 s until `done`.
template <class Done> void pumpUntil(lab::JournalFeed& feed, lab::LaneModel& lanes, lab::MotorModel& motor, Done done)
{
    const uint64_t end = platform::MonotonicNs() + 5'000'000'000ull;
    while (!done() && platform::MonotonicNs() < end) {
        feed.Pump(lanes, motor);
        usleep(10'000);
    }
}

TEST(ClashNotice, TheFeedNamesTwoProgramsWritingOneRegisterAndForgetsOneThatEnded)
{
    const std::string name = "clash-" + std::to_string(getpid());
    lpt::SimPort::Unlink(name);
    lab::JournalFeed feed(std::make_unique<lpt::SimPort>(name));
    lab::LaneModel lanes;
    lab::MotorModel motor;
    feed.Begin(lanes, motor);
    const pid_t a = writingChild(name);
    const pid_t b = writingChild(name);
    const std::string pidA = "(pid " + std::to_string(a) + ")", pidB = "(pid " + std::to_string(b) + ")";
    pumpUntil(feed, lanes, motor, [&] {
        const std::string said = feed.Notice().English();
        return said.find(pidA) != std::string::npos && said.find(pidB) != std::string::npos;
    });
    const std::string said = feed.Notice().English();
    EXPECT_EQ(said.rfind("2 programs write the data register at once: ", 0), 0u) << said;
    EXPECT_NE(said.find(pidA), std::string::npos) << said;
    EXPECT_NE(said.find(pidB), std::string::npos) << said;

    kill(b, SIGKILL);
    waitpid(b, nullptr, 0);
    pumpUntil(feed, lanes, motor, [&] { return feed.Notice().Empty(); });
    EXPECT_TRUE(feed.Notice().Empty()) << feed.Notice().English();
    kill(a, SIGKILL);
    waitpid(a, nullptr, 0);
    lpt::SimPort::Unlink(name);
}

} // namespace
