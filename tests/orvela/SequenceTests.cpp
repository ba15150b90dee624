// Injection with plasticization, and the ejector strokes with the dropped part.
#include "OrvelaFixture.h"

namespace {

// Whether picture p shows at (x, y) in Scene: every pixel of it that is not left
// out, in its first `rows` rows.
bool Shows(const TBitmap& p, int x, int y, int rows = -1)
{
    const QRgb key = p.TransparentColor().Rgb();
    for (int py = 0; py < (rows < 0 ? p.Height() : rows); ++py)
        for (int px = 0; px < p.Width(); ++px) {
            const QRgb c = p.Image().pixel(px, py);
            if ((!p.Transparent || c != key) && Scene->Image().pixel(x + px, y + py) != c) return false;
        }
    return true;
}

// The dropped part at (x, y) behind the foreground strip, which is drawn after it.
bool PartShowsAt(int x, int y)
{
    const QRect strip(215, 193, A5->Width(), A5->Height());
    const QRgb key = clWhite.Rgb();
    for (int py = 0; py < A6->Height(); ++py)
        for (int px = 0; px < A6->Width(); ++px) {
            const QPoint q(x + px, y + py);
            QRgb expected = A6->Image().pixel(px, py);
            if (strip.contains(q) && A5->Image().pixel(q - strip.topLeft()) != key)
                expected = A5->Image().pixel(q - strip.topLeft());
            else if (expected == key)
                continue;
            if (Scene->Image().pixel(q) != expected) return false;
        }
    return true;
}

bool SceneEqualsBackground(const QRect& r)
{
    return Scene->Image().copy(r) == A1->Image().copy(r);
}

// The path of a dropped part, (225, 132) to (230 + 28, 312 + 42), less where the
// ejector rod pokes out on its forward strokes (up to x 228, y 113 to 173).
bool PartPathIsBackground()
{
    return SceneEqualsBackground(QRect(QPoint(229, 132), QPoint(257, 353)))
        && SceneEqualsBackground(QRect(QPoint(225, 174), QPoint(257, 353)));
}

struct InjectCase {
    const char* name;
    bool nozzleForward;
    int cylinderX, frontX, rearX; // where the fills fall
};

void PrintTo(const InjectCase& c, std::ostream* os) { *os << c.name; }

class InjectTest : public OrvelaTest, public ::testing::WithParamInterface<InjectCase> {};

TEST_P(InjectTest, InjectsThenPlasticizesWhereTheUnitStands)
{
    const InjectCase& c = GetParam();
    if (c.nozzleForward) Form().MoveNozzle(-1);
    ASSERT_EQ(UnitX + 270, c.cylinderX);
    const int first = clock.Frames();
    const int restX = UnitX + 322, rodY = UnitY + 113;
    int checked = 0;
    clock.OnFrame = [&](int n) {
        const int frame = n - first;
        if (frame > 51) return; // the closing frame is checked after the call
        SCOPED_TRACE(frame);
        EXPECT_TRUE(CaptionShows(Injecting, clMaroon));
        EXPECT_EQ(SceneAt(c.cylinderX, 143), clYellow);
        EXPECT_EQ(RegionColour(Pump), clYellow);
        for (Lamp l : PumpLamps) EXPECT_EQ(LampColour(l), clRed);
        EXPECT_EQ(RegionColour(DL), Peach);
        EXPECT_TRUE(WindowShowsScene());
        if (frame <= 25) {
            // Injection: the rod end moves in, the front zone fills, Y352 lights.
            EXPECT_TRUE(Shows(*A7, restX - frame, rodY));
            EXPECT_EQ(SceneAt(c.frontX, 143), Aqua);
            EXPECT_EQ(LampColour(Y352), clRed);
            EXPECT_EQ(RegionColour(DV), clRed);
            ++checked;
        } else if (frame == 26) {
            EXPECT_EQ(RegionColour(DV), Peach);
            ++checked;
        } else {
            // Plasticization: the unit's picture is redrawn under the returning rod end.
            EXPECT_TRUE(Shows(*A7, restX - 25 + (frame - 26), rodY));
            EXPECT_EQ(SceneAt(c.rearX, 143), Aqua);
            EXPECT_EQ(SceneAt(c.frontX, 143), GreyGreen);
            EXPECT_EQ(RegionColour(DV), clRed);
            EXPECT_EQ(LampColour(Y352), Cream);
            EXPECT_EQ(LampColour(Y351), clRed);
            EXPECT_EQ(LampColour(Y601), clRed);
            ++checked;
        }
    };
    const int unitBefore = UnitX;
    Form().InjectAndPlasticize();
    EXPECT_EQ(checked, 51);
    EXPECT_EQ(clock.Frames() - first, 52);
    EXPECT_EQ(UnitX, unitBefore);
    EXPECT_TRUE(Shows(*A7, restX, rodY));
    EXPECT_EQ(RegionColour(DV), clRed);
    EXPECT_EQ(RegionColour(DL), clRed);
    EXPECT_EQ(LampColour(Y352), Cream);
    EXPECT_EQ(LampColour(Y351), LampOff);
    EXPECT_EQ(LampColour(Y601), LampOff);
    for (Lamp l : PumpLamps) EXPECT_EQ(LampColour(l), LampOff);
    EXPECT_EQ(SceneAt(c.frontX, 143), GreyGreen);
    EXPECT_EQ(SceneAt(c.rearX, 143), PaleGreen);
    EXPECT_EQ(SceneAt(c.cylinderX, 143), Olive);
    EXPECT_EQ(RegionColour(Pump), IdleWhite);
    EXPECT_TRUE(CaptionShows(Injecting, clSilver));
    EXPECT_TRUE(WindowShowsScene());
}

const InjectCase InjectCases[] = {
    {"NozzleBack", false, 602, 432, 532},
    {"NozzleForward", true, 544, 374, 474},
};

INSTANTIATE_TEST_SUITE_P(Orvela, InjectTest, ::testing::ValuesIn(InjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

class EjectTest : public OrvelaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EjectTest, SixStrokesAndAPartOnlyInTheCycle)
{
    CycleActive = GetParam();
    int checked = 0;
    clock.OnFrame = [&](int frame) {
        if (frame > 60) return;
        SCOPED_TRACE(frame);
        const int stroke = (frame - 1) / 10, inStroke = (frame - 1) % 10 + 1;
        const bool forward = stroke % 2 == 0;
        EXPECT_EQ(EjectorX, forward ? 208 + inStroke : 218 - inStroke);
        // In the cycle the falling part's erasing cuts into the rod's tip below y 132.
        EXPECT_TRUE(Shows(*A3, EjectorX, EjectorY, CycleActive ? 132 - EjectorY : -1));
        EXPECT_EQ(LampColour(forward ? Y103 : Y104), clRed);
        EXPECT_EQ(LampColour(forward ? Y104 : Y103), LampOff);
        EXPECT_EQ(RegionColour(forward ? TC : TO), Peach);
        EXPECT_EQ(RegionColour(forward ? TO : TC), clRed);
        EXPECT_EQ(RegionColour(EjectorCylinder), clYellow);
        for (Lamp l : PumpLamps) EXPECT_EQ(LampColour(l), clRed);
        EXPECT_TRUE(CaptionShows(EjectorRuns, clMaroon));
        if (CycleActive) EXPECT_TRUE(PartShowsAt(225 + stroke, 132 + 3 * frame));
        else EXPECT_TRUE(PartPathIsBackground());
        if (frame == 1) {
            EXPECT_TRUE(SceneEqualsBackground(QRect(208, 113, 1, 61))); // erased 208..218
        }
        EXPECT_TRUE(WindowShowsScene());
        ++checked;
    };
    Form().Eject(1);
    EXPECT_EQ(checked, 60);
    EXPECT_EQ(clock.Frames(), 61);
    EXPECT_EQ(EjectorX, 208);
    // The rod stands one pixel left of where the mould's own picture draws it.
    EXPECT_TRUE(Shows(*A3, 208, 113));
    EXPECT_FALSE(Shows(*A3, 209, 113));
    if (CycleActive) EXPECT_TRUE(PartShowsAt(230, 312));
    else EXPECT_TRUE(PartPathIsBackground());
    EXPECT_EQ(RegionColour(TC), clRed);
    EXPECT_EQ(RegionColour(TO), Peach);
    EXPECT_EQ(RegionColour(EjectorCylinder), Olive);
    EXPECT_EQ(LampColour(Y103), LampOff);
    EXPECT_EQ(LampColour(Y104), LampOff);
    for (Lamp l : PumpLamps) EXPECT_EQ(LampColour(l), LampOff);
    EXPECT_EQ(RegionColour(Pump), IdleWhite);
    EXPECT_TRUE(CaptionShows(EjectorRuns, clSilver));
    EXPECT_TRUE(WindowShowsScene());
}

INSTANTIATE_TEST_SUITE_P(Orvela, EjectTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InTheCycle" : "ByHand"; });

// The ejector turns the pump yellow only when it idles; the artwork's white stays white.
TEST_F(OrvelaTest, EjectTurnsOnlyAnIdlePumpYellow)
{
    struct Row {
        const char* before;
        void (*op)(TForm1&);
        TColor during;
    };
    const Row rows[] = {
        {"right after start", [](TForm1&) {}, clWhite},
        {"after the nozzle moved", [](TForm1& f) { f.MoveNozzle(-1); }, clYellow},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.before);
        r.op(Form());
        int frames = 0;
        clock.OnFrame = [&](int) {
            if (++frames <= 60) {
                EXPECT_EQ(RegionColour(Pump), r.during);
            }
        };
        Form().Eject(1);
        clock.OnFrame = nullptr;
        EXPECT_EQ(RegionColour(Pump), IdleWhite);
    }
}

} // namespace
