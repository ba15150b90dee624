// Every frame of the motions, drawn on the committed pictures the way the program
// draws it, against a fresh repaint of the scene at that moment with the moving
// pictures where they are. Whatever a motion leaves behind where nothing is any
// more (a trail of an earlier frame) is a fault of the pictures.
#include "ArtScene.h"

#include "Canvas.h"

#include <gtest/gtest.h>
#include <string>

using namespace arttest;

namespace {

// The scene a motion draws on, with the program's two drawing steps.
struct Stage {
    TBitmap scene;
    Stage(int mouldX, int unitX)
    {
        scene.SetSize(760, 420);
        scene.Image() = ComposeScene(mouldX, unitX);
    }
    void Erase(const QRect& r) { scene.Canvas()->CopyRect(r, *Loaded().bmp[A1].Canvas(), r); }
    void Draw(int x, int y, const TBitmap& picture) { scene.Canvas()->Draw(x, y, picture); }
};

// Where the frame differs from what it should show, for the failure message.
std::string difference(const QImage& frame, const QImage& wanted)
{
    int count = 0;
    QRect bounds;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) != wanted.pixel(x, y)) ++count, bounds |= QRect(x, y, 1, 1);
    if (count == 0) return {};
    return std::to_string(count) + " pixels differ within x " + std::to_string(bounds.left()) + "-" +
           std::to_string(bounds.right()) + ", y " + std::to_string(bounds.top()) + "-" + std::to_string(bounds.bottom());
}

enum class Part { Nozzle, Mould };

struct Motion {
    const char* name;
    Part part;
    int step, frames;
    int mouldX, unitX; // where it starts
};

void PrintTo(const Motion& m, std::ostream* os) { *os << m.name; }

class ArtMotionFrames : public ::testing::TestWithParam<Motion> {};

TEST_P(ArtMotionFrames, EachFrameIsAFreshRepaintAtItsPlace)
{
    const Motion& m = GetParam();
    Stage stage(m.mouldX, m.unitX);
    int mouldX = m.mouldX, unitX = m.unitX;
    for (int frame = 1; frame <= m.frames; ++frame) {
        if (m.part == Part::Nozzle) {
            stage.Erase(Bounds(unitX, UnitY, 362, 200));
            unitX += m.step;
            stage.Draw(unitX, UnitY, Loaded().unit);
        } else {
            stage.Erase(Bounds(mouldX, 63, 141, 160));
            mouldX += m.step;
            stage.Draw(mouldX, 63, Loaded().mould);
        }
        const std::string d = difference(stage.scene.Image(), ComposeScene(mouldX, unitX));
        ASSERT_EQ(d, "") << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(All, ArtMotionFrames, ::testing::Values(
    Motion{"NozzleForwardMouldOpen", Part::Nozzle, -1, 58, MouldOpen, UnitBack},
    Motion{"NozzleForwardMouldShut", Part::Nozzle, -1, 58, MouldShut, UnitBack},
    Motion{"NozzleBackMouldOpen", Part::Nozzle, 1, 58, MouldOpen, UnitForward},
    Motion{"NozzleBackMouldShut", Part::Nozzle, 1, 58, MouldShut, UnitForward},
    Motion{"MouldClosingUnitBack", Part::Mould, 2, 27, MouldOpen, UnitBack},
    Motion{"MouldClosingUnitForward", Part::Mould, 2, 27, MouldOpen, UnitForward},
    Motion{"MouldOpeningUnitBack", Part::Mould, -2, 27, MouldShut, UnitBack},
    Motion{"MouldOpeningUnitForward", Part::Mould, -2, 27, MouldShut, UnitForward}),
    [](const auto& info) { return std::string(info.param.name); });

// Injection erases the rod end's old place to the background, so while it runs
// the scene shows the background wherever the rod end has been and the rod end
// where it is; plasticization redraws the unit, whose resting rod end shows
// beside the moving one. Its last frame is the scene at rest again.
TEST(ArtInjectionFrames, EachFrameShowsTheRodEndWhereItIsAndNothingWhereItWas)
{
    const TBitmap& rodEnd = Loaded().bmp[A7];
    for (const auto& [mouldX, unitX] : {std::pair{MouldOpen, UnitBack}, std::pair{MouldShut, UnitForward}}) {
        SCOPED_TRACE(testing::Message() << "unit at " << unitX);
        Stage stage(mouldX, unitX);
        const int restX = unitX + 322, sy = UnitY + 113;
        int sx = restX;
        for (int frame = 1; frame <= 25; ++frame) {
            stage.Erase(Bounds(sx, sy, 27, 15));
            stage.Draw(--sx, sy, rodEnd);
            Stage wanted(mouldX, unitX);
            wanted.Erase(QRect(QPoint(sx, sy), QPoint(restX + 26, sy + 14)));
            wanted.Draw(sx, sy, rodEnd);
            ASSERT_EQ(difference(stage.scene.Image(), wanted.scene.Image()), "") << "injection frame " << frame;
        }
        for (int frame = 1; frame <= 25; ++frame) {
            stage.Draw(unitX, UnitY, Loaded().unit);
            stage.Draw(++sx, sy, rodEnd);
            Stage wanted(mouldX, unitX);
            wanted.Draw(sx, sy, rodEnd);
            ASSERT_EQ(difference(stage.scene.Image(), wanted.scene.Image()), "") << "plasticization frame " << frame;
        }
        EXPECT_EQ(difference(stage.scene.Image(), ComposeScene(mouldX, unitX)), "") << "after the last frame";
    }
}

// The ejector rod is erased to the background and drawn again a pixel further:
// the background shows where it has been, the rod where it is.
TEST(ArtEjectorFrames, EachFrameShowsTheRodWhereItIsAndNothingWhereItWas)
{
    const TBitmap& rod = Loaded().bmp[A3];
    Stage stage(MouldOpen, UnitBack);
    int x = 208, left = x, right = x + 11, d = 1;
    for (int stroke = 1; stroke <= 6; ++stroke, d = -d)
        for (int frame = 1; frame <= 10; ++frame) {
            stage.Erase(Bounds(x, 113, 11, 61));
            x += d;
            stage.Draw(x, 113, rod);
            left = std::min(left, x), right = std::max(right, x + 11);
            Stage wanted(MouldOpen, UnitBack);
            wanted.Erase(QRect(left, 113, right - left, 61));
            wanted.Draw(x, 113, rod);
            ASSERT_EQ(difference(stage.scene.Image(), wanted.scene.Image()), "")
                << "stroke " << stroke << " frame " << frame;
        }
}

} // namespace
