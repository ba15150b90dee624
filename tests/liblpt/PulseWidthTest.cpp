// examples/pulse_width.c against lptlab's measurement of the same pulses: pulses
// of known widths put on pin 10 of a private port with the journal's own times,
// the example's widths from its events, lptlab's from a lane built of the journal.
#include "PrivateSimPort.h"
#include "PortPins.h"
#include "capture/Measure.h"
#include "sim/SimPort.h"

#include "Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

using lpt::Register;

TEST(PulseWidthExample, MeasuresEachPulseAsLptlabDoes)
{
    PrivatePort priv;
    const std::vector<uint64_t> widthsNs = {10'000, 137'000, 1'000'000, 2'500'000, 40'000'000};
    const std::string command = "LPT_PORT=sim:" + priv.Name() + " " + PULSE_WIDTH + " 10 " +
                                std::to_string(widthsNs.size());
    FILE* example = popen(command.c_str(), "r");
    ASSERT_NE(example, nullptr);
    char line[256];
    std::vector<std::string> out;
    while (fgets(line, sizeof line, example) && std::string(line).find("measuring") == std::string::npos)
        out.push_back(line);
    // Edges at times of the test's choosing, after the example opened the port and
    // before now, as the kernel's edges of a GPIO chip come stamped.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const uint64_t total = std::accumulate(widthsNs.begin(), widthsNs.end(), uint64_t(0)) + 2'000'000 * widthsNs.size();
    uint64_t t = platform::MonotonicNs() - total;
    for (uint64_t w : widthsNs) {
        priv.Port().Set(Register::Status, 0x3F, t);
        priv.Port().Set(Register::Status, 0x7F, t + w);
        t += w + 2'000'000;
    }
    std::vector<double> printedUs;
    while (fgets(line, sizeof line, example)) {
        double us = 0;
        long n = 0;
        if (std::sscanf(line, "pulse %ld: %lf us", &n, &us) == 2) printedUs.push_back(us);
    }
    ASSERT_EQ(pclose(example), 0);
    ASSERT_EQ(printedUs.size(), widthsNs.size());

    // lptlab's reading: pin 10's lane from the journal, and its figures of the low pulses.
    lab::Lane lane;
    lpt::JournalCursor c = priv.Port().JournalStart();
    bool started = false;
    uint64_t first = 0, last = 0;
    priv.Port().ReadJournal(c, [&](const lpt::JournalEntry& e) {
        lpt::RegisterValues regs{0, e.value, 0};
        const bool level = lpt::WireLevel(lpt::Line::nAck, regs);
        if (!started) {
            lane.Start(true);
            first = e.timeNs;
            started = true;
        }
        lane.Set(e.timeNs, level);
        last = e.timeNs;
    });
    const lab::Measurement m = lab::Measure(lane, first - 1, last + 1);
    ASSERT_EQ(m.low.count, int(widthsNs.size()));
    // The example prints tenths of a microsecond.
    const auto [lo, hi] = std::minmax_element(printedUs.begin(), printedUs.end());
    EXPECT_NEAR(*lo * 1000, m.low.minNs, 50);
    EXPECT_NEAR(*hi * 1000, m.low.maxNs, 50);
    EXPECT_NEAR(std::accumulate(printedUs.begin(), printedUs.end(), 0.0) / printedUs.size() * 1000, m.low.meanNs, 50);
    for (size_t i = 0; i < widthsNs.size(); ++i) EXPECT_NEAR(printedUs[i] * 1000, double(widthsNs[i]), 50) << i;
}
