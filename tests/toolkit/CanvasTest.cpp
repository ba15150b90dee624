// Exact pixels: boxes with right and bottom exclusive, no antialiasing.
#include "Bitmap.h"

#include <gtest/gtest.h>

namespace {
struct Picture {
    TBitmap bmp;
    explicit Picture(int w = 40, int h = 40)
    {
        bmp.SetSize(w, h);
        bmp.Canvas()->Brush.Color = clWhite;
        bmp.Canvas()->FillRect(QRect(0, 0, w, h));
    }
    TCanvas& c() { return *bmp.Canvas(); }
    TColor at(int x, int y) { return c().Pixel(x, y); }
};
} // namespace

TEST(Canvas, RectangleCoversItsBoxRightAndBottomExclusive)
{
    Picture p;
    p.c().Pen.Color = clBlack;
    p.c().Brush.Color = clRed;
    p.c().Rectangle(5, 6, 15, 12);
    EXPECT_EQ(p.at(5, 6), clBlack);    // outline top-left
    EXPECT_EQ(p.at(14, 11), clBlack);  // outline bottom-right is inside the box
    EXPECT_EQ(p.at(15, 11), clWhite);  // right edge excluded
    EXPECT_EQ(p.at(14, 12), clWhite);  // bottom edge excluded
    EXPECT_EQ(p.at(10, 9), clRed);     // brush inside
}

TEST(Canvas, EllipseStaysInsideItsBoxWithoutBlending)
{
    Picture p;
    p.c().Pen.Color = clBlack;
    p.c().Brush.Color = clRed;
    p.c().Ellipse(10, 10, 30, 30);
    EXPECT_EQ(p.at(20, 20), clRed);
    EXPECT_EQ(p.at(10, 20), clBlack);
    EXPECT_EQ(p.at(29, 20), clBlack);
    EXPECT_EQ(p.at(30, 20), clWhite);
    EXPECT_EQ(p.at(20, 30), clWhite);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const TColor c = p.at(x, y);
            ASSERT_TRUE(c == clWhite || c == clBlack || c == clRed) << x << "," << y;
        }
}

TEST(Canvas, LineToMovesThePenAndLeavesTheEndPointForTheNextSegment)
{
    Picture p;
    p.c().Pen.Color = clBlue;
    p.c().MoveTo(2, 3);
    p.c().LineTo(12, 3);
    EXPECT_EQ(p.c().PenPos(), QPoint(12, 3));
    EXPECT_EQ(p.at(2, 3), clBlue);
    EXPECT_EQ(p.at(11, 3), clBlue);
    EXPECT_EQ(p.at(12, 3), clWhite);
}

TEST(Canvas, TextIsWrittenOnAnOpaqueBrushBackground)
{
    Picture p(80, 40);
    p.c().Brush.Color = clSilver;
    p.c().Font.Color = clMaroon;
    p.c().Font.SetSize(12);
    p.c().TextOut(2, 2, QStringLiteral("Шнек"));
    EXPECT_EQ(p.at(2, 2), clSilver);
    int maroon = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const TColor c = p.at(x, y);
            maroon += c == clMaroon;
            ASSERT_TRUE(c == clWhite || c == clSilver || c == clMaroon) << x << "," << y;
        }
    EXPECT_GT(maroon, 20);
}
