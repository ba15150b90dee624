// The canvas operations the mimic is built from: border and surface flood fills,
// rectangle copy and transparent drawing, on small pictures written as text.
#include "Bitmap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// One character per pixel: . white, # black, r red, g green, y yellow, B blue.
const std::map<char, TColor> Palette = {
    {'.', clWhite}, {'#', clBlack}, {'r', clRed}, {'g', clGreen}, {'y', clYellow}, {'B', clBlue},
};

// The first row sets the width and the number of rows the height, so a picture needs at least one
// row, and each row must be as long as the first. A character outside Palette makes at() throw
// std::out_of_range, which fails the test instead of painting a wrong colour.
void Paint(TBitmap& b, const std::vector<std::string>& rows)
{
    b.SetSize(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.Image().setPixel(x, y, Palette.at(rows[y][x]).Rgb());
}

// Turns the pixels back into the text Paint takes, so a failed comparison shows both pictures as
// rows. A colour that Palette lacks comes out as '?', which no expected picture contains.
std::vector<std::string> Read(const TBitmap& b)
{
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            const TColor c = TColor::FromRgb(b.Image().pixel(x, y));
            char ch = '?';
            for (const auto& [k, v] : Palette)
                if (v == c) ch = k;
            row += ch;
        }
        rows.push_back(row);
    }
    return rows;
}

// What `color` means depends on `style`: with fsBorder it is the outline the fill stops at, with
// fsSurface the one colour the fill may replace.
struct FillCase {
    const char* name;
    std::vector<std::string> before;
    int x, y;
    TColor color;
    TFillStyle style;
    std::vector<std::string> after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FloodFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FloodFillTest, FillsExactlyTheReachableArea)
{
    const FillCase& c = GetParam();
    TBitmap b;
    Paint(b, c.before);
    // No `before` picture contains blue, so each B in an `after` picture is a pixel the fill
    // reached.
    b.Canvas()->Brush.Color = clBlue;
    b.Canvas()->FloodFill(c.x, c.y, c.color, c.style);
    EXPECT_EQ(Read(b), c.after);
}

// The fill steps sideways, up and down, not diagonally: in the diagonal case a step from (2,0) to
// (3,1) would leak through the outline. In SurfaceOnlyOverTheGivenColour it gets through the one
// gap at (3,3) to (3,4) and (4,4), while the white pixels at (0,4) and (1,4) stay cut off.
const FillCase FillCases[] = {
    {"BorderStopsAtBlackAndRecoloursAllInside",
     {".......",
      ".#####.",
      ".#.r.#.",
      ".#.g.#.",
      ".#####.",
      "......."},
     2, 2, clBlack, fsBorder,
     {".......",
      ".#####.",
      ".#BBB#.",
      ".#BBB#.",
      ".#####.",
      "......."}},
    {"BorderHeldByADiagonalOutline",
     {"...#..",
      "..#...",
      ".#....",
      "#....."},
     0, 0, clBlack, fsBorder,
     {"BBB#..",
      "BB#...",
      "B#....",
      "#....."}},
    {"BorderReachesRoundCorners",
     {"......",
      ".####.",
      ".#..#.",
      ".####.",
      "......"},
     0, 0, clBlack, fsBorder,
     {"BBBBBB",
      "B####B",
      "B#..#B",
      "B####B",
      "BBBBBB"}},
    {"BorderFromABlackPixelDoesNothing",
     {"..#..",
      "..#.."},
     2, 0, clBlack, fsBorder,
     {"..#..",
      "..#.."}},
    {"BorderAcrossOtherColours",
     {"ry#r",
      "gg#y"},
     0, 1, clBlack, fsBorder,
     {"BB#r",
      "BB#y"}},
    {"SurfaceOnlyOverTheGivenColour",
     {"..r..",
      "..r..",
      ".....",
      "rrr.r",
      "..r.."},
     0, 0, clWhite, fsSurface,
     {"BBrBB",
      "BBrBB",
      "BBBBB",
      "rrrBr",
      "..rBB"}},
    {"SurfaceStopsAtAnyOtherColour",
     {"yyyg",
      "yrry",
      "yyyy"},
     1, 0, clYellow, fsSurface,
     {"BBBg",
      "BrrB",
      "BBBB"}},
    {"SurfaceFromAnotherColourDoesNothing",
     {"....",
      "...."},
     1, 1, clYellow, fsSurface,
     {"....",
      "...."}},
    {"OutsideThePictureDoesNothing",
     {"...",
      "..."},
     5, 0, clBlack, fsBorder,
     {"...",
      "..."}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Fill, FloodFillTest, ::testing::ValuesIn(FillCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasDraw, TransparentLeavesOutTheBottomLeftColour)
{
    TBitmap target, picture;
    Paint(target, {"rrrrr", "rrrrr", "rrrrr", "rrrrr"});
    Paint(picture, {"#y#", "yBy", "y#y"});
    picture.Transparent = true;
    // The picture's bottom-left pixel (0,2) is yellow, so its five yellow pixels leave the red
    // target showing and only the black and blue ones are drawn.
    target.Canvas()->Draw(1, 1, picture);
    EXPECT_EQ(Read(target), (std::vector<std::string>{"rrrrr", "r#r#r", "rrBrr", "rr#rr"}));

    // The colour is read from the picture when drawn, not when marked.
    picture.Image().setPixel(0, 2, clBlack.Rgb());
    target.Canvas()->Draw(1, 1, picture);
    // Black is now the colour left out. The black pixels still seen come from the first Draw,
    // since this one adds only yellow and blue over them.
    EXPECT_EQ(Read(target), (std::vector<std::string>{"rrrrr", "r#y#r", "ryByr", "rr#yr"}));
}

TEST(CanvasDraw, OpaqueCopiesEveryPixelAndClipsAtTheEdges)
{
    TBitmap target, picture;
    Paint(target, {"rrrr", "rrrr", "rrrr"});
    Paint(picture, {"#y.", "yB.", "...", "g.g"});
    // At x = -1 the picture's column 0 falls off the left edge, and at y = 1 its rows 2 and 3 fall
    // below the three-row target. What lands is "y." and "B.", white included.
    target.Canvas()->Draw(-1, 1, picture);
    EXPECT_EQ(Read(target), (std::vector<std::string>{"rrrr", "y.rr", "B.rr"}));
}

TEST(CanvasCopyRect, CopiesTheSameRectangle)
{
    TBitmap target, source;
    Paint(target, {"rrrr", "rrrr", "rrrr"});
    Paint(source, {"#y.g", "yB.y", "..#."});
    // Covers columns 1 and 2 and rows 1 and 2, so "B." and ".#" are copied and the red frame
    // around them must stay.
    const QRect r = Bounds(1, 1, 2, 2);
    target.Canvas()->CopyRect(r, *source.Canvas(), r);
    EXPECT_EQ(Read(target), (std::vector<std::string>{"rrrr", "rB.r", "r.#r"}));
}

} // namespace
