// bench_mmtimer [seconds]: drives pulsegen's tick (a port write and the hand-off of
// the level) from a 1 ms multimedia timer, then from a 1 ms Qt::PreciseTimer QTimer,
// each for the given time (5 s by default), on a private simulated port. Every edge's
// error is its journal time minus its ideal time, start + n × 1 ms. A third run
// holds the timer's thread for 300 ms halfway (as a stopped process would be) and
// prints the shortest time between two edges and the ticks the timer skipped.
#include "Clock.h"
#include "CtrlBitLPT.h"
#include "FloorProbe.h"
#include "MMTimer.h"
#include "Unit1.h"
#include "sim/SimPort.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint64_t PeriodNs = 1'000'000;

struct EdgeFigures {
    size_t edges = 0;
    size_t expected = 0;
    double medianUs = 0, p99Us = 0, maxUs = 0;
    double driftUs = 0; // mean error over the last second less that over the first
    double jitterP99Us = 0; // p99 of |gap between edges - 1 ms|, blind to drift
    double lateShare = 0;   // share of edges more than 100 us late
};

struct Run {
    uint64_t startNs = 0; // tick n is due at startNs + n ms
    uint64_t endNs = 0;   // when the timer was stopped
    lpt::JournalCursor firstEntry;
    std::vector<uint64_t> skippedBefore; // per edge, the ticks skipped before it: edge k is tick k + 1 + that
    uint64_t skipped = 0;                // ticks skipped in the whole run
};

EdgeFigures measure(const lpt::SimPort& port, const Run& run)
{
    std::vector<double> errorsUs;
    lpt::JournalCursor from = run.firstEntry;
    port.ReadJournal(from, [&](const lpt::JournalEntry& e) {
        if (e.reg != lpt::Register::Data) return;
        const size_t k = errorsUs.size();
        const uint64_t tick = k + 1 + (k < run.skippedBefore.size() ? run.skippedBefore[k] : 0);
        const uint64_t ideal = run.startNs + tick * PeriodNs;
        errorsUs.push_back((double(e.timeNs) - double(ideal)) / 1000.0);
    });
    EdgeFigures f;
    f.edges = errorsUs.size();
    f.expected = (run.endNs - run.startNs) / PeriodNs;
    if (errorsUs.empty()) return f;
    const size_t perSecond = std::min<size_t>(1000, errorsUs.size());
    const auto mean = [](auto from, auto to) { return std::accumulate(from, to, 0.0) / double(to - from); };
    f.driftUs = mean(errorsUs.end() - perSecond, errorsUs.end()) - mean(errorsUs.begin(), errorsUs.begin() + perSecond);
    std::vector<double> sorted = errorsUs;
    std::sort(sorted.begin(), sorted.end());
    f.medianUs = sorted[sorted.size() / 2];
    f.p99Us = sorted[size_t(std::ceil(0.99 * double(sorted.size()))) - 1];
    f.maxUs = sorted.back();
    f.lateShare = double(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), 100.0)) / double(sorted.size());
    std::vector<double> jitter;
    for (size_t k = 1; k < errorsUs.size(); ++k) jitter.push_back(std::fabs(errorsUs[k] - errorsUs[k - 1]));
    if (!jitter.empty()) {
        std::sort(jitter.begin(), jitter.end());
        f.jitterP99Us = jitter[size_t(std::ceil(0.99 * double(jitter.size()))) - 1];
    }
    return f;
}

// Edges closer together than they should ever be, and the closest two.
struct Spacing {
    double shortestUs = 0;
    size_t underHalfPeriod = 0;
    size_t intervals = 0;
};

Spacing spacing(const lpt::SimPort& port, const Run& run)
{
    Spacing s;
    uint64_t previous = 0, shortest = UINT64_MAX;
    lpt::JournalCursor from = run.firstEntry;
    port.ReadJournal(from, [&](const lpt::JournalEntry& e) {
        if (e.reg != lpt::Register::Data) return;
        if (previous) {
            const uint64_t gap = e.timeNs - previous;
            shortest = std::min(shortest, gap);
            if (gap < PeriodNs / 2) ++s.underHalfPeriod;
            ++s.intervals;
        }
        previous = e.timeNs;
    });
    s.shortestUs = s.intervals ? double(shortest) / 1000.0 : 0;
    return s;
}

std::atomic<int> timerPolicy{-1};
// Ticks skipped before each tick of the running timer, as the tick saw them.
std::vector<uint64_t> skippedAtTick;
std::atomic<size_t> ticksSeen{0};
constexpr uint64_t HoldNs = 300'000'000;
std::atomic<uint64_t> holdAtNs{UINT64_MAX}; // the tick first at or after this holds the thread

void benchTick(unsigned id, unsigned msg, uintptr_t user, uintptr_t a, uintptr_t b)
{
    if (timerPolicy.load(std::memory_order_relaxed) < 0) timerPolicy.store(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK);
    TimerProc(id, msg, user, a, b);
    const size_t k = ticksSeen.load(std::memory_order_relaxed);
    if (k < skippedAtTick.size()) skippedAtTick[k] = platform::SkippedTicks();
    ticksSeen.store(k + 1, std::memory_order_relaxed);
    if (platform::MonotonicNs() >= holdAtNs.load(std::memory_order_relaxed)) {
        holdAtNs = UINT64_MAX;
        platform::SleepUntilNs(platform::MonotonicNs() + HoldNs);
    }
}

Run runMultimediaTimer(lpt::SimPort& port, int seconds, bool heldHalfway)
{
    OutputLevel = 1;
    Run run;
    run.firstEntry = port.JournalNow();
    skippedAtTick.assign(size_t(seconds) * 1000 + 1000, 0);
    ticksSeen = 0;
    const uint64_t skippedBefore = platform::SkippedTicks();
    // The grid starts inside timeSetEvent: read the clock just before it, after
    // every allocation, or their page faults show up as a lateness of every edge.
    run.startNs = platform::MonotonicNs();
    if (heldHalfway) holdAtNs = run.startNs + uint64_t(seconds) * 500'000'000u;
    const unsigned id = timeSetEvent(1, 0, benchTick, 0, TIME_PERIODIC);
    if (id == 0) {
        std::fprintf(stderr, "bench_mmtimer: timeSetEvent refused a 1 ms timer\n");
        std::exit(1);
    }
    platform::SleepUntilNs(run.startNs + uint64_t(seconds) * 1'000'000'000u);
    timeKillEvent(id);
    run.endNs = platform::MonotonicNs();
    run.skipped = platform::SkippedTicks() - skippedBefore;
    for (size_t k = 0; k < std::min(ticksSeen.load(), skippedAtTick.size()); ++k)
        run.skippedBefore.push_back(skippedAtTick[k] - skippedBefore);
    return run;
}

Run runQtTimer(lpt::SimPort& port, int seconds)
{
    OutputLevel = 1;
    Run run;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [] { TimerProc(0, 0, 0, 0, 0); });
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, [&] {
        timer.stop();
        run.endNs = platform::MonotonicNs();
        QCoreApplication::quit();
    });
    run.firstEntry = port.JournalNow();
    run.startNs = platform::MonotonicNs();
    timer.start();
    QCoreApplication::exec();
    return run;
}

void printRow(const char* name, const EdgeFigures& f)
{
    std::printf("%-22s %7zu %9zu %10.1f %9.1f %9.1f %9.1f %11.1f %8.2f%%\n", name, f.edges, f.expected, f.medianUs,
                f.p99Us, f.maxUs, f.driftUs, f.jitterP99Us, 100.0 * f.lateShare);
}

void printSpacing(const char* name, const Spacing& s, uint64_t skipped)
{
    std::printf("%-22s %10.1f %14zu of %-7zu %9llu\n", name, s.shortestUs, s.underHalfPeriod, s.intervals,
                (unsigned long long)skipped);
}

const char* verdict(bool ok) { return ok ? "met" : "MISSED"; }

double processSeconds()
{
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) {
        std::perror("getrusage(RUSAGE_SELF)");
        return 0;
    }
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// A 1 ms timer with a fixed or an adaptive lead, the floor probe beside it: its
// edges, the processor share the timer took (the process less the probe) and
// the floor in the same stretch of time.
struct LeadRun {
    Run run;
    EdgeFigures edges;
    double share = 0;
    FloorProbe::Figures floor;
};

LeadRun runWithLead(lpt::SimPort& port, int seconds, bool fixed)
{
    platform::SetFixedTimerLead(fixed);
    LeadRun r;
    const double before = processSeconds();
    {
        FloorProbe probe;
        r.run = runMultimediaTimer(port, seconds, false);
        r.floor = probe.Stop();
    }
    r.share = (processSeconds() - before - r.floor.cpuSeconds) / (double(r.run.endNs - r.run.startNs) * 1e-9);
    r.edges = measure(port, r.run);
    platform::SetFixedTimerLead(false);
    return r;
}

void printLeadRow(const char* name, const LeadRun& r)
{
    std::printf("%-26s %8.1f%% %10.1f %9.1f %9.1f %8.2f%% %11.1f %9.1f %8.2f%%\n", name, 100 * r.share, r.edges.medianUs,
                r.edges.p99Us, r.edges.maxUs, 100 * r.edges.lateShare, r.floor.medianUs, r.floor.p99Us,
                100 * r.floor.overShare);
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QCoreApplication app(argc, argv);
    const std::string name = "bench-mmtimer-" + std::to_string(getpid());
    lpt::SimPort::Unlink(name);
    auto owned = std::make_unique<lpt::SimPort>(name);
    lpt::SimPort& port = *owned;
    lpt::UsePort(std::move(owned));
    PortWrite(DataPort, 0);

    // The lead before each tick, adaptive (as the timer runs) and fixed at 150 us
    // (as it was), one after the other, each beside the floor probe.
    const LeadRun adaptive = runWithLead(port, seconds, false);
    const LeadRun fixed = runWithLead(port, seconds, true);
    const Run mm = runMultimediaTimer(port, seconds, false);
    const EdgeFigures mmFigures = measure(port, mm);
    const Spacing mmSpacing = spacing(port, mm);
    const Run held = runMultimediaTimer(port, seconds, true);
    const EdgeFigures heldFigures = measure(port, held);
    const Spacing heldSpacing = spacing(port, held);
    const Run qt = runQtTimer(port, seconds);
    const EdgeFigures qtFigures = measure(port, qt);
    lpt::UsePort(nullptr);
    lpt::SimPort::Unlink(name);

    const int policy = timerPolicy.load();
    std::printf("1 ms period, %d s each, edge error = journal time - (start + n x 1 ms)\n", seconds);
    std::printf("timer thread scheduling: %s\n", policy == SCHED_FIFO ? "real-time (SCHED_FIFO)"
                                                 : policy == SCHED_OTHER ? "ordinary (SCHED_OTHER)" : "other");
    std::printf("%-22s %7s %9s %10s %9s %9s %9s %11s %9s\n", "", "edges", "expected", "median us", "p99 us",
                "max us", "drift us", "jitter p99", ">100 us");
    printRow("timeSetEvent", mmFigures);
    printRow("QTimer PreciseTimer", qtFigures);
    printRow("held 300 ms halfway", heldFigures);
    const double p99Ratio = qtFigures.p99Us / std::max(mmFigures.p99Us, 0.001);
    const double medianRatio = qtFigures.medianUs / std::max(mmFigures.medianUs, 0.001);
    std::printf("QTimer / timeSetEvent: median %.1fx, p99 %.1fx\n", medianRatio, p99Ratio);
    const long countOff = long(mmFigures.edges + mm.skipped) - long(mmFigures.expected);
    std::printf("target p99 <= 100 us: %s; p99 at least 3x better than QTimer: %s; "
                "no drift (edges + skipped = expected +-1, drift %.1f us): %s\n",
                verdict(mmFigures.p99Us <= 100.0), verdict(p99Ratio >= 3.0), mmFigures.driftUs,
                verdict(std::labs(countOff) <= 1 && std::fabs(mmFigures.driftUs) < 100.0));
    std::printf("\nlead before each tick: processor share (of a core, the timer and its ticks) and edge error, beside the floor\n");
    std::printf("%-26s %9s %10s %9s %9s %9s %11s %9s %9s\n", "", "share", "median us", "p99 us", "max us", ">100 us",
                "floor p50", "floor p99", "floor>100");
    printLeadRow("adaptive (p99 + 20 us)", adaptive);
    printLeadRow("fixed 150 us", fixed);
    std::printf("target <= 12%% of a core with the edge error unchanged: share %s; median within 5 us of fixed: %s; "
                "p99 within 10 us of fixed or of the floor: %s\n",
                verdict(adaptive.share <= 0.12), verdict(adaptive.edges.medianUs <= fixed.edges.medianUs + 5),
                verdict(adaptive.edges.p99Us <= std::max(fixed.edges.p99Us, adaptive.floor.p99Us) + 10));
    std::printf("\nedge spacing (1 ms apart on the grid; never under 0.5 ms)\n");
    std::printf("%-22s %10s %25s %9s\n", "", "shortest us", "under 0.5 ms", "skipped");
    printSpacing("timeSetEvent", mmSpacing, mm.skipped);
    printSpacing("held 300 ms halfway", heldSpacing, held.skipped);
    return 0;
}
