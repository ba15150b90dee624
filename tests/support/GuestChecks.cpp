/*
 * Measures a 5 ms square wave on D0 through three cooperating pieces: the timer callback flips the
 * line, a sampler thread polls it and records the changes, and RunPulse starts and stops both
 * before judging the record. Edges has no lock because only the sampler touches it until RunPulse
 * has joined that thread. UseNamedPort comes first, as it binds the port that these writes go to.
 */
#include "GuestChecks.h"

#include "CtrlBitLPT.h"
#include "MMTimer.h"
#include "select/PortSelect.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Every change of D0, when the read that saw it began, and when the read before it began.
struct Edges {
    std::vector<double> atMs, previousReadMs; // since the start
    int last = -1;
};

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

void sample(const std::function<int()>& readD0, int sampleUs, std::atomic<bool>& stop, Clock::time_point start,
            Edges& edges)
{
    double previous = 0;
    while (!stop) {
        const double now = msSince(start);
        const int d0 = readD0();
        // A failed read ends sampling for good, but the edges already recorded are still judged.
        if (d0 < 0) return;
        if (d0 != edges.last) {
            // The first reading only sets the starting level, so it is not counted as an edge.
            if (edges.last >= 0) {
                edges.atMs.push_back(now);
                edges.previousReadMs.push_back(previous);
            }
            edges.last = d0;
        }
        previous = now;
        std::this_thread::sleep_for(std::chrono::microseconds(sampleUs));
    }
}

std::atomic<int> level{1};

void toggle(unsigned, unsigned, uintptr_t, uintptr_t, uintptr_t)
{
    PortWrite(DataPort, level);
    level = level ^ 1;
}
} // namespace

bool UseNamedPort(const char* lptPort, std::string& why)
{
    // On failure UsePort is not reached, so the current port stays as it was.
    lpt::PortChoice choice = lpt::ChoosePort(lptPort);
    if (!choice.port) {
        why += "; " + choice.message.English();
        return false;
    }
    lpt::UsePort(std::move(choice.port));
    return true;
}

PulseResult RunPulse(const std::function<int()>& readD0, int sampleUs)
{
    PortWrite(DataPort, 0);
    // The line is at 0, so the first tick must write 1 to make an edge.
    level = 1;
    const auto start = Clock::now();
    std::atomic<bool> stop = false;
    Edges edges;
    std::thread sampler(sample, std::cref(readD0), sampleUs, std::ref(stop), start, std::ref(edges));
    // Gives the sampler time to see the idle 0; otherwise the first rise could pass for its
    // starting level.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto started = Clock::now();
    const unsigned id = timeSetEvent(5, 0, toggle, 0, TIME_PERIODIC);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    timeKillEvent(id);
    const double ranMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    PortWrite(DataPort, 0);
    // Taken after the final write, so a read pair straddling it is not late: with the stop at
    // 1100.0, reads at 1099.9 and 1100.1 give a previous read of 1099.9.
    const double stoppedMs = msSince(start);
    // Forty periods of further sampling, in which a timer still ticking would show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop = true;
    sampler.join();

    PulseResult result;
    const auto fail = [&](const std::string& why) { result.faults += "; " + why; };
    if (edges.last < 0) fail("the sampler read nothing");
    else if (edges.last != 0) fail("D0 left at 1 after the stop");
    // A change between two reads that both began after the stop was written after it.
    const auto late = std::count_if(edges.previousReadMs.begin(), edges.previousReadMs.end(),
                                    [&](double t) { return t > stoppedMs; });
    if (late) fail(std::to_string(late) + " edges after the stop");
    std::vector<double> gaps;
    for (size_t i = 1; i < edges.atMs.size(); ++i) gaps.push_back(edges.atMs[i] - edges.atMs[i - 1]);
    // Loose bounds: the guest runs emulated on a machine that may be busy, and a
    // second's sleep may last longer.
    const size_t ticks = static_cast<size_t>(ranMs / 5);
    if (edges.atMs.size() < ticks / 2 || edges.atMs.size() > ticks + 2)
        fail(std::to_string(edges.atMs.size()) + " edges in " + std::to_string(ranMs) + " ms, not one per 5 ms");
    // Fewer than two edges leave no gap to take a median of.
    if (!gaps.empty()) {
        std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
        const double median = gaps[gaps.size() / 2];
        if (median < 4.0 || median > 6.5) fail("edges " + std::to_string(median) + " ms apart, not 5");
    }
    char summary[64];
    std::snprintf(summary, sizeof summary, "%zu edges in %.1f ms", edges.atMs.size(), ranMs);
    result.summary = summary;
    return result;
}
