#include "Form.h"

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
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(TColor::FromRgb(f.Surface().pixel(2, 2)), clBlue);
    EXPECT_EQ(TColor::FromRgb(f.Surface().pixel(50, 50)), clBtnFace);
}
