#pragma once
// A reader of the journal in a child process, stopped at random points while a
// writer beside it is timed: what a stopped reader costs the programs that write.
// Uses only the port's public calls, so the same measure runs on any version.
#include "sim/SimPort.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

struct ReaderStall {
    uint64_t longestNs = 0; // the writer's longest single write while the reader was stopped
    uint64_t dropped = 0;   // writes that did not reach the journal
    int stalledTries = 0;   // tries with a write slower than 100 ms
};

// `tries` times: lets the reader run a random 0 to 3 ms, stops it (SIGSTOP), writes
// for 20 ms timing each write, and resumes it. The port NAME is made and left empty.
inline ReaderStall MeasureStoppedReader(const std::string& name, int tries, unsigned seed)
{
    using Clock = std::chrono::steady_clock;
    constexpr auto WriteFor = std::chrono::milliseconds(20);
    ReaderStall r;
    lpt::SimPort::Unlink(name);
    lpt::SimPort writer(name);
    // A full journal: each read of it is as long as a read can be.
    for (uint32_t i = 0; i < lpt::SimPort::JournalCapacity; ++i) writer.Write(lpt::Register::Data, uint8_t(i));
    uint64_t written = lpt::SimPort::JournalCapacity;
    const pid_t reader = fork();
    if (reader < 0) return {UINT64_MAX, UINT64_MAX, -1};
    if (reader == 0) {
        lpt::SimPort mine(name);
        uint64_t sum = 0;
        for (;;) {
            lpt::JournalCursor from;
            mine.ReadJournal(from, [&](const lpt::JournalEntry& e) { sum += e.value; });
            sum += mine.Registers()[0];
        }
    }
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> runFor(0, 3000);
    for (int t = 0; t < tries; ++t) {
        std::this_thread::sleep_for(std::chrono::microseconds(runFor(random)));
        int status = 0;
        kill(reader, SIGSTOP);
        waitpid(reader, &status, WUNTRACED);
        uint64_t longest = 0;
        for (const auto until = Clock::now() + WriteFor; Clock::now() < until;) {
            const auto before = Clock::now();
            writer.Write(lpt::Register::Control, uint8_t(written));
            ++written;
            longest = std::max<uint64_t>(longest, uint64_t(std::chrono::nanoseconds(Clock::now() - before).count()));
        }
        r.longestNs = std::max(r.longestNs, longest);
        if (longest > 100'000'000) ++r.stalledTries;
        kill(reader, SIGCONT);
    }
    kill(reader, SIGKILL);
    waitpid(reader, nullptr, 0);
    r.dropped = written - writer.JournalEnd();
    lpt::SimPort::Unlink(name);
    return r;
}
