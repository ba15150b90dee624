// The nozzle and mould motions: where the parts end, the sensors and cylinders
// after each motion and pairs of them, and what every frame shows.
#include "OrvelaFixture.h"

#include <algorithm>

namespace {

using Op = void (*)(TForm1&);
void NozzleForwardOp(TForm1& f) { f.MoveNozzle(-1); }
void NozzleBackOp(TForm1& f) { f.MoveNozzle(1); }
void MouldCloseOp(TForm1& f) { f.MoveMould(2); }
void MouldOpenOp(TForm1& f) { f.MoveMould(-2); }
void Nothing(TForm1&) {}

// One row lists the operations to run in order from rest, then the expected end: the x of both
// parts in scene pixels, not distances moved, and the colours of chosen regions.
struct MotionCase {
    const char* name;
    std::vector<Op> ops;
    int unitX, mouldX;
    std::vector<std::pair<Region, TColor>> regions;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class MotionTest : public OrvelaTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionTest, PartsAndSensorsAfterwards)
{
    const MotionCase& c = GetParam();
    for (Op op : c.ops) op(Form());
    EXPECT_EQ(UnitX, c.unitX);
    EXPECT_EQ(MouldX, c.mouldX);
    // UnitX is only the stored number; PlacedX looks for the picture itself in Scene. The 60 pixel
    // margin exceeds one 58 pixel stroke, so a picture left at its starting place would be
    // noticed: after NozzleForward the search runs from 214 to 334 and takes in the old 332.
    EXPECT_EQ(PlacedX(*UnitImage, UnitY, c.unitX - 60, c.unitX + 60), c.unitX);
    EXPECT_EQ(PlacedX(*MouldImage, MouldY, c.mouldX - 40, c.mouldX + 40), c.mouldX);
    for (const auto& [region, colour] : c.regions) EXPECT_EQ(RegionColour(region), colour) << "region " << region;
    // Whatever ran, everything it lit is off again and the pump idles.
    auto ran = [&](Op a, Op b) { return std::count(c.ops.begin(), c.ops.end(), a) + std::count(c.ops.begin(), c.ops.end(), b) > 0; };
    const bool nozzleMoved = ran(NozzleForwardOp, NozzleBackOp);
    const bool mouldMoved = ran(MouldCloseOp, MouldOpenOp);
    EXPECT_EQ(RegionColour(Pump), IdleWhite);
    for (Lamp l : PumpLamps) EXPECT_EQ(LampColour(l), LampOff) << "lamp " << l;
    // A motion in either direction leaves both lamps of its pair at LampOff, while the pair of a
    // part that never moved keeps the artwork's Cream. After MouldClose alone, Y101 and Y102 are
    // off and Y271 and Y272 are still Cream.
    for (Lamp l : {Y271, Y272}) EXPECT_EQ(LampColour(l), nozzleMoved ? LampOff : Cream) << "lamp " << l;
    for (Lamp l : {Y101, Y102}) EXPECT_EQ(LampColour(l), mouldMoved ? LampOff : Cream);
    for (int cap = 0; cap < CaptionCount; ++cap) EXPECT_TRUE(CaptionShows(StatusCaption(cap), clSilver));
    EXPECT_TRUE(WindowShowsScene());
}

// A nozzle motion is 58 steps of 1 pixel and a mould motion 27 steps of 2, counted from wherever
// the part stands and not clamped: 332 - 58 = 274 and then 216, 79 + 54 = 133, and opening from
// rest gives 79 - 54 = 25.
const MotionCase MotionCases[] = {
    {"NozzleForward", {NozzleForwardOp}, 274, 79,
     {{SC, clRed}, {SO, Peach}, {CarriageUpper, Olive}, {CarriageLower, Olive}}},
    {"NozzleBackFromStartGoesPastItsStop", {NozzleBackOp}, 390, 79,
     {{SC, Peach}, {SO, clRed}, {CarriageUpper, Olive}, {CarriageLower, Olive}}},
    {"NozzleForwardThenBack", {NozzleForwardOp, NozzleBackOp}, 332, 79, {{SC, Peach}, {SO, clRed}}},
    {"NozzleForwardTwice", {NozzleForwardOp, NozzleForwardOp}, 216, 79, {{SC, clRed}, {SO, Peach}}},
    {"MouldClose", {MouldCloseOp}, 332, 133,
     {{PC, clRed}, {PO, Peach}, {ClampCylinder, Olive}, {SO, clRed}}},
    {"MouldCloseThenOpen", {MouldCloseOp, MouldOpenOp}, 332, 79,
     {{PO, clRed}, {PC, Peach}, {ClampCylinder, Olive}}},
    {"MouldOpenFromStartGoesPastItsStop", {MouldOpenOp}, 332, 25, {{PO, clRed}, {PC, Peach}}},
    {"NozzleForwardThenMouldClose", {NozzleForwardOp, MouldCloseOp}, 274, 133,
     {{SC, clRed}, {SO, Peach}, {PC, clRed}, {PO, Peach}}},
    {"MouldCloseThenNozzleForward", {MouldCloseOp, NozzleForwardOp}, 274, 133,
     {{SC, clRed}, {SO, Peach}, {PC, clRed}, {PO, Peach}, {ClampCylinder, Olive}}},
};

INSTANTIATE_TEST_SUITE_P(Orvela, MotionTest, ::testing::ValuesIn(MotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What each frame of a motion shows: its lamp lit, its sensors off, its cylinders
// and the pump yellow, its caption lit, the part one step further, on the window.
struct FrameCase {
    const char* name;
    Op setup;
    Op op;
    int frames;
    int* position;
    // The position before the first step, so frame 1 already shows start + step: 331 for
    // NozzleForward, 81 for MouldClose.
    int start, step;
    Lamp lamp;
    std::vector<Region> peach;
    std::vector<Region> yellow;
    StatusCaption caption;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class MotionFrameTest : public OrvelaTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(MotionFrameTest, EveryFrameShowsTheMotion)
{
    const FrameCase& c = GetParam();
    c.setup(Form());
    // Frames shown by setup are subtracted. NozzleBack's forward setup shows 59, so its own first
    // frame arrives as n = 60 and counts as 1.
    const int first = clock.Frames();
    int checked = 0;
    clock.OnFrame = [&](int n) {
        const int frame = n - first;
        // The closing frame comes after the last step, when the motion's lamps and caption are no
        // longer lit, so these checks do not apply to it.
        if (frame > c.frames) return;
        SCOPED_TRACE(frame);
        EXPECT_EQ(*c.position, c.start + frame * c.step);
        EXPECT_EQ(LampColour(c.lamp), clRed);
        for (Lamp l : PumpLamps) EXPECT_EQ(LampColour(l), clRed);
        for (Region r : c.peach) EXPECT_EQ(RegionColour(r), Peach) << "region " << r;
        for (Region r : c.yellow) EXPECT_EQ(RegionColour(r), clYellow) << "region " << r;
        EXPECT_EQ(RegionColour(Pump), clYellow);
        EXPECT_TRUE(CaptionShows(c.caption, clMaroon));
        EXPECT_TRUE(WindowShowsScene());
        ++checked;
    };
    c.op(Form());
    // Without this count the test would pass even if the callback never ran.
    EXPECT_EQ(checked, c.frames);
    EXPECT_EQ(clock.Frames() - first, c.frames + 1); // and the closing frame
    EXPECT_TRUE(CaptionShows(c.caption, clSilver));
}

const FrameCase FrameCases[] = {
    {"NozzleForward", Nothing, NozzleForwardOp, 58, &UnitX, 332, -1, Y271, {SO}, {CarriageUpper, CarriageLower},
     NozzleToMould},
    {"NozzleBack", NozzleForwardOp, NozzleBackOp, 58, &UnitX, 274, 1, Y272, {SC, SO}, {CarriageUpper, CarriageLower}, NozzleBack},
    {"MouldClose", Nothing, MouldCloseOp, 27, &MouldX, 79, 2, Y102, {PO}, {ClampCylinder}, CloseMould},
    {"MouldOpen", MouldCloseOp, MouldOpenOp, 27, &MouldX, 133, -2, Y101, {PC}, {ClampCylinder}, OpenMould},
};

INSTANTIATE_TEST_SUITE_P(Orvela, MotionFrameTest, ::testing::ValuesIn(FrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The mould lamps go off one pixel wider on the left than they were lit.
TEST_F(OrvelaTest, MouldLampsGoOffOnePixelWider)
{
    for (Lamp l : {Y102, Y101}) {
        const QRect lit = Form().LampBox(l, true), off = Form().LampBox(l, false);
        EXPECT_EQ(off.adjusted(1, 0, 0, 0), lit);
    }
    Form().MoveMould(2);
    const QRect off = Form().LampBox(Y102, false);
    // One pixel in from the wider box's left edge is the first column of the lit box.
    const QPoint mid(off.left() + 1, off.center().y());
    EXPECT_EQ(SceneAt(mid), LampOff);
    EXPECT_EQ(SceneAt(off.center()), LampOff);
}

} // namespace
