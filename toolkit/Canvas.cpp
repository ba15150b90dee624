/*
 * Each operation paints into the target image, through a short-lived QPainter or pixel by pixel,
 * and then passes the touched rectangle to changed, which calls OnChange. LineTo differs while a
 * Run lives: it holds back the current stretch, keeps linePainter_ open between strokes, and
 * changed only gathers areas. The other drawing and pixel-reading operations therefore call
 * endLines first, so that held-back lines land beneath what they draw and show up in what they
 * read.
 */
#include "Canvas.h"

#include "Bitmap.h"

#include <QFontMetrics>
#include <QPainter>
#include <memory>

void TCanvas::begin(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (!clip_.isEmpty()) p.setClipRegion(clip_);
}

TCanvas::~TCanvas() { endLines(); }

// The held-back stretch, its painter and the run count stay with the original, which still draws
// those lines itself.
TCanvas::TCanvas(const TCanvas& other)
    : Pen(other.Pen), Brush(other.Brush), Font(other.Font), OnChange(other.OnChange), image_(other.image_),
      clip_(other.clip_), penPos_(other.penPos_)
{
}

TCanvas& TCanvas::operator=(const TCanvas& other)
{
    if (this == &other) return *this;
    // Lines held back belong to the old target, clip and painter, so they are drawn before any of
    // these change. runs_ is left alone, because a live Run on this canvas still has to count it
    // down.
    endLines();
    Pen = other.Pen;
    Brush = other.Brush;
    Font = other.Font;
    OnChange = other.OnChange;
    image_ = other.image_;
    clip_ = other.clip_;
    penPos_ = other.penPos_;
    return *this;
}

TCanvas::Run::Run(TCanvas& canvas) : canvas_(canvas) { ++canvas_.runs_; }

TCanvas::Run::~Run()
{
    // Runs may nest: with two alive, the inner one only lowers runs_ from 2 to 1, and the outer
    // one draws and reports.
    if (--canvas_.runs_ > 0) return;
    canvas_.endLines();
    const QRect area = canvas_.runArea_;
    canvas_.runArea_ = QRect();
    canvas_.changed(area);
}

void TCanvas::endLines() const
{
    // The stretch goes first because drawing it may itself open linePainter_, which must then be
    // closed.
    drawStretch();
    linePainter_.reset();
}

void TCanvas::changed(const QRect& r) const
{
    if (runs_ > 0) {
        // This keeps one bounding rectangle, so two far corners touched in a run report everything
        // between them as well.
        runArea_ |= r;
        return;
    }
    if (OnChange && !r.isEmpty()) OnChange(r.intersected(image_->rect()));
}

static QPen outlinePen(const TPen& pen)
{
    QPen q(pen.Color.Q());
    q.setWidth(qMax(1, pen.Width));
    q.setJoinStyle(Qt::MiterJoin);
    // A one-pixel line leaves out its end point, so joined segments meet without overlap.
    q.setCapStyle(pen.Width <= 1 ? Qt::FlatCap : Qt::SquareCap);
    return q;
}

namespace {
// The unit step from `a` towards `b` along an axis; none when they are not on one.
QPoint axisStep(QPoint a, QPoint b)
{
    // From (2,5) to (9,5) gives (1,0). Diagonal and zero-length segments give a null step, which
    // LineTo never merges.
    if (a.y() == b.y() && a.x() != b.x()) return {a.x() < b.x() ? 1 : -1, 0};
    if (a.x() == b.x() && a.y() != b.y()) return {0, a.y() < b.y() ? 1 : -1};
    return {};
}
} // namespace

void TCanvas::drawStretch() const
{
    if (!stretch_) return;
    // The clip is applied only when the painter opens, which is why SetClip ends the lines before
    // it replaces clip_.
    if (!linePainter_) {
        linePainter_ = std::make_unique<QPainter>(image_);
        begin(*linePainter_);
    }
    linePainter_->setPen(outlinePen(stretch_->pen));
    linePainter_->drawLine(stretch_->from, stretch_->to);
    stretch_.reset();
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = penPos_, to(x, y);
    if (runs_ > 0) {
        const QPoint step = axisStep(from, to);
        // After (0,5) to (3,5), a segment on to (7,5) only moves the stretch's end to 7. Turning
        // back to (1,5) flips the step to (-1,0), so the old stretch is drawn and a new one
        // starts; a MoveTo elsewhere or a changed pen has the same effect.
        if (stretch_ && stretch_->to == from && stretch_->pen == Pen && !step.isNull() &&
            step == axisStep(stretch_->from, stretch_->to)) {
            stretch_->to = to;
        } else {
            drawStretch();
            stretch_ = Stretch{from, to, Pen};
        }
    } else {
        QPainter p(image_);
        begin(p);
        p.setPen(outlinePen(Pen));
        p.drawLine(from, to);
    }
    penPos_ = to;
    // The margin covers the stroke's thickness and square caps, with a pixel to spare: a pen of
    // width 1 widens the area by 2 on each side.
    const int w = Pen.Width + 1;
    changed(QRect(from, to).normalized().adjusted(-w, -w, w, w));
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    endLines();
    if (x2 <= x1 || y2 <= y1) return;
    QPainter p(image_);
    begin(p);
    p.setPen(outlinePen(Pen));
    p.setBrush(Brush.Color.Q());
    // Qt's one-pixel outline reaches one pixel beyond the given size, hence the extra -1:
    // Rectangle(0, 0, 10, 10) passes a size of 9 and paints columns 0 to 9, leaving 10 out.
    p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    // The painter ends before changed runs, so OnChange finds none active on the image.
    p.end();
    const int w = Pen.Width;
    changed(QRect(x1, y1, x2 - x1, y2 - y1).adjusted(-w, -w, w, w));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    endLines();
    if (x2 <= x1 || y2 <= y1) return;
    QPainter p(image_);
    begin(p);
    p.setPen(outlinePen(Pen));
    p.setBrush(Brush.Color.Q());
    p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    p.end();
    const int w = Pen.Width;
    changed(QRect(x1, y1, x2 - x1, y2 - y1).adjusted(-w, -w, w, w));
}

void TCanvas::FillRect(const QRect& r)
{
    endLines();
    QPainter p(image_);
    begin(p);
    p.fillRect(r, Brush.Color.Q());
    p.end();
    changed(r);
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    endLines();
    const QFont f = Font.ToQFont(false);
    const QFontMetrics m(f);
    const QRect box(x, y, m.horizontalAdvance(text), m.height());
    QPainter p(image_);
    begin(p);
    p.fillRect(box, Brush.Color.Q());
    p.setFont(f);
    p.setPen(Font.Color.Q());
    // Qt places text by its baseline, while y here is the top of the box, so the ascent is added.
    p.drawText(x, y + m.ascent(), text);
    p.end();
    // QRect::right() is the last column inside the box; one more puts the pen where following text
    // would start.
    penPos_ = {box.right() + 1, y};
    changed(box);
}

void TCanvas::CopyRect(const QRect& dest, const TCanvas& source, const QRect& from)
{
    endLines();
    // The source may be in a run of its own, and lines it still holds back would be missing from
    // the copy.
    source.endLines();
    QPainter p(image_);
    begin(p);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(dest, *source.image_, from);
    p.end();
    changed(dest);
}

void TCanvas::Draw(int x, int y, const TBitmap& picture)
{
    endLines();
    const QImage& src = picture.Image();
    // Cutting to the target image also keeps the source indices in range: with x = -3 the first
    // column written is 0, read from in[3].
    const QRect target = QRect(x, y, src.width(), src.height()).intersected(image_->rect());
    if (target.isEmpty()) return;
    if (!picture.Transparent) {
        QPainter p(image_);
        begin(p);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(x, y, src);
    } else {
        // The clip is walked rectangle by rectangle, never tested per pixel.
        const QRegion area = clip_.isEmpty() ? QRegion(target) : clip_.intersected(target);
        const QRgb key = picture.TransparentColor().Rgb() | 0xFF000000u;
        for (const QRect& r : area) {
            for (int ty = r.top(); ty <= r.bottom(); ++ty) {
                const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(ty - y));
                QRgb* out = reinterpret_cast<QRgb*>(image_->scanLine(ty));
                for (int tx = r.left(); tx <= r.right(); ++tx) {
                    // Both sides get a full alpha byte, so only red, green and blue decide whether
                    // a pixel is left out.
                    const QRgb c = in[tx - x] | 0xFF000000u;
                    if (c != key) out[tx] = c;
                }
            }
        }
    }
    changed(target);
}

TColor TCanvas::Pixel(int x, int y) const
{
    endLines();
    if (!image_->rect().contains(x, y)) return clBlack;
    return TColor::FromRgb(image_->pixel(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor c)
{
    endLines();
    if (!image_->rect().contains(x, y)) return;
    image_->setPixel(x, y, c.Rgb());
    changed(QRect(x, y, 1, 1));
}
