// The bench's views redraw only the parts of their state that changed; what
// they then show is, pixel for pixel, what a view drawn whole for that state
// shows, and a state already shown draws nothing.
#include "views/ConnectorView.h"
#include "views/MotorView.h"
#include "views/RegisterView.h"

#include <gtest/gtest.h>
#include <sstream>

using lab::MotorState;
using lpt::RegisterValues;

namespace {

std::string describe(const MotorState& s)
{
    std::ostringstream out;
    out << "coils " << int(s.coils) << ", steps " << s.steps << ", rate " << s.stepsPerSecond;
    return out.str();
}

std::string describe(const RegisterValues& r)
{
    std::ostringstream out;
    out << "data " << int(r[0]) << ", status " << int(r[1]) << ", control " << int(r[2]);
    return out.str();
}

// Sets each state in turn on one view, comparing it with a view given only that
// state; then the last state again, which must draw nothing.
template <typename View, typename State, size_t N, typename Set>
void expectPartsMatchWhole(const State (&states)[N], Set set)
{
    View kept;
    kept.resize(kept.sizeHint());
    for (const State& s : states) {
        set(kept, s);
        View whole;
        whole.resize(kept.size());
        set(whole, s);
        ASSERT_TRUE(kept.Image() == whole.Image()) << describe(s);
    }
    const int renders = kept.Renders();
    set(kept, states[N - 1]);
    EXPECT_EQ(kept.Renders(), renders) << "the same state again";
}

MotorState at(uint8_t coils, double steps, double rate, long long invalid = 0, int perRev = 200)
{
    MotorState s;
    s.coils = coils;
    s.steps = steps;
    s.stepsPerSecond = rate;
    s.invalid = invalid;
    s.stepsPerRevolution = perRev;
    return s;
}

// Each change alone and together: coils, marker, one figure line, all.
const MotorState MotorStates[] = {
    at(0x1, 0, 0),          at(0x2, 1, 4000),       at(0x2, 1.5, 4000),     at(0x4, 2.5, 4000),
    at(0xC, 2.5, 4000, 3),  at(0x0, 2.5, 0, 3),     at(0x9, 150, 1200, 3),  at(0x9, 150, 1200, 3, 48),
    at(0xF, -7, 25.5, 4, 48), at(0x1, 1e6, 3000, 4, 200),
};

// Each register alone and together, every bit of data, both levels of every line.
const RegisterValues RegisterStates[] = {
    {0x00, 0x7F, 0x00}, {0x01, 0x7F, 0x00}, {0xFF, 0x7F, 0x00}, {0xFF, 0x00, 0x00}, {0xFF, 0x00, 0x0F},
    {0x5A, 0x87, 0x05}, {0xA5, 0x78, 0x0A}, {0xA5, 0x78, 0x0A}, {0x00, 0xFF, 0xFF},
};

TEST(MotorView, PartsRedrawnOneByOneMatchAViewDrawnWhole)
{
    uint64_t now = 0; // a second between states: every figure is due
    expectPartsMatchWhole<lab::MotorView>(MotorStates, [&](lab::MotorView& v, const MotorState& s) {
        v.SetState(s, now += 1'000'000'000);
    });
}

// While the figures keep changing they follow at most every 100 ms; the marker
// follows every state. What is on show is what the view drawn whole shows.
TEST(MotorView, FiguresFollowTenTimesASecondAndTheMarkerEveryFrame)
{
    constexpr uint64_t Ms = 1'000'000;
    const struct {
        uint64_t atMs;
        double steps;
        const char* position; // the position line on show after it
    } frames[] = {
        {0, 0, "position 0.0 steps"},      // the first state: everything drawn
        {1000, 10, "position 10.0 steps"}, // the first change after a still spell: at once
        {1016, 11, "position 10.0 steps"}, {1050, 12, "position 10.0 steps"},
        {1100, 13, "position 13.0 steps"}, // due again
        {1116, 14, "position 13.0 steps"}, {1132, 14, "position 13.0 steps"},
        {1216, 14, "position 14.0 steps"}, // the last value, once due, though the motor stopped
        {1232, 14, "position 14.0 steps"},
        {5000, 20, "position 20.0 steps"},
    };
    lab::MotorView view;
    view.resize(view.sizeHint());
    QImage before;
    double steps = -1;
    for (const auto& f : frames) {
        view.SetState(at(0x1, f.steps, 0), f.atMs * Ms);
        EXPECT_EQ(view.Figure(1).toStdString(), f.position) << "at " << f.atMs << " ms";
        if (!before.isNull() && f.steps != steps) {
            EXPECT_FALSE(view.Image() == before) << "the marker moves at " << f.atMs << " ms";
        }
        steps = f.steps;
        before = view.Image().copy();
        view.Redraw();
        EXPECT_TRUE(view.Image() == before) << "drawn in place as drawn whole, at " << f.atMs << " ms";
    }
}

TEST(RegisterView, RowsRedrawnOneByOneMatchAViewDrawnWhole)
{
    expectPartsMatchWhole<lab::RegisterView>(RegisterStates,
                                             [](lab::RegisterView& v, const RegisterValues& r) { v.SetRegisters(r); });
}

TEST(ConnectorView, PinsRedrawnOneByOneMatchAViewDrawnWhole)
{
    expectPartsMatchWhole<lab::ConnectorView>(RegisterStates,
                                              [](lab::ConnectorView& v, const RegisterValues& r) { v.SetRegisters(r); });
}

} // namespace
