// The window, its pictures and composites, the machine at rest, and the repaint.
#include "OrvelaFixture.h"

#include <QWidget>

namespace {

using SceneTest = OrvelaTest;

TEST_F(SceneTest, WindowCaptionFontAndTimer)
{
    // Spelling out the run lengths makes a lost or added space in the title visible here.
    const auto spaces = [](int n) { return QString(n, u' '); };
    const QString expected = spaces(36) + QStringLiteral("Мнемосхема") + spaces(3) + QStringLiteral("работы")
                           + spaces(2) + QStringLiteral("ТПА") + spaces(3) + QStringLiteral("ORVELA") + spaces(2)
                           + QStringLiteral("170") + spaces(9) + QStringLiteral("V") + spaces(1)
                           + QStringLiteral("1.0") + spaces(3) + QStringLiteral("(Demo)");
    EXPECT_EQ(Form().windowTitle(), expected);
    EXPECT_EQ(Form().Font().Height, -10);
    EXPECT_EQ(Form().Color, clBtnFace);
    EXPECT_EQ(Form().Timer1->Interval(), 1000);
    EXPECT_FALSE(Form().Timer1->Enabled());
}

TEST_F(SceneTest, WindowOpensAtItsPlaceBeforeMaximizing)
{
    // A new form is needed because the fixture has already resized its own. The widget's size
    // leaves out the window frame, so the borders, and for the height also the title bar, come off
    // 821 and 595.
    TForm1 fresh;
    EXPECT_EQ(fresh.pos(), QPoint(211, 105));
    EXPECT_EQ(fresh.size(), QSize(821 - 2 * TForm::FrameBorder, 595 - TForm::TitleHeight - 2 * TForm::FrameBorder));
}

struct ButtonRow {
    int n;
    QRect bounds;
    const char* caption;
    int height;
    TColor colour;
    bool enabled;
};

TEST_F(SceneTest, NineButtonsInTabOrder)
{
    const ButtonRow rows[] = {
        {1, {357, 542, 61, 62}, "Сопло <-", -11, clMaroon, true},
        {2, {357, 607, 61, 62}, "Сопло ->", -11, clMaroon, true},
        {3, {292, 607, 61, 62}, "Форма ->", -11, clNavy, true},
        {4, {293, 542, 61, 62}, "Форма <-", -11, clNavy, true},
        {5, {428, 542, 62, 62}, "Толкат.", -15, clWindowText, true},
        {6, {499, 543, 62, 62}, "Цикл", -15, clRed, true},
        {7, {501, 608, 61, 62}, "Стоп", -15, clRed, false},
        {8, {429, 608, 62, 62}, "Впрыск", -15, clTeal, true},
        {9, {585, 590, 176, 27}, "Закрыть программу", -15, clMaroon, true},
    };
    for (const ButtonRow& r : rows) {
        SCOPED_TRACE(r.caption);
        TBitBtn* b = Button(r.n);
        EXPECT_EQ(b->geometry(), r.bounds);
        EXPECT_EQ(b->Caption(), QString::fromUtf8(r.caption));
        EXPECT_EQ(b->Font().Height, r.height);
        EXPECT_EQ(b->Font().Color, r.colour);
        EXPECT_EQ(b->Font().Style, unsigned(fsBold));
        EXPECT_EQ(b->Enabled(), r.enabled);
        // Button 9 is the last of the row, and what follows it in the focus chain is left open.
        if (r.n < 9) {
            EXPECT_EQ(b->nextInFocusChain(), Button(r.n + 1));
        }
    }
}

TEST_F(SceneTest, PicturesAndCompositesAsLoaded)
{
    struct Row {
        const TBitmap* picture;
        int w, h;
        bool transparent;
    };
    const Row rows[] = {
        {A1.get(), 760, 420, false}, {A2.get(), 141, 160, false}, {A3.get(), 11, 61, false},
        {A4.get(), 362, 200, false}, {A5.get(), 60, 190, true},   {A6.get(), 28, 42, true},
        {A7.get(), 27, 15, true},    {Scene.get(), 760, 420, false}, {MouldImage.get(), 141, 160, true},
        {UnitImage.get(), 362, 200, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.picture->Width(), r.w);
        EXPECT_EQ(r.picture->Height(), r.h);
        EXPECT_EQ(r.picture->Transparent, r.transparent);
    }
    // The key is white even for A2 and A4, whose Transparent flag is off. The composites built on
    // them have the flag on.
    for (const TBitmap* p : {A2.get(), A4.get(), A5.get(), A6.get(), A7.get(), MouldImage.get(), UnitImage.get()})
        EXPECT_EQ(p->TransparentColor(), clWhite);

    // Each composite is its base picture with the rod drawn opaque over it.
    struct Composite {
        const TBitmap* image;
        const TBitmap* base;
        const TBitmap* rod;
        QPoint at;
    };
    // Both rods lie wholly inside their bases: A3, 11 wide at x 130, ends exactly at the right
    // edge of the 141 wide A2, and A7 covers x 322 to 348 of 362.
    for (const Composite& c : {Composite{MouldImage.get(), A2.get(), A3.get(), {130, 50}},
                               Composite{UnitImage.get(), A4.get(), A7.get(), {322, 113}}}) {
        // The rod's white pixels are copied too, although A7 is flagged transparent; a composite
        // that skipped them would let the base show through.
        QImage expected = c.base->Image().copy();
        for (int y = 0; y < c.rod->Height(); ++y)
            for (int x = 0; x < c.rod->Width(); ++x)
                if (expected.rect().contains(c.at + QPoint(x, y)))
                    expected.setPixel(c.at + QPoint(x, y), c.rod->Image().pixel(x, y));
        EXPECT_TRUE(c.image->Image() == expected);
    }
}

TEST_F(SceneTest, StartsAtRest)
{
    // The ejector's x is one pixel left of where the mould picture has the rod, 79 + 130 = 209,
    // while its y agrees: 63 + 50 = 113.
    EXPECT_EQ(std::tuple(MouldX, MouldY, UnitX, UnitY, EjectorX, EjectorY), std::tuple(79, 63, 332, 23, 208, 113));
    EXPECT_EQ(std::tuple(NozzleForward, MouldClosed, CycleActive), std::tuple(0, 0, 0));
    EXPECT_EQ(PlacedX(*MouldImage, MouldY, 20, 200), 79);
    EXPECT_EQ(PlacedX(*UnitImage, UnitY, 260, 420), 332);

    // Before anything moves, the inactive sensors show the artwork's GreyGreen, not the Peach that
    // motions paint, and the lamps show Cream, not LampOff.
    const std::pair<Region, TColor> artwork[] = {
        {PO, clRed},           {PC, GreyGreen},          {ClampCylinder, Olive},   {CarriageUpper, Olive},
        {CarriageLower, Olive}, {SC, GreyGreen},         {SO, clRed},              {Pump, clWhite},
        {TC, clRed},           {TO, GreyGreen},          {EjectorCylinder, Olive}, {DV, clRed},
        {DL, clRed},           {BarrelFront, GreyGreen}, {BarrelRear, GreyGreen},  {InjectionCylinder, Olive},
    };
    for (const auto& [region, colour] : artwork) EXPECT_EQ(RegionColour(region), colour) << "region " << region;
    for (int l = 0; l < LampCount; ++l) EXPECT_EQ(LampColour(Lamp(l)), Cream) << "lamp " << l;

    EXPECT_TRUE(WindowShowsScene());
    for (int c = 0; c < CaptionCount; ++c) EXPECT_TRUE(CaptionShows(StatusCaption(c), clSilver)) << "caption " << c;
    EXPECT_EQ(WindowAt(50, 300), clBtnFace);
}

// A repaint rebuilds the scene from the background and the two composites at their
// current places: every recolouring, the ejector rod's own drawing and a dropped part go.
TEST_F(SceneTest, RepaintDropsEveryRecolouring)
{
    // Leaves every kind of trace for the repaint to remove. The nozzle ends at 274; the mould goes
    // to 133, back to 79 for the ejector strokes, and to 133 again.
    Form().MoveNozzle(-1);
    Form().MoveMould(2);
    Form().InjectAndPlasticize();
    Form().MoveMould(-2);
    // Eject draws a falling part only while this is set, so it is raised just for that call.
    CycleActive = 1;
    Form().Eject(1);
    CycleActive = 0;
    Form().MoveMould(2);
    // Shows that recolouring is really there beforehand; otherwise the checks after Repaint could
    // pass without it having removed anything.
    ASSERT_EQ(RegionColour(PC), clRed);
    ASSERT_EQ(RegionColour(BarrelRear), PaleGreen);

    Form().Repaint();

    TBitmap expected;
    expected.SetSize(A1->Width(), A1->Height());
    expected.Canvas()->Draw(0, 0, *A1);
    // The literals are the places reached above, so a repaint that put the parts back at rest, 79
    // and 332, would fail.
    expected.Canvas()->Draw(133, 63, *MouldImage);
    expected.Canvas()->Draw(274, 23, *UnitImage);
    EXPECT_TRUE(Scene->Image() == expected.Image());
    EXPECT_EQ(PlacedX(*MouldImage, MouldY, 20, 200), 133);
    // The mould still stands closed at 133, yet the sensors read as open again: a repaint keeps
    // the positions but takes the sensor colours from the artwork.
    EXPECT_EQ(RegionColour(PC), GreyGreen);
    EXPECT_EQ(RegionColour(PO), clRed);
    EXPECT_EQ(RegionColour(Pump), clWhite);
    EXPECT_EQ(LampColour(Y102), Cream);
    EXPECT_TRUE(WindowShowsScene());
    for (int c = 0; c < CaptionCount; ++c) EXPECT_TRUE(CaptionShows(StatusCaption(c), clSilver));
}

} // namespace
