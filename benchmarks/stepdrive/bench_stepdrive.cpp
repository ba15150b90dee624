// Runs the stepper's loop for 2 s at 50 (three times: 400 edges a run), 1000 and
// 3000 Hz on a private simulated port, with the real pacing, sleeping between
// edges and (to compare, in the same run) spinning every pass, and prints the
// processor share the run took, how fast the motor really went against what the
// loop's constants promise, how long one pass takes before its wait, how late the
// step edges reached the port after their deadlines, the shortest step against
// its period and the stalls. Then again at 1000 Hz with two busy processes on the
// machine, at ordinary and at real-time priority. The floor probe runs beside
// every run: the edges' lateness is read against what a thread that sleeps, then
// spins, gets on this machine at that moment (its processor time is not counted
// in the run's share).
// With --wired, a run at 1000 Hz on the port unwired comes first; then lptwire's
// mirror follows the port onto a recording test port, as lptwire would onto a
// real one, and the runs at 1000 and 3000 Hz are made on the wired port: the
// loop's rate and its 7/8 rule must hold there too. The mirror thread's processor
// time is left out of the loop's share and given beside it, with the loop's
// wake-ups of it (one system call each).
#include "Application.h"
#include "BusyLoad.h"
#include "Clock.h"
#include "CtrlBitLPT.h"
#include "FloorProbe.h"
#include "PreciseWait.h"
#include "RealTime.h"
#include "RecordingPort.h"
#include "SysUtils.h"
#include "Unit1.h"
#include "sim/SimPort.h"
#include "wire/PortWire.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <cstring>
#include <pthread.h>
#include <thread>
#include <sched.h>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint64_t RunNs = 2'000'000'000;

struct Recording {
    std::vector<uint64_t> deadlines; // handed to the wait, pass by pass
    std::vector<uint64_t> workNs;    // from the end of one wait to the start of the next
    std::vector<uint64_t> sleepLateNs; // how late each sleep between edges woke
    std::vector<uint64_t> spinNs;      // how long each wait spun, from its wake-up (or its start) to its deadline
    uint64_t latePasses = 0;         // passes that ended after their deadline
    double cpuShare = 0;             // processor time a run without the recording got, over its wall time
    double recordedShare = 0;        // the same for the recorded run
    long preempted = 0;              // times the run was taken off the processor
    int policy = -1;                 // the loop thread's scheduling during the run
    FloorProbe::Figures floor;       // beside the run: how late a sleep-then-spin thread got
    double mirrorShare = 0;          // the wired runs: the mirror thread's own share, not counted above
    uint64_t wakeCalls = 0;          // the wired runs: the loop's system calls that woke the mirror
};

// Processor time of a thread in the process that is not the program's (the wired
// runs' mirror, lptwire's own process when wired for real): left out of the run's
// share, and given beside it.
std::function<double()> uncountedCpu = [] { return 0.0; };

// Processor time used so far and involuntary context switches.
std::pair<double, long> processorUse()
{
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) {
        std::perror("getrusage(RUSAGE_SELF)");
        return {0, 0};
    }
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return {seconds(u.ru_utime) + seconds(u.ru_stime), u.ru_nivcsw};
}

double percentile(std::vector<uint64_t> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return double(v[std::min(v.size() - 1, size_t(p * double(v.size())))]);
}

double mean(const std::vector<uint64_t>& v)
{
    double s = 0;
    for (uint64_t x : v) s += double(x);
    return v.empty() ? 0 : s / double(v.size());
}

Recording runFor(lpt::SimPort& port, TForm1& form, int frequency, PassWaiting waiting)
{
    Recording rec;
    form.Edit1->SetText(IntToStr(frequency));
    LoopWaiting = waiting;
    // The recording reads the clock twice more a pass than the program does: the
    // share is that of a run as the program makes it, beside the probe as well.
    const double plainBefore = processorUse().first - uncountedCpu();
    const uint64_t plainWallBefore = platform::MonotonicNs();
    double probeCpu = 0;
    {
        FloorProbe probe;
        QTimer::singleShot(int(RunNs / 1'000'000), [&form] { form.Button2Click(); });
        form.Button1->Click();
        probeCpu = probe.Stop().cpuSeconds;
    }
    rec.cpuShare = (processorUse().first - uncountedCpu() - plainBefore - probeCpu) / (double(platform::MonotonicNs() - plainWallBefore) * 1e-9);
    port.Reset(); // the recorded run's writes alone are read

    rec.deadlines.reserve(300'000);
    rec.workNs.reserve(300'000);
    uint64_t released = 0;
    uint64_t stopAt = 0;
    LoopClock = {platform::MonotonicNs, [&](uint64_t sleepUntil, uint64_t deadline) {
                     const uint64_t now = platform::MonotonicNs();
                     if (released) rec.workNs.push_back(now - released);
                     if (now > deadline) ++rec.latePasses;
                     if (rec.deadlines.empty()) {
                         stopAt = now + RunNs;
                         rec.policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
                     }
                     rec.deadlines.push_back(deadline);
                     if (now >= stopAt) form.Button2Click();
                     const uint64_t woke = platform::SleepThenSpin(sleepUntil, deadline);
                     released = platform::MonotonicNs();
                     if (sleepUntil) rec.sleepLateNs.push_back(woke > sleepUntil ? woke - sleepUntil : 0);
                     const uint64_t spunFrom = sleepUntil ? woke : now;
                     rec.spinNs.push_back(released > spunFrom ? released - spunFrom : 0);
                     return woke;
                 }};
    const auto [cpuBefore, switchesBefore] = processorUse();
    const double mirrorBefore = uncountedCpu();
    const uint64_t wakesBefore = lpt::SimPort::WireWakeCalls();
    const uint64_t wallBefore = platform::MonotonicNs();
    {
        FloorProbe probe;
        form.Button1->Click();
        rec.floor = probe.Stop();
    }
    const double wall = double(platform::MonotonicNs() - wallBefore) * 1e-9;
    const auto [cpuAfter, switchesAfter] = processorUse();
    const double mirror = uncountedCpu() - mirrorBefore;
    rec.mirrorShare = mirror / wall;
    rec.wakeCalls = lpt::SimPort::WireWakeCalls() - wakesBefore;
    LoopClock = MonotonicPassClock();
    LoopWaiting = PassWaiting::SleepBetweenEdges;
    rec.recordedShare = (cpuAfter - cpuBefore - mirror - rec.floor.cpuSeconds) / wall;
    rec.preempted = switchesAfter - switchesBefore;
    return rec;
}

void report(lpt::SimPort& port, TForm1& form, int frequency, const char* waitingName, const Recording& rec)
{
    std::vector<lpt::JournalEntry> writes;
    lpt::JournalCursor from;
    port.ReadJournal(from, [&](const lpt::JournalEntry& e) {
        if (e.reg == lpt::Register::Data) writes.push_back(e);
    });
    const long long loopsPerStep = Round(32000.0 / frequency);
    const double expected = double(PassRate) / (4.0 * double(loopsPerStep));
    const double shown = StrToInt(form.Label5->Caption());

    // Edge k is the write of pass k*L+1, released by the wait of pass k*L,
    // whose deadline is the edge's (its place on the schedule, or later by the
    // catch-up rule).
    std::vector<uint64_t> edgeAfterWaitNs;
    uint64_t firstEdge = 0, lastEdge = 0, edges = 0;
    for (size_t n = size_t(loopsPerStep); n < rec.deadlines.size() && n < writes.size(); n += size_t(loopsPerStep)) {
        const uint64_t t = writes[n].timeNs;
        edgeAfterWaitNs.push_back(t > rec.deadlines[n - 1] ? t - rec.deadlines[n - 1] : 0);
        if (!edges) firstEdge = t;
        lastEdge = t;
        ++edges;
    }
    const double fromJournal = edges > 1 ? double(edges - 1) / (double(lastEdge - firstEdge) * 1e-9) / 4.0 : 0;

    // Steps as the coils saw them: from one change of the data to the next.
    uint64_t shortestStep = UINT64_MAX, longestStall = 0, stalls = 0;
    for (size_t i = 1; i + 1 < writes.size(); ++i) {
        const uint64_t gap = writes[i].timeNs - writes[i - 1].timeNs;
        if (gap > 1'000'000) ++stalls;
        longestStall = std::max(longestStall, gap);
    }
    uint64_t previousEdge = 0;
    for (size_t i = 1; i + 1 < writes.size(); ++i) {
        if (writes[i].value == writes[i - 1].value) continue;
        if (previousEdge) shortestStep = std::min(shortestStep, writes[i].timeNs - previousEdge);
        previousEdge = writes[i].timeNs;
    }
    const double periodUs = double(loopsPerStep) * 1e6 / double(PassRate);

    std::printf("%5d Hz  %-8s L=%-4lld shown %5.0f  journal %8.2f  expected %8.2f  ratio %.4f (journal %.4f)\n",
                frequency, waitingName, loopsPerStep, shown, fromJournal, expected, shown / expected, fromJournal / expected);
    std::printf("          processor share %.1f%% of a core (getrusage over a run as the program makes it; %.1f%% while recording"
                " every pass), taken off the processor %ld times (%s)\n",
                rec.cpuShare * 100, rec.recordedShare * 100, rec.preempted, rec.policy == SCHED_FIFO ? "real-time" : "ordinary");
    std::printf("          passes %zu (ended after their deadline %llu), pass cost before the wait: mean %.2f us, p99 %.2f us\n",
                rec.deadlines.size(), (unsigned long long)rec.latePasses, mean(rec.workNs) / 1e3,
                percentile(rec.workNs, 0.99) / 1e3);
    const auto over100 = std::count_if(edgeAfterWaitNs.begin(), edgeAfterWaitNs.end(), [](uint64_t ns) { return ns > 100'000; });
    std::printf("          step edges %zu, written after the deadline their pass waited for: p50 %.2f us, p99 %.2f us, max %.2f us,"
                " over 100 us %.2f%% (%lld)\n",
                edgeAfterWaitNs.size(), percentile(edgeAfterWaitNs, 0.50) / 1e3, percentile(edgeAfterWaitNs, 0.99) / 1e3,
                percentile(edgeAfterWaitNs, 1.0) / 1e3,
                edgeAfterWaitNs.empty() ? 0.0 : 100.0 * double(over100) / double(edgeAfterWaitNs.size()), (long long)over100);
    std::printf("          floor probe beside it: 1 ms deadlines p50 %.2f us, p99 %.2f us, max %.2f us, over 100 us %.2f%%\n",
                rec.floor.medianUs, rec.floor.p99Us, rec.floor.maxUs, 100 * rec.floor.overShare);
    std::printf("          shortest step %.2f us of a %.2f us period (%.3f; never under 0.875)\n",
                double(shortestStep) / 1e3, periodUs, double(shortestStep) / 1e3 / periodUs);
    std::printf("          stalls over 1 ms between two writes: %llu, longest %.2f ms\n",
                (unsigned long long)stalls, double(longestStall) / 1e6);
    double spun = 0;
    for (uint64_t ns : rec.spinNs) spun += double(ns);
    std::printf("          sleeps %zu, woken late p50 %.2f us, p99 %.2f us; spinning %.1f%% of the run\n", rec.sleepLateNs.size(),
                percentile(rec.sleepLateNs, 0.5) / 1e3, percentile(rec.sleepLateNs, 0.99) / 1e3,
                100.0 * spun / double(RunNs));
    if (rec.mirrorShare > 0)
        std::printf("          lptwire's mirror beside it (not counted above): %.1f%% of a core; the loop woke it %llu times "
                    "(one system call each) for %llu step edges\n",
                    rec.mirrorShare * 100, (unsigned long long)rec.wakeCalls, (unsigned long long)edgeAfterWaitNs.size());
}

void noAction(int) {}

// lptwire's mirror of the bench's port, on a thread of its own.
class WiredBench {
public:
    explicit WiredBench(const std::string& name) : shared_(name), wire_(shared_, real_)
    {
        wire_.Start("a recording test port");
        struct sigaction action{};
        action.sa_handler = noAction; // no SA_RESTART: the wire's wait ends at once
        sigaction(SIGUSR1, &action, nullptr);
        thread_ = std::thread([this] {
            platform::RealTimeScope rt(10); // lptwire's priority, below the loop's
            while (!stop_) {
                wire_.Pass();
                if (!stop_) wire_.Wait();
            }
        });
    }
    // The mirror thread's processor time so far, in seconds.
    double Cpu()
    {
        clockid_t id;
        timespec ts{};
        if (pthread_getcpuclockid(thread_.native_handle(), &id) != 0 || clock_gettime(id, &ts) != 0) return 0;
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
    ~WiredBench()
    {
        stop_ = true;
        pthread_kill(thread_.native_handle(), SIGUSR1);
        thread_.join();
        wire_.Stop();
        const lpt::WireCounts& c = wire_.Counts();
        std::printf("wired: %llu writes put on the recording port, %llu identical dropped, %llu lost\n",
                    (unsigned long long)c.applied, (unsigned long long)c.identical, (unsigned long long)c.lost);
    }

private:
    lpt::SimPort shared_;
    RecordingPort real_;
    lpt::PortWire wire_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    TApplication app(argc, argv);

    const std::string name = "bench-stepdrive-" + std::to_string(getpid());
    lpt::SimPort::Unlink(name);
    auto owned = std::make_unique<lpt::SimPort>(name);
    lpt::SimPort& port = *owned;
    lpt::UsePort(std::move(owned));

    // A fresh simulated port's journal faults a page in every 256 writes, tens of
    // microseconds each on this machine: a cost of the simulation, not of the loop,
    // so it is paid once here before anything is measured.
    for (uint32_t i = 0; i < lpt::SimPort::JournalCapacity; ++i) port.Write(lpt::Register::Data, 0);

    if (argc > 1 && std::strcmp(argv[1], "--wired") == 0) {
        TForm1 form;
        form.Show();
        for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
        // The same run with no wire first, in the same process, to set the wired ones beside.
        std::printf("stepping loop on the port unwired, then wired by lptwire's mirror, 2 s a run, paced at %llu passes/s\n",
                    (unsigned long long)PassRate);
        port.Reset();
        report(port, form, 1000, "sleep", runFor(port, form, 1000, PassWaiting::SleepBetweenEdges));
        WiredBench wire(name);
        uncountedCpu = [&wire] { return wire.Cpu(); };
        for (int frequency : {1000, 3000}) {
            port.Reset();
            const Recording rec = runFor(port, form, frequency, PassWaiting::SleepBetweenEdges);
            report(port, form, frequency, "sleep, wired", rec);
        }
        uncountedCpu = [] { return 0.0; };
    } else {
        TForm1 form;
        form.Show();
        for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
        std::printf("stepping loop, 2 s a run, paced at %llu passes/s; \"sleep\" sleeps between step edges and spins the\n"
                    "last stretch before each, \"spin\" spins every pass to its own deadline (the old pacing), in the same run\n",
                    (unsigned long long)PassRate);
        const std::pair<PassWaiting, const char*> pacings[] = {{PassWaiting::SleepBetweenEdges, "sleep"},
                                                               {PassWaiting::SpinEveryPass, "spin"}};
        // A 50 Hz run has only 400 edges, one late edge a quarter of a percent,
        // and the journal holds one run: three runs of it, each reported.
        for (int frequency : {50, 50, 50, 1000, 3000}) {
            for (const auto& [waiting, name] : pacings) {
                port.Reset();
                const Recording rec = runFor(port, form, frequency, waiting);
                report(port, form, frequency, name, rec);
            }
        }
        for (bool realTime : {false, true}) {
            std::printf("loaded: two busy processes on %ld processors, the run at %s priority\n",
                        sysconf(_SC_NPROCESSORS_ONLN), realTime ? "real-time (where allowed)" : "ordinary");
            platform::SetRealTimeWanted(realTime);
            BusyProcesses load(2);
            for (const auto& [waiting, name] : pacings) {
                port.Reset();
                const Recording rec = runFor(port, form, 1000, waiting);
                report(port, form, 1000, name, rec);
            }
        }
        platform::SetRealTimeWanted(true);
    }
    lpt::UsePort(nullptr);
    lpt::SimPort::Unlink(name);
    return 0;
}
