// Exact pixels: boxes with right and bottom exclusive, no antialiasing.
#include "Bitmap.h"

#include <gtest/gtest.h>
#include <vector>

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

TEST(Canvas, LinesDrawnInARunAreTheLinesDrawnOneByOneAndReportTheirAreaOnce)
{
    // Segments with the pen changing between them, a rectangle among them (it
    // must not meet the run's open painter), and more segments after it.
    auto draw = [](TCanvas& c) {
        c.MoveTo(2, 30);
        for (int i = 0; i < 12; ++i) {
            c.Pen.Color = i % 3 ? clBlue : clRed;
            c.Pen.Width = 1 + i % 2;
            c.LineTo(3 + i * 3, i % 2 ? 5 : 30);
        }
        c.Pen.Color = clBlack;
        c.Brush.Color = clRed;
        c.Rectangle(10, 10, 20, 20);
        c.LineTo(38, 38);
    };
    Picture one, run;
    std::vector<QRect> oneReports, runReports;
    one.c().OnChange = [&](const QRect& r) { oneReports.push_back(r); };
    run.c().OnChange = [&](const QRect& r) { runReports.push_back(r); };
    draw(one.c());
    {
        TCanvas::Run batch(run.c());
        draw(run.c());
        EXPECT_TRUE(runReports.empty()) << "reported while the run lasts";
    }
    EXPECT_EQ(run.bmp.Canvas()->Image()->copy(), one.bmp.Canvas()->Image()->copy());
    ASSERT_EQ(runReports.size(), 1u);
    QRect all;
    for (const QRect& r : oneReports) all |= r;
    EXPECT_EQ(runReports[0], all);
    // After the run the canvas reports each change again.
    run.c().LineTo(0, 0);
    EXPECT_EQ(runReports.size(), 2u);
}

// A run draws segments going on along one line with one pen as one line: the
// pixels are those of the segments one by one, across every way a stretch ends.
TEST(Canvas, StraightStretchesInARunAreTheSegmentsDrawnOneByOne)
{
    struct Segment {
        int x, y;
        int width = 2;
        TColor colour = clBlue;
        bool moveFirst = false;
    };
    const Segment segments[] = {
        {5, 5},  {6, 5},  {7, 5},  {9, 5},  {12, 5},           // right, unit and longer steps
        {12, 6}, {12, 9}, {12, 10},                           // down
        {11, 10, 1, clRed}, {8, 10, 1, clRed},                // left, a new pen
        {10, 10, 1, clRed},                                   // back the way it came
        {14, 10, 2, clRed},                                   // the same line, wider
        {14, 10, 2, clRed},                                   // no length
        {20, 20, 1, clBlue, true}, {20, 25, 1, clBlue},       // a move, then on in line with nothing between
        {20, 20, 1, clBlue}, {20, 16},                        // up, back over itself
        {25, 21}, {26, 21}, {30, 21},                         // a slant, then right
        {30, 30, 3, clMaroon}, {30, 34, 3, clMaroon},         // down, three wide
        {30, 34, 3, clMaroon}, {30, 36, 3, clMaroon},
    };
    auto draw = [&](TCanvas& c) {
        c.MoveTo(4, 5);
        for (const Segment& s : segments) {
            c.Pen.Width = s.width;
            c.Pen.Color = s.colour;
            if (s.moveFirst) c.MoveTo(s.x, s.y - 7);
            c.LineTo(s.x, s.y);
        }
    };
    auto stretchOnPixel = [](TCanvas& c) {
        c.MoveTo(2, 38);
        c.LineTo(8, 38);
        c.LineTo(12, 38);
    };
    Picture one, run;
    draw(one.c());
    stretchOnPixel(one.c());
    {
        TCanvas::Run batch(run.c());
        draw(run.c());
        stretchOnPixel(run.c());
        EXPECT_EQ(run.at(10, 38), clMaroon) << "a read in the run sees the stretch not yet ended";
        run.c().LineTo(12, 30);
    }
    one.c().LineTo(12, 30);
    EXPECT_EQ(run.bmp.Canvas()->Image()->copy(), one.bmp.Canvas()->Image()->copy());
}
