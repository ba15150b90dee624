#pragma once
// A picture being drawn: black one-pixel outlines around flat colours, no
// antialiasing, boxes right/bottom exclusive. Lamps and boxes go through the
// toolkit's canvas so they rasterise exactly as the program draws them.
#include "Canvas.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <vector>

namespace art {

class Sketch {
public:
    Sketch(int width, int height);

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

    // Outlined box (x1, y1)-(x2, y2), right/bottom exclusive, filled with `fill`.
    void Box(int x1, int y1, int x2, int y2, QRgb fill);
    // A box with no outline.
    void Paint(int x1, int y1, int x2, int y2, QRgb fill);
    // Outlined ellipse in its box, right/bottom exclusive.
    void Ellipse(int x1, int y1, int x2, int y2, QRgb fill);
    // A lamp: a cream circle outlined black in its box.
    void Lamp(int x1, int y1, int x2, int y2);
    // A one-pixel line, both ends included.
    void Line(int x1, int y1, int x2, int y2, QRgb color);
    // A closed outline through the corners, filled from `seed` inwards.
    void Polygon(const std::vector<QPoint>& corners, QRgb fill, QPoint seed);
    // Fills the area around (x, y) up to black with `fill`.
    void Fill(int x, int y, QRgb fill);
    // Label text, top left at (x, y); centred variant takes the centre x.
    void Text(int x, int y, const QString& text, QRgb color);
    void TextCentred(int cx, int y, const QString& text, QRgb color);
    void Dot(int x, int y, QRgb color);

private:
    QImage image_;
    TCanvas canvas_;
};

} // namespace art
