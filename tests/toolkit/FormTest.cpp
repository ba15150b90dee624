/*
 * Checks that a form keeps its picture on a surface of its own, sized to the client area, which
 * can be drawn on at any time and read back pixel by pixel. Repainting first erases to the window
 * colour and then runs OnPaint; when only part of the window is uncovered, both steps are confined
 * to that part.
 */
#include "Form.h"

#include <QCoreApplication>
#include <QExposeEvent>
#include <QWindow>
#include <gtest/gtest.h>

TEST(Form, OuterBoundsLeaveTheClientAreaInsideAStandardFrame)
{
    TForm f;
    f.SetBounds(192, 114, 342, 374);
    EXPECT_EQ(f.ClientWidth(), 342 - 2 * TForm::FrameBorder);
    EXPECT_EQ(f.ClientHeight(), 374 - TForm::TitleHeight - 2 * TForm::FrameBorder);
    EXPECT_EQ(f.Surface().size(), QSize(f.ClientWidth(), f.ClientHeight()));
}

TEST(Form, CanvasDrawsOnTheSurfaceOutsideOfPainting)
{
    TForm f;
    f.SetBounds(0, 0, 200, 200);
    f.Canvas()->Brush.Color = clRed;
    f.Canvas()->Pen.Color = clRed;
    f.Canvas()->Rectangle(10, 10, 20, 20);
    // Read with no event handling in between, so the drawing must reach the surface at once.
    EXPECT_EQ(TColor::FromRgb(f.Surface().pixel(15, 15)), clRed);
}

TEST(Form, RepaintErasesToTheWindowColourThenRunsOnPaint)
{
    TForm f;
    f.SetBounds(0, 0, 200, 200);
    f.Canvas()->Brush.Color = clRed;
    f.Canvas()->FillRect(QRect(0, 0, 100, 100));
    int paints = 0;
    f.OnPaint = [&] {
        ++paints;
        // What was drawn before the repaint is gone by the time OnPaint runs.
        EXPECT_EQ(TColor::FromRgb(f.Surface().pixel(50, 50)), clBtnFace);
        f.Canvas()->Brush.Color = clBlue;
        f.Canvas()->FillRect(QRect(0, 0, 5, 5));
    };
    f.Repaint();
    // The check inside OnPaint proves nothing if the handler is not called, so the calls are
    // counted too.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(TColor::FromRgb(f.Surface().pixel(2, 2)), clBlue);
    EXPECT_EQ(TColor::FromRgb(f.Surface().pixel(50, 50)), clBtnFace);
}

TEST(Form, UncoveringPartOfTheWindowErasesAndRepaintsOnlyThatPart)
{
    TForm f;
    f.SetBounds(0, 0, 300, 200);
    // OnPaint draws a strip along the top; anything else was drawn outside painting.
    f.OnPaint = [&] {
        f.Canvas()->Brush.Color = clBlue;
        // Fills the full width on purpose: blue outside the uncovered columns would show that
        // painting was not clipped.
        f.Canvas()->FillRect(QRect(0, 0, f.ClientWidth(), 10));
    };
    f.Show();
    // The window must be exposed before an expose event for a part of it means anything.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(f.windowHandle() && f.windowHandle()->isExposed());
    f.Canvas()->Brush.Color = clRed;
    f.Canvas()->FillRect(QRect(0, 0, f.ClientWidth(), f.ClientHeight())); // a trace, say

    // Covers x 50 to 149 and y 0 to 59, so (149,59) is the last pixel inside, and (150,30),
    // (100,60) and (49,5) lie just beyond its edges.
    QExposeEvent uncovered(QRegion(50, 0, 100, 60));
    QCoreApplication::sendEvent(f.windowHandle(), &uncovered);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

    const auto at = [&](int x, int y) { return TColor::FromRgb(f.Surface().pixel(x, y)); };
    EXPECT_EQ(at(100, 5), clBlue);     // repainted inside
    EXPECT_EQ(at(100, 30), clBtnFace); // erased inside
    EXPECT_EQ(at(149, 59), clBtnFace);
    EXPECT_EQ(at(150, 30), clRed);     // kept outside, OnPaint clipped there
    EXPECT_EQ(at(200, 5), clRed);
    EXPECT_EQ(at(100, 60), clRed);
    EXPECT_EQ(at(49, 5), clRed);
}
