/*
 * Loads the pictures once, builds the mould and unit composites from them, and paints whole scenes
 * for any position of the two. The tables of regions and lamps hold places in different coordinate
 * systems, which PlaceIn and BoxIn turn into scene coordinates for a given unit position. FillFrom
 * then runs a border fill on a copy of a scene and reports which pixels changed. Everything draws
 * from the one set of pictures behind Loaded(), so a change made to it is seen by all later
 * callers.
 */
#include "ArtScene.h"

#include "Canvas.h"

#include <QFile>
#include <algorithm>
#include <stdexcept>

namespace arttest {

QString ResPath(int pic)
{
    return QStringLiteral(ORVELA_RES_DIR "/A%1.bmp").arg(pic + 1);
}

Pictures::Pictures()
{
    for (int i = 0; i < PicCount; ++i) {
        QImage img;
        // An exception here leaves the static in Loaded() uninitialised, so the next call tries to
        // load again.
        if (!img.load(ResPath(i))) throw std::runtime_error(("cannot load " + ResPath(i)).toStdString());
        bmp[size_t(i)].Image() = img.convertToFormat(QImage::Format_RGB32);
    }
    mould.SetSize(141, 160);
    mould.Canvas()->Draw(0, 0, bmp[A2]);
    // A3 is 11 wide, so at x 130 it ends exactly at the composite's right edge, 141.
    mould.Canvas()->Draw(130, 50, bmp[A3]);
    mould.Transparent = true;
    unit.SetSize(362, 200);
    unit.Canvas()->Draw(0, 0, bmp[A4]);
    unit.Canvas()->Draw(322, 113, bmp[A7]);
    unit.Transparent = true;
    // Set after the composites are built, so A7 went into the unit before its own flag was on.
    for (int i : {A5, A6, A7}) bmp[size_t(i)].Transparent = true;
}

Pictures& Loaded()
{
    static Pictures pictures;
    return pictures;
}

QImage ComposeScene(int mouldX, int unitX)
{
    const Pictures& p = Loaded();
    TBitmap scene;
    scene.SetSize(760, 420);
    // The background goes first and the unit last, so the unit would cover the mould where they
    // overlap. With the mould shut and the unit forward they just meet: 133 + 141 = 274.
    scene.Canvas()->Draw(0, 0, p.bmp[A1]);
    scene.Canvas()->Draw(mouldX, 63, p.mould);
    scene.Canvas()->Draw(unitX, UnitY, p.unit);
    return scene.Image();
}

namespace {
constexpr QRgb red = 0xFFFF0000, greyGreen = 0xFFC0DCC0, olive = 0xFF808000, white = 0xFFFFFFFF;
}

const std::vector<Region>& Regions()
{
    // Each point is the start of a fill, and the colour is what the artwork shows there before any
    // recolouring.
    static const std::vector<Region> regions{
        {"PO", Where::Fixed, {177, 55}, red},
        {"PC", Where::Fixed, {233, 55}, greyGreen},
        {"clamp cylinder", Where::Fixed, {50, 140}, olive},
        {"carriage cylinder upper", Where::Fixed, {350, 90}, olive},
        {"carriage cylinder lower", Where::Fixed, {350, 190}, olive},
        {"SC", Where::Fixed, {408, 215}, greyGreen},
        {"SO", Where::Fixed, {468, 215}, red},
        {"pump", Where::Fixed, {570, 320}, white},
        {"TC", Where::Mould, {118, 173}, red},
        {"TO", Where::Mould, {148, 173}, greyGreen},
        {"ejector cylinder", Where::Mould, {128, 143}, olive},
        {"DV", Where::Unit, {300, 100}, red},
        {"DL", Where::Unit, {320, 100}, red},
        {"barrel front zone", Where::UnitFixedY, {100, 143}, greyGreen},
        {"barrel rear zone", Where::UnitFixedY, {200, 143}, greyGreen},
        {"injection cylinder", Where::UnitFixedY, {270, 143}, olive},
    };
    return regions;
}

const std::vector<Lamp>& Lamps()
{
    // Converts exclusive right and bottom edges to a size: Y102's 14 to 30 becomes 16 columns, the
    // last being 29.
    auto box = [](int x1, int y1, int x2, int y2) { return QRect(x1, y1, x2 - x1, y2 - y1); };
    static const std::vector<Lamp> lamps{
        {"Y102", Where::Fixed, box(14, 99, 30, 116), box(13, 99, 30, 116)},
        {"Y101", Where::Fixed, box(58, 99, 74, 116), box(57, 99, 74, 116)},
        {"Y272", Where::Fixed, box(322, 55, 339, 72), {}},
        {"Y271", Where::Fixed, box(382, 55, 399, 72), {}},
        {"Y021", Where::Fixed, box(563, 270, 580, 287), {}},
        {"Y022", Where::Fixed, box(534, 270, 551, 287), {}},
        {"Y311", Where::Fixed, box(550, 358, 567, 375), {}},
        {"Y103", Where::Mould, box(101, 109, 118, 126), {}},
        {"Y104", Where::Mould, box(134, 109, 151, 126), {}},
        {"Y351", Where::Unit, box(241, 52, 258, 69), {}},
        {"Y352", Where::Unit, box(274, 52, 291, 69), {}},
        {"Y601", Where::Unit, box(257, 167, 275, 184), {}},
    };
    return lamps;
}

QPoint PlaceIn(Where where, QPoint at, int unitX)
{
    // With the unit back, DV's (300,100) becomes (632,123), while the front barrel zone's
    // (100,143) becomes (432,143) because its y is already a scene coordinate.
    switch (where) {
    case Where::Unit: return at + QPoint(unitX, UnitY);
    case Where::UnitFixedY: return {at.x() + unitX, at.y()};
    default: return at;
    }
}

QRect BoxIn(Where where, const QRect& box, int unitX)
{
    return where == Where::Unit ? box.translated(unitX, UnitY) : box;
}

FillResult FillFrom(const QImage& scene, QPoint at)
{
    QImage filled = scene;
    TCanvas canvas(&filled);
    canvas.Brush.Color = {1, 2, 3}; // a colour no picture uses
    // fsBorder spreads across every colour until it meets black, so a gap in a black outline lets
    // the fill escape.
    canvas.FloodFill(at.x(), at.y(), clBlack, fsBorder);
    FillResult r;
    for (int y = 0; y < scene.height(); ++y) {
        // Reading rows as QRgb needs a 32-bit image, which ComposeScene's scenes are.
        const QRgb* before = reinterpret_cast<const QRgb*>(scene.constScanLine(y));
        const QRgb* after = reinterpret_cast<const QRgb*>(filled.constScanLine(y));
        for (int x = 0; x < scene.width(); ++x)
            if (before[x] != after[x]) {
                // Collected row by row from left to right, the order that checkRegion's binary
                // search depends on.
                r.pixels.push_back({x, y});
                r.bounds |= QRect(x, y, 1, 1);
            }
    }
    return r;
}

} // namespace arttest
