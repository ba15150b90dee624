#pragma once
// The committed pictures loaded as the program loads them, the scene composed as
// the program composes it, and the places it recolours.
#include "Bitmap.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

namespace arttest {

enum Pic { A1, A2, A3, A4, A5, A6, A7, PicCount };

QString ResPath(int pic);

struct Pictures {
    Pictures();
    std::array<TBitmap, PicCount> bmp;
    TBitmap mould; // A2 with A3 at (130,50), white left out
    TBitmap unit;  // A4 with A7 at (322,113), white left out
};

Pictures& Loaded();

// A1 at (0,0), the mould composite at (mouldX, 63), the unit composite at (unitX, 23).
QImage ComposeScene(int mouldX, int unitX);

constexpr int MouldOpen = 79, MouldShut = 133, UnitBack = 332, UnitForward = 274, UnitY = 23;

enum class Where {
    Fixed,     // fixed place in the background
    Mould,     // fixed place inside the mould composite, valid with the mould open
    Unit,      // offset from the unit composite's top left
    UnitFixedY // x offset from the unit's left, y fixed in the scene
};

struct Region {
    const char* name;
    Where where;
    QPoint at;
    QRgb colour;
};

struct Lamp {
    const char* name;
    Where where;
    QRect box;    // right/bottom exclusive, as (x1, y1, x2, y2) in QRect(x1, y1, x2-x1, y2-y1)
    QRect offBox; // the box it is switched off in, when that differs
};

const std::vector<Region>& Regions();
const std::vector<Lamp>& Lamps();

QPoint PlaceIn(Where where, QPoint at, int unitX);
QRect BoxIn(Where where, const QRect& box, int unitX);

// Pixels a border fill from `at` (stopping at black) changes, as a sorted list.
struct FillResult {
    std::vector<QPoint> pixels;
    QRect bounds;
};
FillResult FillFrom(const QImage& scene, QPoint at);

} // namespace arttest
