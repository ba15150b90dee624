// A lane's summary (blocks of edges summed as they arrive, and the times that
// let a search gallop) against the plain computation over every edge, on
// lanes long enough to fill several levels of blocks, trimmed as a live view
// trims them, and read over windows of every size and alignment.
#include "capture/Decimate.h"
#include "capture/Measure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace lab;

namespace {

// The figures as plain loops over every edge in [from, to): what the summary must give.
struct Plain {
    int edges = 0, periods = 0;
    std::vector<double> high, low, period, duties;
};

Plain plain(const Lane& lane, uint64_t from, uint64_t to)
{
    Plain p;
    const auto& e = lane.Edges();
    std::vector<size_t> in; // indices of the edges inside
    for (size_t k = 0; k < e.size(); ++k)
        if (e[k] >= from && e[k] < to) in.push_back(k);
    p.edges = int(in.size());
    for (size_t i = 0; i + 1 < in.size(); ++i)
        (lane.LevelAfter((long long)in[i]) ? p.high : p.low).push_back(double(e[in[i + 1]] - e[in[i]]));
    std::vector<size_t> rises;
    for (size_t k : in)
        if (lane.LevelAfter((long long)k)) rises.push_back(k);
    for (size_t i = 0; i + 1 < rises.size(); ++i) {
        p.period.push_back(double(e[rises[i + 1]] - e[rises[i]]));
        p.duties.push_back(double(e[rises[i] + 1] - e[rises[i]]) / double(e[rises[i + 1]] - e[rises[i]]));
    }
    p.periods = int(p.period.size());
    return p;
}

void expectSpread(const Spread& s, const std::vector<double>& v, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(s.count, int(v.size()));
    if (v.empty()) return;
    EXPECT_EQ(s.minNs, *std::min_element(v.begin(), v.end()));
    EXPECT_EQ(s.maxNs, *std::max_element(v.begin(), v.end()));
    double sum = 0;
    for (double x : v) sum += x;
    const double mean = sum / double(v.size());
    double squares = 0;
    for (double x : v) squares += (x - mean) * (x - mean);
    EXPECT_NEAR(s.meanNs, mean, mean * 1e-12);
    // Sums of squares merged block by block round otherwise than one by one.
    EXPECT_NEAR(s.sigmaNs, std::sqrt(squares / double(v.size())), mean * 1e-6);
}

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct LaneCase {
    const char* name;
    std::function<Lane()> make;
};

// Pulses whose widths come from `width(k)`, from 1 ms on.
Lane pulses(int count, const std::function<uint64_t(int)>& width, bool startHigh = false, size_t trimEdges = 0)
{
    Lane lane;
    lane.Start(startHigh);
    uint64_t t = 1'000'000;
    bool level = startHigh;
    for (int k = 0; k < count; ++k) {
        t += width(k);
        level = !level;
        lane.Set(t, level);
    }
    if (trimEdges > 0) lane.Trim(lane.Edges()[trimEdges]);
    return lane;
}

const LaneCase Lanes[] = {
    // Every pulse the same: the summary's blocks all alike.
    {"square wave", [] { return pulses(20'000, [](int) { return uint64_t(500); }); }},
    // Widths drawn at random, a different one each pulse: every block differs.
    {"jitter",
     [] {
         std::mt19937_64 random(32);
         std::vector<uint64_t> w(70'000);
         for (uint64_t& x : w) x = 100 + random() % 900;
         return pulses(int(w.size()), [w](int k) { return w[size_t(k)]; });
     }},
    // Bursts of fast steps between long pauses: the least and most are far apart.
    {"bursts", [] { return pulses(9'000, [](int k) { return k % 1000 < 990 ? uint64_t(800 + k % 7) : uint64_t(5'000'000); }); }},
    // Starting high, so the even edges are the falls.
    {"starting high", [] { return pulses(5'001, [](int k) { return uint64_t(300 + k % 3 * 100); }, true); }},
    // A live lane that forgot its oldest edges, part way into a block: its
    // first edge's number is odd and its first blocks are partial.
    {"trimmed",
     [] { return pulses(40'000, [](int k) { return uint64_t(200 + (k * 37) % 500); }, false, 4'099); }},
    // Long enough for a third level of blocks (256 x 16 x 16 edges).
    {"three levels", [] { return pulses(140'000, [](int k) { return uint64_t(50 + (k * 7919) % 211); }); }},
};

void PrintTo(const LaneCase& c, std::ostream* os) { *os << c.name; }

class Summary : public ::testing::TestWithParam<LaneCase> {};

// Windows: the whole lane, from its start, to its end, small, one or two
// edges, and random ones of every size and place.
std::vector<std::pair<uint64_t, uint64_t>> windows(const Lane& lane)
{
    const auto& e = lane.Edges();
    const uint64_t first = e.front(), last = e.back();
    std::vector<std::pair<uint64_t, uint64_t>> w = {
        {0, UINT64_MAX}, {first, last}, {first, last + 1}, {0, first + 1}, {last, UINT64_MAX},
        {e[1], e[3]},    {e[100], e[103]}, {first + 1, last},
    };
    std::mt19937_64 random(7);
    for (int k = 0; k < 60; ++k) {
        uint64_t a = first + random() % (last - first), b = first + random() % (last - first);
        if (k % 3 == 0) b = a + random() % 100'000; // short ones too
        w.push_back({std::min(a, b), std::max(a, b)});
    }
    return w;
}

TEST_P(Summary, FiguresAreThoseOfEveryEdge)
{
    const Lane lane = GetParam().make();
    for (const auto& [from, to] : windows(lane)) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        const Measurement m = Measure(lane, from, to);
        const Plain p = plain(lane, from, to);
        ASSERT_EQ(m.edges, p.edges);
        ASSERT_EQ(m.periods, p.periods);
        expectSpread(m.high, p.high, "+width");
        expectSpread(m.low, p.low, "-width");
        expectSpread(m.period, p.period, "period");
        if (p.periods == 0) continue;
        // Up to DutySamples periods the duty is their exact median.
        EXPECT_EQ(m.dutyEstimated, size_t(p.periods) > DutySamples);
        if (!m.dutyEstimated) EXPECT_DOUBLE_EQ(m.duty, medianOf(p.duties));
        else {
            // An estimate: within the periods' duties, and near their median
            // (the share of periods below it is near a half).
            const double below = double(std::count_if(p.duties.begin(), p.duties.end(), [&](double d) { return d < m.duty; }));
            const double atOrBelow = double(std::count_if(p.duties.begin(), p.duties.end(), [&](double d) { return d <= m.duty; }));
            EXPECT_LE(below / double(p.periods), 0.55);
            EXPECT_GE(atOrBelow / double(p.periods), 0.45);
        }
    }
}

TEST_P(Summary, AnEdgeIsFoundByItsTimeFromAnyPlace)
{
    const Lane lane = GetParam().make();
    const auto& e = lane.Edges();
    std::mt19937_64 random(11);
    for (int k = 0; k < 3000; ++k) {
        const size_t from = random() % (e.size() + 1);
        // Times on an edge, just after one, and anywhere from before the lane to past it.
        const size_t near = random() % e.size();
        const uint64_t t = k % 3 == 0 ? e[near] : k % 3 == 1 ? e[near] + 1 : random() % (e.back() + 2'000'000);
        const size_t expected = size_t(std::max(std::lower_bound(e.begin(), e.end(), t), e.begin() + std::ptrdiff_t(from)) - e.begin());
        ASSERT_EQ(lane.FirstEdgeFrom(t, from), expected) << "t " << t << " from " << from;
    }
}

// The columns found through the summary's searches, against each column's
// levels read edge by edge.
TEST_P(Summary, ColumnsShowTheLevelsOfEveryEdge)
{
    const Lane lane = GetParam().make();
    const auto& e = lane.Edges();
    for (double nsPerColumn : {37.0, 1000.5, double(e.back() - e.front()) / 900}) {
        const ColumnSpan span{e.front() - 5000, nsPerColumn, 1000, 0, UINT64_MAX, 0};
        std::vector<uint8_t> columns;
        Decimate(lane, span, columns);
        size_t k = 0;
        for (int c = 0; c < span.columns; ++c) {
            const uint64_t a = span.startNs + uint64_t(double(c) * nsPerColumn);
            const uint64_t b = std::max(a + 1, span.startNs + uint64_t(double(c + 1) * nsPerColumn));
            while (k < e.size() && e[k] < a) ++k;
            const bool edgeInside = k < e.size() && e[k] < b;
            const uint8_t expected = edgeInside ? (ColumnLow | ColumnHigh)
                                     : lane.LevelAfter((long long)k - 1) ? ColumnHigh : ColumnLow;
            ASSERT_EQ(columns[size_t(c)], expected) << "column " << c << " at " << nsPerColumn << " ns a column";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lanes, Summary, ::testing::ValuesIn(Lanes), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// A live lane trimmed again and again as edges keep coming: the figures of
// what it still holds stay those of its edges.
TEST(Summary, HoldsAsALiveLaneForgetsAndGrows)
{
    Lane lane;
    lane.Start(false);
    uint64_t t = 1000;
    bool level = false;
    for (int round = 0; round < 12; ++round) {
        for (int k = 0; k < 9'000; ++k) {
            t += 100 + uint64_t((k * 131 + round) % 400);
            level = !level;
            lane.Set(t, level);
        }
        lane.Trim(lane.Edges()[lane.Edges().size() / 2 + size_t(round)]);
        const auto& e = lane.Edges();
        const Measurement m = Measure(lane, e.front(), e.back() + 1);
        const Plain p = plain(lane, e.front(), e.back() + 1);
        SCOPED_TRACE(round);
        ASSERT_EQ(m.edges, p.edges);
        expectSpread(m.high, p.high, "+width");
        expectSpread(m.low, p.low, "-width");
        expectSpread(m.period, p.period, "period");
        EXPECT_EQ(lane.FirstEdgeFrom(e[e.size() / 3], 0), e.size() / 3);
    }
}

} // namespace
