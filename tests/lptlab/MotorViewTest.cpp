// The motor view redraws only the parts of a state that changed; what it then
// shows is, pixel for pixel, what a view drawn whole for that state shows.
#include "MotorView.h"

#include <gtest/gtest.h>

using lab::MotorState;
using lab::MotorView;

namespace {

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

TEST(MotorView, PartsRedrawnOneByOneMatchAViewDrawnWhole)
{
    // Each change alone and together: coils, marker, one figure line, all.
    const MotorState states[] = {
        at(0x1, 0, 0),          at(0x2, 1, 4000),        at(0x2, 1.5, 4000),     at(0x4, 2.5, 4000),
        at(0xC, 2.5, 4000, 3),  at(0x0, 2.5, 0, 3),      at(0x9, 150, 1200, 3),  at(0x9, 150, 1200, 3, 48),
        at(0xF, -7, 25.5, 4, 48), at(0x1, 1e6, 3000, 4, 200),
    };
    MotorView kept;
    kept.resize(kept.sizeHint());
    for (const MotorState& s : states) {
        kept.SetState(s);
        MotorView whole;
        whole.resize(kept.size());
        whole.SetState(s);
        ASSERT_TRUE(kept.Image() == whole.Image()) << "coils " << int(s.coils) << ", steps " << s.steps;
    }
}

TEST(MotorView, AStateAlreadyShownDrawsNothing)
{
    MotorView view;
    view.resize(view.sizeHint());
    view.SetState(at(0x3, 10, 100));
    const int renders = view.Renders();
    view.SetState(at(0x3, 10, 100));
    EXPECT_EQ(view.Renders(), renders);
}

} // namespace
