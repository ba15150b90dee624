// The analyser's picture in layers, so a frame redraws only what changed: the rows, the grid and
// axis, the traces, the marks.
#include "AnalyserView.h"

#include "AnalyserViewParts.h"
#include "Colours.h"
#include "DrawnTexts.h"
#include "capture/Cursors.h"
#include "capture/Decimate.h"
#include "capture/LabelRows.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lab {

namespace {
constexpr int MarkerLabelRows = 3; // close markers' labels stacked up to this many, then cut
} // namespace

void AnalyserView::copyBackground(QPainter& p, const QRect& area)
{
    // Only frames that drew the image on show come here (Refresh checks), so
    // the background made now is the one that image was drawn on.
    const QImage& background = backgroundFor(Canvas());
    const qreal ratio = background.devicePixelRatio();
    p.drawImage(area, background, QRectF(area.topLeft() * ratio, area.size() * ratio));
}

const QImage& AnalyserView::backgroundFor(const QImage& like)
{
    if (backgroundStale_ || background_.size() != like.size() || background_.format() != like.format()) {
        if (background_.size() != like.size() || background_.format() != like.format())
            background_ = QImage(like.size(), like.format());
        background_.setDevicePixelRatio(like.devicePixelRatio());
        drawBackground(background_);
        backgroundStale_ = false;
    }
    return background_;
}

void AnalyserView::drawBackground(QImage& image)
{
    // The lanes' strips, the lines between them and their names stay as they
    // are when only the time base changes (a zoom, a pan, Fit): kept in a layer of their own,
    // the background starts as a copy of it. The grid's upright lines, in the
    // same colour as the lines between lanes, come after them here and before
    // them there, to the same pixels.
    const Rows rows{image.size(), size(), image.devicePixelRatio(), layoutVersion_, measured_};
    if (!(rows == rowsDrawn_) || rows_.format() != image.format()) {
        if (rows_.size() != image.size() || rows_.format() != image.format())
            rows_ = QImage(image.size(), image.format());
        rows_.setDevicePixelRatio(image.devicePixelRatio());
        rows_.fill(colours::Background);
        QPainter p(&rows_);
        drawRows(p);
        rowsDrawn_ = rows;
    }
    copyPixels(rows_, image);
    QPainter p(&image);
    drawGrid(p);
    drawAxis(p);
}

void AnalyserView::drawOverlay(QImage& image, bool hover)
{
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    const TimeSpan known = capture_.Known(model_, nowNs_);
    // As wide as the view's own image, which is bounded by what the screens show.
    const int shownWidth = int(std::ceil(image.width() / image.devicePixelRatio()));
    decoded_.Update({LabelWidth, shownWidth, capture_.LeftNs(), nsPerPixel(), known.fromNs, known.toNs, image.devicePixelRatio(),
                     measured_, periodFrequency_, layout_.BusLines(), q(layout_.Name(measured_)), printer_,
                     coilsArePortLines(), busName_});
    p.drawImage(QPoint(0, lanesBottom()), decoded_.Image());
    drawMarkers(p);
    if (hover) drawHover(p);
}

void AnalyserView::drawRows(QPainter& p)
{
    // Every other lane on a lighter strip: each trace's high and low read against
    // its own lane, not the next one's a few pixels away.
    const int first = firstRow_, end = firstRow_ + RowsInView(); // the rows in view
    for (int row = first | 1; row < end; row += 2)
        p.fillRect(0, rowTop(row), width(), laneHeight() - 1, colours::LaneShade);
    p.setPen(colours::Panel);
    for (int row = first + 1; row <= end; ++row)
        p.drawLine(LabelWidth, rowTop(row) - 1, width(), rowTop(row) - 1);
    // The lanes' names with them, when the grid cannot reach them.
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    rowsHoldNames_ = namesClearOfGrid(f);
    if (rowsHoldNames_) drawNames(p);
}

void AnalyserView::drawGrid(QPainter& p)
{
    p.setPen(colours::Panel);
    for (int64_t t : capture_.GridTimes()) {
        const int x = xAtOffset(t);
        p.drawLine(x, AxisHeight, x, lanesBottom());
    }
}

void AnalyserView::drawAxis(QPainter& p)
{
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    const uint64_t division = capture_.DivisionNs();
    p.setPen(colours::Dim);
    for (int64_t t : capture_.GridTimes()) DrawText(p, xAtOffset(t) + 3, 15, AxisTimeText(t, division));
    p.setPen(colours::Text);
    DrawText(p, QRect(4, 2, LabelWidth - 8, AxisHeight - 4), Qt::AlignVCenter,
             tr("%1/div").arg(AxisTimeText(int64_t(division), division)));
    if (sampled_) { // never let samples pass for the exact trace
        p.setPen(colours::Trigger);
        DrawText(p, QRect(LabelWidth, 2, width() - LabelWidth - 6, AxisHeight - 4), Qt::AlignRight | Qt::AlignVCenter,
                 tr("SAMPLED ~1 kHz"));
    }
    if (!rowsHoldNames_) drawNames(p);
}

QString AnalyserView::nameOf(lpt::Line line) const
{
    // A file's signal that is no port line has no pin to name.
    if (!layout_.PortLine(line)) return q(layout_.Name(line));
    return QStringLiteral("%1 %2").arg(lpt::Info(line).pin, 2).arg(q(layout_.Name(line)));
}

void AnalyserView::drawNames(QPainter& p)
{
    for (lpt::Line line : layout_.Shown()) {
        if (laneTop(static_cast<int>(line)) < 0) continue; // scrolled out of view
        p.setPen(line == measured_ ? colours::BitSet : colours::Text);
        DrawText(p, QRect(6, laneTop(static_cast<int>(line)), LabelWidth - 10, laneHeight()), Qt::AlignVCenter,
                 nameOf(line));
    }
}

bool AnalyserView::namesClearOfGrid(const QFont& font) const
{
    // A name drawn before the grid's lines instead of after them gives the same
    // pixels only where no line crosses it: its ink, with a pixel to spare for
    // smoothing, ends before the first column a line can take.
    const QFontMetrics metrics(font);
    for (lpt::Line line : layout_.Shown())
        if (6 + metrics.boundingRect(nameOf(line)).right() + 2 >= LabelWidth) return false;
    return true;
}

void AnalyserView::drawLane(QImage& image, int lane)
{
    const double ratio = image.devicePixelRatio();
    const std::vector<uint8_t>& columns = columns_.Of(lane);
    // Patterns counted from time 0, so they stay put as the window moves.
    const int phase = int(columns_.First() % 6);
    // Straight into the pixels: a column is at most one vertical run.
    if (laneTop(lane) < 0) return; // hidden
    const int top = int((laneTop(lane) + 4) * ratio);
    const int bottom = int((laneTop(lane) + laneHeight() - 5) * ratio);
    const int x0 = int(LabelWidth * ratio);
    const int middle = (top + bottom) / 2;
    const QRgb trace = colours::Trace.rgb(), unknown = colours::Unknown.rgb(), none = colours::NoData.rgb();
    uchar* bits = image.bits(); // detached once here, not on every pixel
    const qsizetype stride = image.bytesPerLine();
    auto pixel = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(bits + y * stride)[x]; };
    const int count = std::min(int(columns.size()), image.width() - x0);
    for (int c = 0; c < count; ++c) {
        const uint8_t column = columns[c];
        const int x = x0 + c;
        if (column == 0) { // outside the record: a faint dashed middle line, no level
            if ((c + phase) % 6 < 3) pixel(x, middle) = none;
            continue;
        }
        if (column & ColumnUnknown) {
            for (int y = top; y + 1 <= bottom; y += 2) pixel(x, y + ((c + phase) & 1)) = unknown;
            continue;
        }
        const int y0 = (column & ColumnHigh) ? top : bottom;
        const int y1 = (column & ColumnLow) ? bottom : top;
        for (int y = y0; y <= y1; ++y) pixel(x, y) = trace;
    }
}

void AnalyserView::drawMarkers(QPainter& p)
{
    const int bottom = lanesBottom() + DecodedLanes::Height;
    const QFontMetrics metrics(p.font());
    const int triggerX = capture_.Triggered() ? xAt(capture_.TriggerNs()) : -1000;
    // Each mark's label on a row of its own, the cursors' beside their lines on
    // the side clear of the trigger's line.
    auto mark = [&](uint64_t t, const QColor& colour, const QString& name, int row) {
        if (t == 0) return;
        const int x = xAt(t);
        if (x < LabelWidth || x >= width()) return;
        p.setPen(QPen(colour, 1, Qt::DashLine));
        p.drawLine(x, AxisHeight, x, bottom);
        // A cursor's letter and its time on the axis, to the digits a pixel tells apart.
        const QString text = row == 0 ? name : QStringLiteral("%1 %2").arg(name, axisTime(t, nsPerPixel()));
        const int w = metrics.horizontalAdvance(text) + 4;
        const int left = row == 0 ? x + 3 : PlaceLabel(x, w, triggerX, LabelWidth, width());
        const QRect box(left, AxisHeight + 1 + row * (metrics.height() + 2), w, metrics.height());
        if (row > 0) p.fillRect(box, colours::Background);
        p.setPen(colour);
        DrawText(p, box, Qt::AlignCenter, text);
    };
    if (capture_.Triggered()) mark(capture_.TriggerNs(), colours::Trigger, QStringLiteral("T"), 0);
    // Markers: a line each, their name and note just above the decoded rows, on
    // rows of their own where they are close, cut short where the rows run out.
    const QColor markerColour(190, 150, 255);
    std::vector<QString> texts;
    std::vector<LabelWanted> wanted;
    for (const Marker& m : markers_) {
        const int x = xAt(m.timeNs);
        if (x < LabelWidth || x >= width()) continue;
        p.setPen(QPen(markerColour, 1, Qt::DashDotLine));
        p.drawLine(x, AxisHeight, x, bottom);
        // The user's own words: a marker's name and its note.
        texts.push_back(m.note.empty() ? q(m.name) : QStringLiteral("%1 %2").arg(q(m.name), q(m.note)));
        const int w = metrics.horizontalAdvance(texts.back()) + 4;
        wanted.push_back({std::min(x + 3, width() - w), w});
    }
    const std::vector<LabelPlace> placed = StaggerLabels(wanted, MarkerLabelRows, 2, metrics.horizontalAdvance(QStringLiteral("M…")) + 4);
    for (size_t i = 0; i < placed.size(); ++i) {
        const LabelPlace& at = placed[i];
        if (at.width == 0) continue;
        const QString text = at.cut ? metrics.elidedText(texts[i], Qt::ElideRight, at.width - 4) : texts[i];
        const QRect box(at.left, lanesBottom() - (at.row + 1) * (metrics.height() + 2), at.width, metrics.height());
        p.fillRect(box, colours::Background);
        p.setPen(markerColour);
        DrawText(p, box, Qt::AlignCenter, text);
    }
    mark(cursorA_, colours::CursorA, QStringLiteral("A"), 1);
    mark(cursorB_, colours::CursorB, QStringLiteral("B"), 2);
    drawZoomRange(p);
}

} // namespace lab
