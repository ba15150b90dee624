#pragma once
// An icon as a short list of flat shapes on a 48 x 48 grid: the one description
// both the SVG and the PNGs are made from, so the sizes never drift apart.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <variant>
#include <vector>

namespace icons {

constexpr double Grid = 48; // the side of the drawing, in grid units

struct Style {
    QColor fill;           // invalid: not filled
    QColor stroke;         // invalid: no outline
    double strokeWidth = 0;
};

struct Rect {
    QRectF box;
    double radius; // of the corners
    Style style;
};

struct Circle {
    QPointF centre;
    double radius;
    Style style;
};

// A line through the points (round ends and joins); closed, it is a polygon.
struct Poly {
    std::vector<QPointF> points;
    bool closed;
    Style style;
};

using Shape = std::variant<Rect, Circle, Poly>;

struct Icon {
    QString name; // the program's name, which is also the icon's
    std::vector<Shape> shapes;
};

// The suite's icons, one per program, in one family.
std::vector<Icon> SuiteIcons();

} // namespace icons
