// The places the program recolours, checked on the scene composed from the
// committed pictures as the program composes it, at rest and wherever the
// motions fill them.
#include "ArtScene.h"

#include "Canvas.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace arttest;

namespace {

// The colour of an unlit lamp, equal to the brush {255, 251, 240} that checkLamp draws with.
constexpr QRgb cream = 0xFFFFFBF0;

// Mould places are stored as scene coordinates for the open mould and are not moved with mouldX,
// so at any other mould position they point at the wrong spot.
bool validAt(Where where, int mouldX)
{
    return where != Where::Mould || mouldX == MouldOpen;
}

// Every place of the table, lamps by their centres, except `self`.
std::vector<QPoint> otherPoints(const char* self, int mouldX, int unitX)
{
    // Names are compared as std::string because comparing two const char* would compare addresses.
    std::vector<QPoint> points;
    for (const Region& r : Regions())
        if (r.name != std::string(self) && validAt(r.where, mouldX)) points.push_back(PlaceIn(r.where, r.at, unitX));
    for (const Lamp& l : Lamps())
        if (l.name != std::string(self) && validAt(l.where, mouldX)) points.push_back(BoxIn(l.where, l.box, unitX).center());
    return points;
}

// The region's colour, and a fill from it that stays in a closed area of its own.
FillResult checkRegion(const QImage& scene, const Region& r, int mouldX, int unitX)
{
    const QPoint at = PlaceIn(r.where, r.at, unitX);
    EXPECT_EQ(scene.pixel(at), r.colour) << r.name << " at " << at.x() << "," << at.y();
    FillResult fill = FillFrom(scene, at);
    // In a 760x420 scene the fill has to stay within x 8-751 and y 8-411, so one that reaches the
    // picture's edge fails here.
    EXPECT_TRUE(scene.rect().adjusted(8, 8, -8, -8).contains(fill.bounds))
        << r.name << ": fill reaches " << fill.bounds.x() << "," << fill.bounds.y() << " "
        << fill.bounds.width() << "x" << fill.bounds.height();
    EXPECT_GE(fill.pixels.size(), 30u) << r.name << ": too small to see";
    // A region is one part of the machine: a fill that runs out into the background
    // would repaint half the picture.
    EXPECT_LE(fill.bounds.width(), 120) << r.name << ": fill leaks, " << fill.bounds.width() << " wide";
    EXPECT_LE(fill.bounds.height(), 120) << r.name << ": fill leaks, " << fill.bounds.height() << " high";
    // The bounds test is a cheap first filter. The binary search needs the comparator to match the
    // order in which FillFrom collects pixels: by row, then by column.
    for (const QPoint& p : otherPoints(r.name, mouldX, unitX))
        EXPECT_FALSE(fill.bounds.contains(p) &&
                     std::binary_search(fill.pixels.begin(), fill.pixels.end(), p,
                                        [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); }))
            << r.name << ": fill covers the place at " << p.x() << "," << p.y();
    return fill;
}

// Adding the same dx to each pixel keeps the list sorted, so the result can be compared directly
// with a list from FillFrom.
std::vector<QPoint> shifted(std::vector<QPoint> pixels, int dx)
{
    for (QPoint& p : pixels) p.rx() += dx;
    return pixels;
}

// The same lamp drawn anew in its box covers the artwork's circle exactly.
// Works on a piece of the scene around the box, drawn at the same place.
void checkLamp(const QImage& scene, const Lamp& l, int unitX)
{
    const QRect box = BoxIn(l.where, l.box, unitX);
    // A null offBox means that the lamp is switched off in the same box it is lit in.
    const QRect off = l.offBox.isNull() ? box : BoxIn(l.where, l.offBox, unitX);
    // The margin of 3 brings the surroundings into the comparison. For Y102 the two boxes together
    // cover x 13-29 and y 99-115, so the piece is 23x23 pixels from (10,96).
    const QRect around = (box | off).adjusted(-3, -3, 3, 3);
    const QImage piece = scene.copy(around);
    const QPoint origin = around.topLeft();
    EXPECT_EQ(scene.pixel(box.center()), cream) << l.name;

    // Only the brush is set, so the outline comes from the canvas's default pen. Since whole
    // images are compared, a circle one pixel off in its outline, filling or surroundings fails.
    QImage redrawn = piece;
    TCanvas canvas(&redrawn);
    canvas.Brush.Color = {255, 251, 240};
    canvas.Ellipse(box.translated(-origin));
    EXPECT_EQ(redrawn, piece) << l.name << ": the artwork circle is not the circle of its box";

    // Lighting the lamp through either box has to cover all the cream, or a rim of the unlit lamp
    // would stay visible. The search covers the whole piece, so the margin must be free of cream
    // too.
    for (const QRect& lit : {box, off}) {
        QImage on = piece;
        TCanvas c(&on);
        c.Brush.Color = clRed;
        c.Ellipse(lit.translated(-origin));
        for (int y = 0; y < on.height(); ++y)
            for (int x = 0; x < on.width(); ++x)
                EXPECT_NE(on.pixel(x, y), cream) << l.name << ": cream left at " << origin.x() + x << "," << origin.y() + y;
    }
}

struct Pose {
    int mouldX, unitX;
};

// Every pose a motion passes through: the mould moving with the unit back or
// forward, the unit moving with the mould open or closed.
std::vector<Pose> motionPoses()
{
    // The mould loop gives 28 positions for each of two unit places, the unit loop 59 for each of
    // two mould places: 174 poses, with the four end combinations in both sets. The step of 2
    // matches the mould's motion and lands exactly on 133.
    std::vector<Pose> poses;
    for (int unitX : {UnitBack, UnitForward})
        for (int m = MouldOpen; m <= MouldShut; m += 2) poses.push_back({m, unitX});
    for (int mouldX : {MouldOpen, MouldShut})
        for (int u = UnitForward; u <= UnitBack; ++u) poses.push_back({mouldX, u});
    return poses;
}

} // namespace

TEST(OrvelaArtPlaces, AtRestEveryPlaceHasItsColourAndHoldsItsFill)
{
    const QImage scene = ComposeScene(MouldOpen, UnitBack);
    for (const Region& r : Regions()) checkRegion(scene, r, MouldOpen, UnitBack);
    for (const Lamp& l : Lamps()) checkLamp(scene, l, UnitBack);
}

TEST(OrvelaArtPlaces, FixedPlacesAreTheSameUnderTheMovingParts)
{
    // The resting scene supplies the reference fills. Comparing complete pixel lists later catches
    // a moving part that covers some of a region as well as one that opens its border.
    const QImage rest = ComposeScene(MouldOpen, UnitBack);
    std::map<std::string, std::vector<QPoint>> baseline;
    for (const Region& r : Regions())
        if (r.where == Where::Fixed) baseline[r.name] = FillFrom(rest, r.at).pixels;

    for (const Pose& pose : motionPoses()) {
        SCOPED_TRACE(testing::Message() << "mould at " << pose.mouldX << ", unit at " << pose.unitX);
        const QImage scene = ComposeScene(pose.mouldX, pose.unitX);
        for (const Region& r : Regions()) {
            // Fixed places need no PlaceIn, which would return them unchanged, so r.at is used
            // directly below.
            if (r.where != Where::Fixed) continue;
            EXPECT_EQ(scene.pixel(r.at), r.colour) << r.name;
            EXPECT_EQ(FillFrom(scene, r.at).pixels, baseline[r.name]) << r.name;
        }
        for (const Lamp& l : Lamps())
            if (l.where == Where::Fixed) checkLamp(scene, l, pose.unitX);
    }
}

TEST(OrvelaArtPlaces, UnitAndMouldPlacesHoldWhereverTheyAreFilled)
{
    const QImage rest = ComposeScene(MouldOpen, UnitBack);
    std::map<std::string, std::vector<QPoint>> baseline;
    for (const Region& r : Regions())
        if (r.where != Where::Fixed) baseline[r.name] = FillFrom(rest, PlaceIn(r.where, r.at, UnitBack)).pixels;

    // Only the four end positions are checked here, unlike the motion poses used for the fixed
    // places. Mould places are skipped in the two poses with the mould shut.
    const Pose poses[] = {{MouldOpen, UnitBack}, {MouldOpen, UnitForward}, {MouldShut, UnitForward}, {MouldShut, UnitBack}};
    for (const Pose& pose : poses) {
        SCOPED_TRACE(testing::Message() << "mould at " << pose.mouldX << ", unit at " << pose.unitX);
        const QImage scene = ComposeScene(pose.mouldX, pose.unitX);
        for (const Region& r : Regions()) {
            if (r.where == Where::Fixed || !validAt(r.where, pose.mouldX)) continue;
            // With the unit forward dx is 274 - 332 = -58, so a baseline pixel at x 632 is
            // expected at 574. Mould places are reached only with the mould open, where the
            // baseline was taken, so they do not shift.
            const int dx = r.where == Where::Mould ? 0 : pose.unitX - UnitBack;
            EXPECT_EQ(checkRegion(scene, r, pose.mouldX, pose.unitX).pixels, shifted(baseline[r.name], dx)) << r.name;
        }
        for (const Lamp& l : Lamps())
            if (l.where != Where::Fixed && validAt(l.where, pose.mouldX)) checkLamp(scene, l, pose.unitX);
    }
}

TEST(OrvelaArtPlaces, InjectionFramesKeepTheUnitsRegionsClosed)
{
    TBitmap& rodEnd = Loaded().bmp[A7];
    TBitmap& background = Loaded().bmp[A1];
    // These strings must match names in Regions() exactly, because check picks its regions by
    // name.
    const char* watched[] = {"injection cylinder", "barrel front zone", "barrel rear zone", "DV", "DL"};
    for (const Pose& pose : {Pose{MouldOpen, UnitBack}, Pose{MouldShut, UnitForward}}) {
        SCOPED_TRACE(testing::Message() << "unit at " << pose.unitX);
        TBitmap scene;
        scene.SetSize(760, 420);
        scene.Image() = ComposeScene(pose.mouldX, pose.unitX);
        std::map<std::string, std::vector<QPoint>> baseline;
        for (const Region& r : Regions()) baseline[r.name] = FillFrom(scene.Image(), PlaceIn(r.where, r.at, pose.unitX)).pixels;
        // A failed ASSERT leaves only this lambda, so the frame loops carry on and later frames
        // are still checked.
        auto check = [&](const char* phase, int frame) {
            for (const Region& r : Regions()) {
                for (const char* name : watched) {
                    if (r.name != std::string(name)) continue;
                    ASSERT_EQ(FillFrom(scene.Image(), PlaceIn(r.where, r.at, pose.unitX)).pixels, baseline[r.name])
                        << phase << " frame " << frame << ": " << r.name;
                }
            }
        };
        // The rod end starts where the unit composite holds A7, at (322,113) from its corner. With
        // the unit back that is (654,136); injection takes it to x 629 and plasticization returns
        // it to 654.
        int sx = pose.unitX + 322;
        const int sy = UnitY + 113;
        for (int frame = 0; frame < 25; ++frame) {
            // The old place has to be erased before --sx changes the position; otherwise the wrong
            // rectangle would be restored.
            scene.Canvas()->CopyRect(Bounds(sx, sy, 27, 15), *background.Canvas(), Bounds(sx, sy, 27, 15));
            scene.Canvas()->Draw(--sx, sy, rodEnd);
            check("injection", frame);
        }
        for (int frame = 0; frame < 25; ++frame) {
            // The unit is redrawn over the rod end's previous place instead of being erased to the
            // background, and the moving rod end has to come after it to stay on top.
            scene.Canvas()->Draw(pose.unitX, UnitY, Loaded().unit);
            scene.Canvas()->Draw(++sx, sy, rodEnd);
            check("plasticization", frame);
        }
    }
}

TEST(OrvelaArtPlaces, EjectorStrokesAndTheFallingPartKeepTheMouldRegionsClosed)
{
    Pictures& p = Loaded();
    TBitmap scene;
    scene.SetSize(760, 420);
    scene.Image() = ComposeScene(MouldOpen, UnitBack);
    std::map<std::string, std::vector<QPoint>> baseline;
    for (const Region& r : Regions()) baseline[r.name] = FillFrom(scene.Image(), PlaceIn(r.where, r.at, UnitBack)).pixels;

    // d is the rod's direction and flips after each stroke, so the rod runs 208 to 218 and back
    // three times. The part falls 3 pixels a frame and moves one pixel right between strokes.
    int ejectorX = 208, partX = 225, partY = 132, d = 1;
    for (int stroke = 0; stroke < 6; ++stroke) {
        // These regions are compared once before each stroke, while the ejector cylinder is
        // compared after every frame. All are Fixed or Mould places, so r.at is already a scene
        // position.
        for (const char* name : {"TC", "TO", "pump"}) {
            for (const Region& r : Regions()) {
                if (r.name != std::string(name)) continue;
                ASSERT_EQ(FillFrom(scene.Image(), r.at).pixels, baseline[r.name]) << "stroke " << stroke << ": " << name;
            }
        }
        for (int frame = 0; frame < 10; ++frame) {
            scene.Canvas()->CopyRect(Bounds(ejectorX, 113, 11, 61), *p.bmp[A1].Canvas(), Bounds(ejectorX, 113, 11, 61));
            ejectorX += d;
            scene.Canvas()->Draw(ejectorX, 113, p.bmp[A3]);
            scene.Canvas()->CopyRect(Bounds(partX, partY, 28, 42), *p.bmp[A1].Canvas(), Bounds(partX, partY, 28, 42));
            partY += 3;
            scene.Canvas()->Draw(partX, partY, p.bmp[A6]);
            // The foreground strip has to be drawn last in each frame, so that the part falls
            // behind its non-white pixels.
            scene.Canvas()->Draw(215, 193, p.bmp[A5]);
            ASSERT_EQ(FillFrom(scene.Image(), {128, 143}).pixels, baseline["ejector cylinder"])
                << "stroke " << stroke << " frame " << frame;
        }
        d = -d;
        ++partX;
    }
    // Six strokes of ten frames bring the rod back to its start and the part down to 132 + 60 * 3
    // = 312. partX was raised once more after the last stroke, hence the - 1.
    ASSERT_EQ(ejectorX, 208);
    ASSERT_EQ(QPoint(partX - 1, partY), QPoint(230, 312));

    // The part lies in the bin: its top shows, its bottom is behind the bin's front.
    const QImage& part = p.bmp[A6].Image();
    const QImage& shown = scene.Image();
    int topShown = 0, bottomShown = 0;
    for (int x = 0; x < part.width(); ++x) {
        if (part.pixel(x, 2) != qRgb(255, 255, 255) && shown.pixel(229 + x, 314) == part.pixel(x, 2)) ++topShown;
        if (part.pixel(x, part.height() - 3) != qRgb(255, 255, 255) &&
            shown.pixel(229 + x, 312 + part.height() - 3) == part.pixel(x, part.height() - 3))
            ++bottomShown;
    }
    EXPECT_GT(topShown, 10);
    EXPECT_EQ(bottomShown, 0);
}
