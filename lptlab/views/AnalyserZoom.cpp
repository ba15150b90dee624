// Zooms beyond the time base's steps: a range dragged on the time axis, A to B, Back through
// them; and the cursors' times to the digits they have.
#include "AnalyserView.h"

#include "Colours.h"
#include "DrawnTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace lab {

namespace {
// A drag shorter than this is a click, which places cursor A as on the lanes.
constexpr int DragPixels = 3;
} // namespace

// The time is first turned into its place on the axis by AxisNs, so it reads like the axis labels;
// resolutionNs goes to the formatter along with the unit names.
QString AnalyserView::axisTime(uint64_t t, double resolutionNs, Units units) const
{
    return QString::fromStdString(FormatTimeAt(capture_.AxisNs(t), resolutionNs, NamesFor(units)));
}

// Returns true only for a left press in the axis strip, right of the labels; false leaves the
// event to the caller.
bool AnalyserView::axisPress(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (event->button() != Qt::LeftButton || at.y() >= AxisHeight || at.x() < LabelWidth) return false;
    zooming_ = true;
    // Both ends start equal, so a press without a move is a range of no length.
    zoomFromNs_ = zoomToNs_ = timeAt(int(at.x()));
    dragFromX_ = -1; // the lanes' pan waits for a press on them
    return true;
}

bool AnalyserView::axisDrag(QMouseEvent* event)
{
    if (!zooming_) return false;
    // The button is no longer held, so its release never reached this view: the range is dropped
    // without zooming.
    if (!(event->buttons() & Qt::LeftButton)) {
        zooming_ = false;
        Redraw();
        return true;
    }
    // Clamped to the traces, so a drag past either edge selects up to that edge.
    const uint64_t to = timeAt(std::clamp(int(event->position().x()), LabelWidth, width()));
    if (to != zoomToNs_) {
        zoomToNs_ = to;
        Redraw();
    }
    return true;
}

bool AnalyserView::axisRelease(QMouseEvent* event)
{
    if (!zooming_ || event->button() != Qt::LeftButton) return false;
    zooming_ = false;
    const int x = std::clamp(int(event->position().x()), LabelWidth, width());
    // The start is turned back into a pixel from its time, so the distance holds even if the
    // window moved during the drag. Two pixels is a click and places cursor A; three is a zoom.
    if (std::abs(x - xAt(zoomFromNs_)) >= DragPixels) {
        capture_.ZoomTo(zoomFromNs_, timeAt(x));
    } else {
        cursorA_ = cursorAt(event->position(), event->modifiers());
    }
    readoutRead_ = false;
    Redraw();
    return true;
}

void AnalyserView::drawZoomRange(QPainter& p)
{
    if (!zooming_) return;
    // Ordered first, since a drag to the left leaves zoomToNs_ before zoomFromNs_; this also keeps
    // the unsigned length below from wrapping.
    const int a = std::clamp(xAt(std::min(zoomFromNs_, zoomToNs_)), LabelWidth, width());
    const int b = std::clamp(xAt(std::max(zoomFromNs_, zoomToNs_)), LabelWidth, width());
    // Opaque, so drawn again over itself (a lane's strip redrawn) it looks the same.
    p.fillRect(QRect(a, 0, std::max(b - a, 1), AxisHeight), colours::Panel);
    p.setPen(QPen(colours::Text, 1, Qt::SolidLine));
    p.drawLine(a, 0, a, lanesBottom());
    p.drawLine(b, 0, b, lanesBottom());
    const uint64_t length = std::max(zoomFromNs_, zoomToNs_) - std::min(zoomFromNs_, zoomToNs_);
    const QString text = tr("%1 to %2 (%3)")
                             .arg(axisTime(std::min(zoomFromNs_, zoomToNs_), nsPerPixel()),
                                  axisTime(std::max(zoomFromNs_, zoomToNs_), nsPerPixel()), TimeText(double(length)));
    const int w = p.fontMetrics().horizontalAdvance(text) + 8;
    // Centred on the range but kept within the traces: with a = 100, b = 140 and w = 200 the
    // centred left is 20, which becomes 92. The inner max keeps the upper bound from falling below
    // the lower one when the text is wider than the traces.
    const int left = std::clamp((a + b - w) / 2, LabelWidth, std::max(LabelWidth, width() - w));
    const QRect box(left, 2, w, AxisHeight - 4);
    p.fillRect(box, colours::Panel);
    DrawText(p, box, Qt::AlignCenter, text);
}

void AnalyserView::ZoomToCursors()
{
    // Zero means not placed, and equal cursors span no time to zoom to.
    if (!cursorA_ || !cursorB_ || cursorA_ == cursorB_) {
        searchNote_ = tr("Place cursor A (click) and cursor B (right click) first, then Z zooms to them.");
    } else {
        searchNote_.clear();
        capture_.ZoomTo(cursorA_, cursorB_);
    }
    readoutRead_ = false;
    Redraw();
}

void AnalyserView::Back()
{
    if (capture_.Back()) searchNote_.clear();
    else searchNote_ = tr("No zoom to go back to.");
    readoutRead_ = false;
    Redraw();
}

QString AnalyserView::TimesCopy() const
{
    QStringList lines;
    if (cursorA_) lines << tr("A %1").arg(axisTime(cursorA_, 1, Units::Symbols));
    if (cursorB_) lines << tr("B %1").arg(axisTime(cursorB_, 1, Units::Symbols));
    if (cursorA_ && cursorB_) {
        const uint64_t dt = std::max(cursorA_, cursorB_) - std::min(cursorA_, cursorB_);
        // A difference, so it is formatted as it stands and not placed on the axis.
        lines << tr("Δt %1").arg(QString::fromStdString(FormatTimeAt(int64_t(dt), 1)));
        // As many figures as Δt has in nanoseconds: no more than it tells.
        const int figures = int(std::to_string(dt).size());
        // A Δt of 1250 ns has four digits, so its 800000 Hz is given to four figures. Cursors at
        // the same time give "-" instead of a division by zero.
        lines << tr("1/Δt %1").arg(dt ? QString::fromStdString(FormatFrequencyTo(1e9 / double(dt), figures)) : QStringLiteral("-"));
    }
    // The last line ends in a newline too; with no cursor the result is empty, which CopyTimes
    // tests for.
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void AnalyserView::CopyTimes()
{
    const QString text = TimesCopy();
    // With nothing to copy, the clipboard keeps what it held.
    if (text.isEmpty()) {
        searchNote_ = tr("Place a cursor first: there are no times to copy.");
    } else {
        QApplication::clipboard()->setText(text);
        searchNote_ = tr("Cursors' times copied.");
    }
    readoutRead_ = false;
    Redraw();
}

} // namespace lab
