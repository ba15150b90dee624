#pragma once
// The floor a timer is measured against: a thread at real-time priority (where
// allowed) that sleeps until 300 us before each 1 ms deadline, spins the rest and
// notes how late it got there. No timer on this machine, at this moment, does
// better; edge errors are read beside it.
#include "Clock.h"
#include "RealTime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

class FloorProbe {
public:
    static constexpr uint64_t PeriodNs = 1'000'000;
    static constexpr uint64_t LeadNs = 300'000;

    struct Figures {
        size_t deadlines = 0;
        double medianUs = 0, p99Us = 0, maxUs = 0;
        double overShare = 0;  // deadlines reached more than 100 us late
        double cpuSeconds = 0; // the probe's own processor time
    };

    FloorProbe() : thread_([this] { run(); }) {}
    ~FloorProbe() { Stop(); }

    Figures Stop()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        Figures f;
        std::vector<uint64_t> late = late_;
        f.deadlines = late.size();
        f.cpuSeconds = cpuSeconds_;
        if (late.empty()) return f;
        std::sort(late.begin(), late.end());
        const auto at = [&](double p) { return double(late[std::min(late.size() - 1, size_t(std::ceil(p * double(late.size()))) - (p > 0 ? 1 : 0))]) / 1e3; };
        f.medianUs = at(0.5);
        f.p99Us = at(0.99);
        f.maxUs = double(late.back()) / 1e3;
        f.overShare = double(late.end() - std::upper_bound(late.begin(), late.end(), uint64_t(100'000))) / double(late.size());
        return f;
    }

private:
    void run()
    {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        platform::EnterRealTime(45);
        late_.reserve(600'000);
        uint64_t deadline = platform::MonotonicNs();
        while (!stop_.load(std::memory_order_relaxed)) {
            deadline += PeriodNs;
            platform::SleepUntilNs(deadline - LeadNs);
            uint64_t now;
            while ((now = platform::MonotonicNs()) < deadline) {}
            late_.push_back(now - deadline);
            // A probe held up longer than a period starts again from now.
            if (now > deadline + PeriodNs) deadline = now;
        }
        rusage u{};
        if (getrusage(RUSAGE_THREAD, &u) == 0)
            cpuSeconds_ = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    }

    std::atomic<bool> stop_{false};
    std::vector<uint64_t> late_;
    double cpuSeconds_ = 0;
    std::thread thread_;
};
