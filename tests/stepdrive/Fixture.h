#pragma once
// A stepper window on a private port, with the loop's clocks replaced: passes
// take no real time, and a hook runs at the end of every pass, before its wait.
#include "Clock.h"
#include "CtrlBitLPT.h"
#include "PrivatePort.h"
#include "RealTime.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// Passes of a run on a clock that only moves when a pass waits for its deadline.
struct FakePassClock {
    uint64_t nowNs = 1'000'000'000;
    uint64_t passes = 0;                 // passes ended since install
    std::function<void(uint64_t)> onPass; // called with the pass number
    // How long the thread is kept off the processor after the wait of pass n,
    // before the next pass's write: a preemption at the worst moment.
    std::function<uint64_t(uint64_t)> heldAfter;
    std::vector<uint64_t> writeTimes{nowNs}; // when each pass's write goes out
    uint64_t sleepLateNs = 0;                 // how late every sleep ends
    std::vector<uint64_t> sleeps;             // the pass number of every pass that slept

    void Install()
    {
        LoopClock = {[this] { return nowNs; },
                     [this](uint64_t sleepUntil, uint64_t deadline) {
                         ++passes;
                         if (onPass) onPass(passes);
                         if (sleepUntil > nowNs) {
                             sleeps.push_back(passes);
                             nowNs = sleepUntil + sleepLateNs;
                         }
                         const uint64_t woke = nowNs;
                         nowNs = std::max(nowNs, deadline) + (heldAfter ? heldAfter(passes) : 0);
                         writeTimes.push_back(nowNs);
                         return woke;
                     }};
    }
};

// Names parameterised cases by their `name` field.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const { return info.param.name; }
};

// Consecutive equal values as (value, how many).
inline std::vector<std::pair<int, int>> RunsOf(const std::vector<uint8_t>& values)
{
    std::vector<std::pair<int, int>> runs;
    for (uint8_t v : values) {
        if (!runs.empty() && runs.back().first == v) ++runs.back().second;
        else runs.push_back({v, 1});
    }
    return runs;
}

class StepdriveTest : public ::testing::Test {
protected:
    StepdriveTest()
    {
        clock.Install();
        // The fake passes never sleep: ordinary priority unless a test asks.
        platform::SetRealTimeWanted(false);
        // A second apart, so a run's measured frequency is always a number.
        TimeStampMs = [this] { return 1000 * msReadings++; };
    }
    ~StepdriveTest() override
    {
        platform::SetRealTimeWanted(true);
        LoopClock = MonotonicPassClock();
        TimeStampMs = platform::TickCountMs;
        Running = 0;
        LoopActive = false;
        ErrorBoxOpen = false;
    }
    std::vector<uint8_t> DataWrites() const { return port.Writes(lpt::Register::Data); }
    void SetStatus(uint8_t value) { port.Port().Set(lpt::Register::Status, value); }
    // Stops the run at the end of pass `n`.
    void StopAfter(uint64_t n)
    {
        clock.onPass = [this, n](uint64_t pass) {
            if (pass == n) form.Button2Click();
        };
    }

    PrivatePort port;
    BoxRecorder boxes;
    FakePassClock clock;
    uint64_t msReadings = 0;
    TForm1 form;
};
