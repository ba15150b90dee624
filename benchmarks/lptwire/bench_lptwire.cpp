// bench_lptwire: what lptwire's mirror costs and how late it is, over a test port
// that records each write with its time (no machine here has a port to spare):
//   - the lag from a write's journal time to the real port's write (p50, p99),
//     beside the wake-up lateness of a thread that sleeps to absolute deadlines,
//     of the same kind and priority, measured in the same run;
//   - the lag from a status line's change to its journal entry (the lines are polled);
//   - lptwire's processor share idle, following pulsegen's 500 Hz square wave, and
//     following stepdrive at 1000 Hz (4000 phase changes a second, each pass
//     of its 128,000 a second a write).
// Targets: lag p99 within the sleeper's p99 + 50 us; a share of at most 1 % idle,
// 3 % at 500 Hz and 15 % following stepdrive.
#include "Clock.h"
#include "RealTime.h"
#include "RecordingPort.h"
#include "sim/SimPort.h"
#include "wire/PortWire.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

constexpr int WirePriority = 10; // as lptwire's
constexpr double Seconds = 2.0;

void noAction(int) {}

void sleepUntil(uint64_t ns)
{
    const timespec t{time_t(ns / 1000000000u), long(ns % 1000000000u)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

double percentile(std::vector<uint64_t> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return double(v[std::min(v.size() - 1, size_t(p * double(v.size())))]) / 1000.0;
}

double threadCpu(pthread_t t)
{
    clockid_t id;
    timespec ts{};
    if (pthread_getcpuclockid(t, &id) != 0 || clock_gettime(id, &ts) != 0) return 0;
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The mirror on a thread of its own, as lptwire's main thread runs it.
class Wire {
public:
    Wire(lpt::SimPort& shared, RecordingPort& real)
        : wire_(shared, real, {.statusPollNs = lpt::WireOptions{}.statusPollNs, .pollStatus = true, .onLag = [this](uint64_t lag) {
                                   std::lock_guard<std::mutex> g(lagsMutex_);
                                   lags_.push_back(lag);
                               }})
    {
        wire_.Start("a recording test port");
        struct sigaction action{};
        action.sa_handler = noAction;
        sigaction(SIGUSR1, &action, nullptr);
        thread_ = std::thread([this] {
            platform::RealTimeScope rt(WirePriority);
            realTime_ = rt.Entered();
            started_ = true;
            while (!stop_) {
                wire_.Pass();
                if (!stop_) wire_.Wait();
            }
        });
    }
    ~Wire()
    {
        stop_ = true;
        pthread_kill(thread_.native_handle(), SIGUSR1);
        thread_.join();
        wire_.Stop();
    }
    double Cpu() { return threadCpu(thread_.native_handle()); }
    std::vector<uint64_t> TakeLags()
    {
        std::lock_guard<std::mutex> g(lagsMutex_);
        return std::exchange(lags_, {});
    }
    bool RealTime() const { return realTime_; }

private:
    lpt::PortWire wire_;
    std::mutex lagsMutex_;
    std::vector<uint64_t> lags_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> realTime_{false};
public:
    std::atomic<bool> started_{false};
private:
    std::thread thread_;
};

// A thread of the wire's kind sleeping to absolute deadlines every `periodNs`: how
// late the kernel wakes it.
std::vector<uint64_t> sleeper(uint64_t periodNs, double seconds, double& cpuShare)
{
    std::vector<uint64_t> late;
    late.reserve(size_t(seconds * 1e9 / double(periodNs)) + 1);
    const double cpu0 = threadCpu(pthread_self());
    const uint64_t t0 = platform::MonotonicNs();
    platform::RealTimeScope rt(WirePriority);
    uint64_t due = platform::MonotonicNs() + periodNs;
    const uint64_t end = due + uint64_t(seconds * 1e9);
    for (; due < end; due += periodNs) {
        sleepUntil(due);
        late.push_back(platform::MonotonicNs() - due);
    }
    cpuShare = (threadCpu(pthread_self()) - cpu0) / (double(platform::MonotonicNs() - t0) / 1e9);
    return late;
}

struct Share {
    double wireCpu;
    double wall;
};

// `writes` runs in the writer's thread for `seconds`; the wire's processor time meanwhile.
template <class Writer> Share follow(Wire& wire, Writer writes, double seconds)
{
    const double cpu0 = wire.Cpu();
    const uint64_t t0 = platform::MonotonicNs();
    writes(t0 + uint64_t(seconds * 1e9));
    return {wire.Cpu() - cpu0, double(platform::MonotonicNs() - t0) / 1e9};
}

} // namespace

int main()
{
    const std::string name = "bench-wire-" + std::to_string(getpid());
    lpt::SimPort::Unlink(name);
    {
        lpt::SimPort shared(name);
        lpt::SimPort program(name);
        RecordingPort real;
        Wire wire(shared, real);
        while (!wire.started_) std::this_thread::yield();
        std::printf("bench_lptwire: %s, %.0f s a case, the mirror %s\n", shared.Describe().c_str(), Seconds,
                    wire.RealTime() ? "at real-time priority" : "at ordinary priority (no real-time allowed here)");

        // Idle.
        const Share idle = follow(wire, [](uint64_t end) { sleepUntil(end); }, Seconds);
        wire.TakeLags();

        // pulsegen at 500 Hz: an edge every 1 ms, beside the sleeper.
        std::vector<uint64_t> late;
        double sleeperShare = 0;
        std::thread sleeping([&] { late = sleeper(1'000'000, Seconds, sleeperShare); });
        const Share pulse = follow(
            wire,
            [&](uint64_t end) {
                platform::RealTimeScope rt(40); // pulsegen's timer
                uint8_t level = 0;
                for (uint64_t due = platform::MonotonicNs() + 1'000'000; due < end; due += 1'000'000) {
                    sleepUntil(due);
                    level ^= 1;
                    program.Write(lpt::Register::Data, level);
                }
            },
            Seconds);
        sleeping.join();
        const std::vector<uint64_t> pulseLags = wire.TakeLags();

        // stepdrive at 1000 Hz: a phase change every 250 us, 32 passes a step, each a write.
        const Share step = follow(
            wire,
            [&](uint64_t end) {
                platform::RealTimeScope rt(20); // stepdrive's loop
                const uint8_t phases[] = {1, 2, 4, 8};
                int k = 0;
                for (uint64_t due = platform::MonotonicNs() + 250'000; due < end; due += 250'000) {
                    sleepUntil(due);
                    const uint8_t phase = phases[k++ % 4];
                    for (int pass = 0; pass < 32; ++pass) program.Write(lpt::Register::Data, phase);
                }
            },
            Seconds);
        const std::vector<uint64_t> stepLags = wire.TakeLags();

        // A status line's change to its journal entry, a change every 10 ms.
        std::vector<uint64_t> inputLags;
        for (int i = 0; i < int(Seconds * 100); ++i) {
            const uint8_t v = i & 1 ? 0x7F : 0x77;
            lpt::JournalCursor cursor = program.JournalNow();
            const uint64_t changed = platform::MonotonicNs();
            real.status = v;
            for (bool seen = false; !seen;) {
                program.ReadJournal(cursor, [&](const lpt::JournalEntry& e) {
                    if (e.reg == lpt::Register::Status && e.value == v) {
                        inputLags.push_back(e.timeNs - changed);
                        seen = true;
                    }
                });
                if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            // At no fixed phase to the reads.
            std::this_thread::sleep_for(std::chrono::microseconds(10'000 + (i * 1'300) % 5'000));
        }

        std::printf("%-44s %10s %10s\n", "", "p50 us", "p99 us");
        std::printf("%-44s %10.1f %10.1f\n", "sleeper's wake-up lateness (1 ms deadlines)", percentile(late, 0.5),
                    percentile(late, 0.99));
        std::printf("%-44s %10.1f %10.1f   (%zu writes)\n", "lag, journal to wire, pulsegen 500 Hz",
                    percentile(pulseLags, 0.5), percentile(pulseLags, 0.99), pulseLags.size());
        std::printf("%-44s %10.1f %10.1f   (%zu writes)\n", "lag, journal to wire, stepdrive 1000 Hz",
                    percentile(stepLags, 0.5), percentile(stepLags, 0.99), stepLags.size());
        std::printf("%-44s %10.1f %10.1f   (status lines read every %.0f ms)\n", "input change to journal entry",
                    percentile(inputLags, 0.5), percentile(inputLags, 0.99),
                    double(lpt::WireOptions{}.statusPollNs) / 1e6);
        std::printf("target: lag p99 <= sleeper p99 + 50 us = %.1f us\n", percentile(late, 0.99) + 50);
        std::printf("lptwire's processor share: idle %.2f %% (target 1 %%), pulsegen 500 Hz %.2f %% (3 %%), "
                    "stepdrive 1000 Hz %.2f %% (15 %%)\n",
                    100 * idle.wireCpu / idle.wall, 100 * pulse.wireCpu / pulse.wall, 100 * step.wireCpu / step.wall);
        std::printf("for scale: the sleeper's own share, 1000 wake-ups a second and nothing else: %.2f %%\n",
                    100 * sleeperShare);
        std::printf("writer's wakes of the mirror (system calls) in the whole run: %llu\n",
                    (unsigned long long)lpt::SimPort::WireWakeCalls());
    }
    lpt::SimPort::Unlink(name);
    return 0;
}
