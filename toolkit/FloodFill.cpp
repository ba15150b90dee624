// Scan-line flood fill over the canvas image, four-connected, so a one-pixel
// diagonal outline is enough to hold a fill in.
#include "Canvas.h"

#include <vector>

// Works from a stack of seed points: each seed is widened to a horizontal span, the span is
// painted, and the rows above and below supply new seeds. Nothing is drawn or reported when the
// start lies outside the image or the clip, or fails the style's test.
void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style)
{
    endLines();
    QImage& img = *image_;
    if (!img.rect().contains(x, y)) return;
    const int w = img.width(), h = img.height();
    const QRgb target = color.Rgb() | 0xFF000000u;
    const QRgb fill = Brush.Color.Rgb() | 0xFF000000u;
    auto at = [&](int px, int py) { return reinterpret_cast<QRgb*>(img.scanLine(py))[px] | 0xFF000000u; };
    auto inside = [&](int px, int py) {
        if (!clip_.isEmpty() && !clip_.contains(QPoint(px, py))) return false;
        return style == fsBorder ? at(px, py) != target : at(px, py) == target;
    };
    if (!inside(x, y)) return;

    // Colour alone cannot show what is done: with fsSurface and a brush equal to `color`, painted
    // pixels still pass the test, and the fill would never end without these marks.
    std::vector<bool> seen(size_t(w) * h, false);
    std::vector<QPoint> stack{{x, y}};
    int minX = x, maxX = x, minY = y, maxY = y;
    while (!stack.empty()) {
        const QPoint s = stack.back();
        stack.pop_back();
        const int py = s.y();
        // A pixel can be pushed from several spans, so a seed may already be painted by the time
        // it is popped.
        if (seen[size_t(py) * w + s.x()] || !inside(s.x(), py)) continue;
        int left = s.x(), right = s.x();
        while (left > 0 && !seen[size_t(py) * w + left - 1] && inside(left - 1, py)) --left;
        while (right < w - 1 && !seen[size_t(py) * w + right + 1] && inside(right + 1, py)) ++right;
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(py));
        for (int px = left; px <= right; ++px) {
            seen[size_t(py) * w + px] = true;
            line[px] = fill;
        }
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= h) continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool open = !seen[size_t(ny) * w + px] && inside(px, ny);
                // One seed per unbroken stretch is enough, since it widens when popped: open
                // columns 2, 3 and 5 push only 2 and 5.
                if (open && !inRun) stack.push_back({px, ny});
                inRun = open;
            }
        }
        minX = std::min(minX, left), maxX = std::max(maxX, right);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    changed(QRect(QPoint(minX, minY), QPoint(maxX, maxY)));
}
