// The bench's views redraw only the parts of their state that changed; what
// they then show is, pixel for pixel, what a view drawn whole for that state
// shows, and a state already shown draws nothing.
#include "ConnectorView.h"
#include "MotorView.h"
#include "RegisterView.h"

#include <gtest/gtest.h>

using lab::MotorState;
using lab::MotorView;
using lpt::RegisterValues;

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

// Each register alone and together, every bit of data, both levels of every line.
const RegisterValues RegisterStates[] = {
    {0x00, 0x7F, 0x00}, {0x01, 0x7F, 0x00}, {0xFF, 0x7F, 0x00}, {0xFF, 0x00, 0x00}, {0xFF, 0x00, 0x0F},
    {0x5A, 0x87, 0x05}, {0xA5, 0x78, 0x0A}, {0xA5, 0x78, 0x0A}, {0x00, 0xFF, 0xFF},
};

template <typename View>
void expectPartsMatchWhole()
{
    View kept;
    kept.resize(kept.sizeHint());
    for (const RegisterValues& regs : RegisterStates) {
        kept.SetRegisters(regs);
        View whole;
        whole.resize(kept.size());
        whole.SetRegisters(regs);
        ASSERT_TRUE(kept.Image() == whole.Image()) << "data " << int(regs[0]) << ", status " << int(regs[1])
                                                   << ", control " << int(regs[2]);
    }
    const int renders = kept.Renders();
    kept.SetRegisters(RegisterStates[std::size(RegisterStates) - 1]);
    EXPECT_EQ(kept.Renders(), renders) << "the same registers again";
}

TEST(RegisterView, RowsRedrawnOneByOneMatchAViewDrawnWhole) { expectPartsMatchWhole<lab::RegisterView>(); }

TEST(ConnectorView, PinsRedrawnOneByOneMatchAViewDrawnWhole) { expectPartsMatchWhole<lab::ConnectorView>(); }

} // namespace
