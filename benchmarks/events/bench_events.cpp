// From a write in another process to the program's lpt_read_events returning,
// on a private simulated port: blocking in lpt_read_events, and through poll on
// lpt_fd (one wake more: the library's waiting thread). Beside it the machine's
// own floor, measured the same way: a process sleeping in FUTEX_WAIT woken by
// another that stamped the time just before FUTEX_WAKE. Quiet, then with two
// processes spinning. Then the processor time a program waiting for events
// spends over 10 s while nothing comes (getrusage, its waiting thread included).
#include "lpt.h"

#include "sim/SimPort.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <linux/futex.h>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Both the number of writes a run makes and the number of lags it must collect: the readers loop
// until they have this many, and report takes fewer as lost events.
constexpr int Samples = 2000;
constexpr long GapNs = 1'000'000; // between two writes: each finds the reader asleep

uint64_t nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1'000'000'000u + uint64_t(t.tv_nsec);
}

// ns goes whole into tv_nsec, so it must stay below one second; nanosleep refuses more.
void sleepNs(long ns)
{
    const timespec t{0, ns};
    nanosleep(&t, nullptr);
}

struct Figures {
    double p50Us, p99Us, maxUs;
};

// Takes its own copy because it sorts. A quantile is the sample at index q * size, held to the
// last one: of 2000 samples p50 is ns[1000] and p99 is ns[1980]. Needs at least one sample.
Figures figuresOf(std::vector<uint64_t> ns)
{
    std::sort(ns.begin(), ns.end());
    auto at = [&](double q) { return double(ns[std::min(ns.size() - 1, size_t(q * double(ns.size())))]) / 1000.0; };
    return {at(0.5), at(0.99), double(ns.back()) / 1000.0};
}

// The writer: another process writing 1, 2, ... to data, GapNs apart.
pid_t startWriter(const std::string& port)
{
    const pid_t pid = fork();
    if (pid == 0) {
        lpt_port* p = lpt_open(port.c_str(), nullptr, 0);
        // Gives the reader 50 ms to get from the fork into its first wait.
        sleepNs(50'000'000);
        for (int i = 1; i <= Samples; ++i) {
            // The | 1 keeps the value from ever being 0, even at i = 256, so the reader can tell
            // this write from the one that follows.
            lpt_write(p, LPT_DATA, unsigned(i % 256) | 1);
            lpt_write(p, LPT_DATA, 0); // a second change at once, read with the first
            sleepNs(GapNs);
        }
        lpt_close(p);
        // _exit leaves the stdio buffer copied at the fork unflushed, so the parent's pending
        // lines aren't printed twice.
        _exit(0);
    }
    return pid;
}

std::vector<uint64_t> eventLatency(const std::string& port, bool throughPoll)
{
    lpt_port* p = lpt_open(port.c_str(), nullptr, 0);
    // The watch is set before the writer is forked, so the first write can't come ahead of it.
    lpt_watch(p, LPT_WATCH_DATA);
    pollfd fd{throughPoll ? lpt_fd(p) : -1, POLLIN, 0};
    const pid_t writer = startWriter(port);
    std::vector<uint64_t> lags;
    while (int(lags.size()) < Samples) {
        lpt_event ev[8];
        if (throughPoll && poll(&fd, 1, 5000) <= 0) break;
        // After poll has waited, the read needs no timeout of its own. An empty read then just
        // goes round to poll again, while in the blocking run it means 5 s without an event and
        // ends the run.
        const int n = lpt_read_events(p, ev, 8, throughPoll ? 0 : 5000);
        const uint64_t t = nowNs();
        if (n <= 0 && !throughPoll) break;
        // Writes of 0 are skipped, so each pair of writes gives one lag, measured from the first
        // of the two.
        for (int i = 0; i < n; ++i)
            if (ev[i].value != 0) lags.push_back(t - ev[i].time_ns);
    }
    waitpid(writer, nullptr, 0);
    lpt_close(p);
    return lags;
}

// The floor: a futex word in shared memory, stamped and woken by another process.
std::vector<uint64_t> futexLatency()
{
    struct Shared {
        std::atomic<uint32_t> word;
        std::atomic<uint64_t> stampNs;
    };
    // MAP_SHARED makes the word and the stamp the same memory on both sides of the fork; a private
    // mapping would leave the waker storing into its own copy.
    auto* s = static_cast<Shared*>(mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    s->word = 0;
    const pid_t waker = fork();
    if (waker == 0) {
        sleepNs(50'000'000);
        for (int i = 1; i <= Samples; ++i) {
            // The stamp goes in before the word, so a reader that sees the new word never picks up
            // the previous stamp.
            s->stampNs.store(nowNs());
            s->word.store(uint32_t(i));
            // Plain FUTEX_WAKE, without the private flag, because the waiter is in another
            // process.
            syscall(SYS_futex, &s->word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
            sleepNs(GapNs);
        }
        _exit(0);
    }
    std::vector<uint64_t> lags;
    uint32_t seen = 0;
    while (int(lags.size()) < Samples) {
        const timespec limit{5, 0};
        // The kernel compares the word with seen again before sleeping, so a store between the
        // load and the call makes it return at once and no wake is lost.
        if (s->word.load() == seen) syscall(SYS_futex, &s->word, FUTEX_WAIT, seen, &limit, nullptr, 0);
        const uint64_t t = nowNs();
        const uint32_t w = s->word.load();
        if (w == seen) break;
        seen = w;
        lags.push_back(t - s->stampNs.load());
    }
    waitpid(waker, nullptr, 0);
    munmap(s, sizeof(Shared));
    return lags;
}

std::vector<pid_t> startBusy(int count)
{
    std::vector<pid_t> pids;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        // The empty asm volatile counts as a side effect, so the compiler can't drop the endless
        // loop.
        if (pid == 0)
            for (;;) asm volatile("");
        pids.push_back(pid);
    }
    return pids;
}

void stopBusy(const std::vector<pid_t>& pids)
{
    for (pid_t pid : pids) {
        // The spinning children never exit by themselves; waitpid then reaps them, so none is
        // still running in the next measurement.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

void report(const char* what, const std::vector<uint64_t>& lags, const Figures& floor)
{
    if (lags.size() < size_t(Samples)) {
        std::printf("  %-34s only %zu of %d events came: lost\n", what, lags.size(), Samples);
        return;
    }
    const Figures f = figuresOf(lags);
    std::printf("  %-34s p50 %7.1f us  p99 %7.1f us  max %8.1f us  (p99 over the floor's: %+.1f us)\n", what, f.p50Us,
                f.p99Us, f.maxUs, f.p99Us - floor.p99Us);
}

double idleShare(const std::string& port, int seconds)
{
    const pid_t child = fork();
    int pipeFd[2];
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    if (pipe(pipeFd) != 0) return -1;
    // A process of its own, so that RUSAGE_SELF covers just this wait and the library's thread,
    // and nothing of the earlier runs. The share comes back through the pipe.
    const pid_t waiter = fork();
    if (waiter == 0) {
        lpt_port* p = lpt_open(port.c_str(), nullptr, 0);
        pollfd fd{lpt_fd(p), POLLIN, 0}; // the waiting thread runs too
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const uint64_t start = nowNs();
        poll(&fd, 1, seconds * 1000);
        const uint64_t wall = nowNs() - start;
        getrusage(RUSAGE_SELF, &after);
        auto cpu = [](const rusage& r) {
            return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
        };
        // Processor time over measured wall time: 0.002 s spent in 10 s gives 0.0002, which main
        // prints as 0.0200 %.
        const double share = (cpu(after) - cpu(before)) / (double(wall) / 1e9);
        [[maybe_unused]] ssize_t n = write(pipeFd[1], &share, sizeof share);
        lpt_close(p);
        _exit(0);
    }
    double share = -1;
    [[maybe_unused]] ssize_t n = read(pipeFd[0], &share, sizeof share);
    waitpid(waiter, nullptr, 0);
    return share;
}

} // namespace

int main()
{
    const std::string name = "bench-events-" + std::to_string(getpid());
    const std::string port = "sim:" + name;
    std::printf("bench_events: from a write in another process to lpt_read_events returning, %d writes %ld us apart\n",
                Samples, GapNs / 1000);
    for (int busy : {0, 2}) {
        std::printf("%s:\n", busy ? "with two busy processes" : "quiet");
        // The load starts before the floor is measured, so the floor and both event runs meet the
        // same conditions.
        const std::vector<pid_t> load = startBusy(busy);
        const std::vector<uint64_t> floor = futexLatency();
        const Figures f = figuresOf(floor);
        std::printf("  %-34s p50 %7.1f us  p99 %7.1f us  max %8.1f us\n", "the floor: a futex wake", f.p50Us, f.p99Us, f.maxUs);
        report("lpt_read_events, blocking", eventLatency(port, false), f);
        report("poll on lpt_fd, then lpt_read_events", eventLatency(port, true), f);
        stopBusy(load);
    }
    const int seconds = 10;
    const double share = idleShare(port, seconds);
    std::printf("waiting for events through poll on lpt_fd, nothing written, %d s: %.4f %% of a core\n", seconds,
                share * 100);
    // Unlink takes the bare name, without the "sim:" that lpt_open is given.
    lpt::SimPort::Unlink(name);
    return 0;
}
