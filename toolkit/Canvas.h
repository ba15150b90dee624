#pragma once
// Drawing on a window or a picture: exact pixels, no antialiasing, boxes with
// right and bottom exclusive, a current pen position, opaque text.
#include "Colors.h"
#include "Font.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <functional>
#include <memory>
#include <optional>

class TBitmap;

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor Color = clWhite;
};

enum TFillStyle { fsBorder, fsSurface };

inline QRect Bounds(int x, int y, int w, int h) { return QRect(x, y, w, h); }
inline QRect Rect(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }

class TCanvas {
public:
    explicit TCanvas(QImage* target = nullptr) : image_(target) {}
    ~TCanvas();
    // A copy draws on the same target with the same tools, outside any run.
    TCanvas(const TCanvas& other);
    TCanvas& operator=(const TCanvas& other);

    // Lines drawn in a run, such as a trace drawn a segment at a time: while a
    // Run lives, LineTo keeps one painter open, segments going on in a straight
    // horizontal or vertical line with one pen are drawn as one line, and the
    // area the run changed is reported once when it ends. Opening a painter,
    // stroking and reporting an area for every short segment cost more than
    // drawing it. Live only for one call's drawing: nothing else may paint on or
    // read the target meanwhile but this canvas, which draws what is pending first.
    class Run {
    public:
        explicit Run(TCanvas& canvas);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        TCanvas& canvas_;
    };

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Called with the area each operation changed, so a window can show it.
    std::function<void(const QRect&)> OnChange;

    void SetTarget(QImage* target)
    {
        endLines();
        image_ = target;
    }
    QImage* Image() const { return image_; }
    // Limits drawing to an area (a repaint's exposed part); an empty region lifts it.
    void SetClip(const QRegion& clip)
    {
        endLines();
        clip_ = clip;
    }

    QPoint PenPos() const { return penPos_; }
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const QRect& box) { Ellipse(box.left(), box.top(), box.right() + 1, box.bottom() + 1); }
    void FillRect(const QRect& r);
    void TextOut(int x, int y, const QString& text);
    // fsBorder fills every pixel reachable from (x, y) up to pixels of `color`;
    // fsSurface fills the reachable pixels that have `color`. Both use the brush.
    void FloodFill(int x, int y, TColor color, TFillStyle style);
    void CopyRect(const QRect& dest, const TCanvas& source, const QRect& from);
    // Draws a picture with its top left at (x, y), leaving out its transparent colour
    // when the picture is marked transparent.
    void Draw(int x, int y, const TBitmap& picture);

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);

private:
    void begin(QPainter& p) const;
    void changed(const QRect& r) const;
    // Ends a run's painter, so the target can be painted or read otherwise.
    void endLines() const;
    void drawStretch() const;

    QImage* image_ = nullptr;
    QRegion clip_;
    QPoint penPos_{0, 0};
    int runs_ = 0;
    mutable QRect runArea_;
    mutable std::unique_ptr<QPainter> linePainter_;
    // In a run, segments going on along one horizontal or vertical line with one
    // pen are drawn as one line when the stretch ends: the same pixels (each
    // segment ends where the next begins), one stroke for a trace's many.
    struct Stretch {
        QPoint from, to;
        TPen pen;
    };
    mutable std::optional<Stretch> stretch_;
};
