#pragma once
// A fixed 5x7 pixel font for the labels of the mimic pictures: the same pixels on
// every machine, whatever fonts are installed, so the pictures can be made again.
#include <QImage>
#include <QRgb>
#include <QString>

namespace art {

constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 7;
constexpr int GlyphAdvance = GlyphWidth + 1;

int TextWidth(const QString& text);
// Writes `text` with its top left at (x, y), only the glyph pixels, in `color`.
void DrawText(QImage& image, int x, int y, const QString& text, QRgb color);

} // namespace art
