/*
 * Draws into one image by two routes: the canvas, aimed at it by the constructor, does boxes,
 * ellipses and flood fills, while lines and unoutlined paint set pixels through Dot. The black pen
 * set at the start stays in force, and each canvas shape sets its own brush first. Fills stop only
 * at black, so an outline has to be complete before its inside is filled.
 */
#include "Sketch.h"

#include "PixelFont.h"

#include <cstdlib>

namespace art {

Sketch::Sketch(int width, int height)
    : image_(width, height, QImage::Format_RGB32)
{
    // Polygon relies on this white to tell untouched pixels from drawn ones.
    image_.fill(Qt::white);
    canvas_.SetTarget(&image_);
    canvas_.Pen.Color = clBlack;
    canvas_.Pen.Width = 1;
}

void Sketch::Box(int x1, int y1, int x2, int y2, QRgb fill)
{
    canvas_.Brush.Color = TColor::FromRgb(fill);
    canvas_.Rectangle(x1, y1, x2, y2);
}

void Sketch::Paint(int x1, int y1, int x2, int y2, QRgb fill)
{
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) Dot(x, y, fill);
}

void Sketch::Ellipse(int x1, int y1, int x2, int y2, QRgb fill)
{
    canvas_.Brush.Color = TColor::FromRgb(fill);
    canvas_.Ellipse(x1, y1, x2, y2);
}

void Sketch::Lamp(int x1, int y1, int x2, int y2)
{
    Ellipse(x1, y1, x2, y2, qRgb(255, 251, 240));
}

void Sketch::Line(int x1, int y1, int x2, int y2, QRgb color)
{
    // Bresenham: eight-connected, which is enough to hold a four-connected fill.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Dot(x1, y1, color);
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        // Both tests use the same e2, so one pass can step diagonally: (0,0) to (3,1) visits
        // (0,0), (1,0), (2,1), (3,1).
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, y1 += sy;
    }
}

// The seed must lie inside the outline, and the outline must stay clear of pixel (0, 0), which is
// tested afterwards.
void Sketch::Polygon(const std::vector<QPoint>& corners, QRgb fill, QPoint seed)
{
    // Fill first on a scratch copy bounded by the outline alone, so whatever is
    // already drawn underneath neither stops nor leaks the fill.
    Sketch shape(image_.width(), image_.height());
    for (size_t i = 0; i < corners.size(); ++i) {
        // The modulo joins the last corner back to the first.
        const QPoint a = corners[i], b = corners[(i + 1) % corners.size()];
        shape.Line(a.x(), a.y(), b.x(), b.y(), qRgb(0, 0, 0));
    }
    shape.Fill(seed.x(), seed.y(), fill);
    // The fill must not have escaped to the picture's edge.
    if (shape.Image().pixel(0, 0) != qRgb(255, 255, 255)) qFatal("polygon fill escaped its outline");
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x) {
            const QRgb c = shape.Image().pixel(x, y);
            // White counts as outside, so a white fill would leave the picture beneath unchanged.
            if (c != qRgb(255, 255, 255)) image_.setPixel(x, y, c);
        }
}

void Sketch::Fill(int x, int y, QRgb fill)
{
    canvas_.Brush.Color = TColor::FromRgb(fill);
    canvas_.FloodFill(x, y, clBlack, fsBorder);
}

void Sketch::Text(int x, int y, const QString& text, QRgb color)
{
    DrawText(image_, x, y, text, color);
}

void Sketch::TextCentred(int cx, int y, const QString& text, QRgb color)
{
    Text(cx - TextWidth(text) / 2, y, text, color);
}

void Sketch::Dot(int x, int y, QRgb color)
{
    // Points off the picture are dropped, so lines and painted areas may run past its edges.
    if (image_.rect().contains(x, y)) image_.setPixel(x, y, color);
}

} // namespace art
