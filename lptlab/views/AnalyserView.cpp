#include "AnalyserView.h"

#include "Colours.h"
#include "capture/Cursors.h"
#include "capture/Decimate.h"
#include "capture/Measure.h"
#include "capture/Search.h"
#include "capture/Units.h"

#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMenu>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace lab {

namespace {
constexpr int Divisions = Capture::Divisions;

QString q(const std::string& s) { return QString::fromStdString(s); }
} // namespace

AnalyserView::AnalyserView(const LaneModel& model, Capture& capture, QWidget* parent)
    : ImageWidget(parent), model_(model), capture_(capture), decoded_(model)
{
    setMinimumSize(600, sizeHint().height());
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The image covers every pixel: nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

uint64_t AnalyserView::timeAt(int x) const
{
    return capture_.LeftNs() + uint64_t(std::max(x - LabelWidth, 0) * nsPerPixel());
}

int AnalyserView::xAt(uint64_t timeNs) const
{
    return LabelWidth + int((double(timeNs) - double(capture_.LeftNs())) / nsPerPixel());
}

AnalyserView::Frame AnalyserView::frame() const
{
    Frame f;
    f.size = size();
    f.pixelRatio = devicePixelRatioF();
    f.spanNs = capture_.SpanNs();
    // Live, the zero is the right edge: the grid and its labels stand still.
    f.zeroFromLeftNs = NsFrom(capture_.LeftNs(), capture_.ZeroNs());
    f.sampled = sampled_;
    f.measured = measured_;
    f.layout = layoutVersion_;
    f.triggerX = capture_.Triggered() ? xAt(capture_.TriggerNs()) : INT_MIN;
    f.cursorAX = cursorA_ ? xAt(cursorA_) : INT_MIN;
    f.cursorBX = cursorB_ ? xAt(cursorB_) : INT_MIN;
    return f;
}

uint32_t AnalyserView::updateColumns()
{
    const double ratio = devicePixelRatioF();
    return columns_.Update(model_, capture_.LeftNs(), nsPerPixel() / ratio, int(traceWidth() * ratio),
                           capture_.Known(model_, nowNs_));
}

void AnalyserView::Refresh()
{
    // Nothing is drawn unless a column or what lies around the lanes changed:
    // an idle port, or a stopped capture, costs a decimation of no columns.
    const uint32_t lanes = updateColumns();
    const bool sameFrame = Shown() && frame() == drawn_ && drawnSize_ == Canvas().size() &&
                           Canvas().size() == size() * devicePixelRatioF();
    if (!sameFrame) Redraw();
    else if (lanes) redrawLanes(lanes);
    else if (const QRegion readout = refreshReadout(Canvas()); !readout.isEmpty()) Changed(readout);
}

void AnalyserView::redrawLanes(uint32_t lanes)
{
    // Beside pulsegen only D0 changes: its strip, the marks over it and the
    // decoded rows are drawn again and repainted, the other sixteen lanes left
    // alone, and the readout only when its text changed.
    QImage& image = Canvas();
    QRegion changed(QRect(0, lanesBottom(), width(), DecodedLanes::Height));
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int lane = 0; lane < lpt::LineCount; ++lane) {
        if (!(lanes & (1u << lane)) || laneTop(lane) < 0) continue;
        const QRect strip(LabelWidth, laneTop(lane), width() - LabelWidth, laneHeight());
        copyBackground(p, strip);
        changed += strip;
    }
    p.end();
    for (int lane = 0; lane < lpt::LineCount; ++lane)
        if (lanes & (1u << lane)) drawLane(image, lane);
    drawOverlay(image);
    Changed(changed + refreshReadout(image));
}

// While only time moves the figures are read at their pace and drawn when they
// changed. Frames with nothing else to draw still come here, so the last
// figures show within FigureRefreshNs.
QRegion AnalyserView::refreshReadout(QImage& image)
{
    if (!readoutDue()) return {};
    const QString shown = readout_;
    updateReadout();
    if (readout_ == shown) return {};
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    copyBackground(p, readoutArea());
    p.end();
    drawReadout(image);
    return readoutArea();
}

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

namespace {
// `from`'s pixels into `to`, of the same size and format, into the memory `to`
// already has: a new image each frame would fault its pages in afresh.
void copyPixels(const QImage& from, QImage& to)
{
    if (to.size() != from.size() || to.format() != from.format() || to.bytesPerLine() != from.bytesPerLine()) {
        const qreal ratio = to.devicePixelRatio();
        to = from.copy();
        to.setDevicePixelRatio(ratio);
        return;
    }
    std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
}
} // namespace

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

void AnalyserView::Render(QImage& image)
{
    updateColumns();
    const Frame f = frame();
    if (!(f == drawn_) || drawnSize_ != image.size()) {
        // The grid, the labels and the axis change only with the scale, the
        // size or the measured line. A new frame draws them straight into the
        // image; the copy the frames after it start from (Refresh redraws a
        // lane's strip or the readout over it) is made when one first needs it:
        // a stopped capture zoomed or fitted never does.
        drawBackground(image);
        backgroundStale_ = true;
        drawn_ = f;
        drawnSize_ = image.size();
    } else {
        copyPixels(backgroundFor(image), image);
    }
    for (int lane = 0; lane < lpt::LineCount; ++lane) drawLane(image, lane);
    drawOverlay(image);
    if (readoutDue()) updateReadout();
    drawReadout(image);
}

void AnalyserView::drawOverlay(QImage& image)
{
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    const TimeSpan known = capture_.Known(model_, nowNs_);
    // As wide as the view's own image, which is bounded by what the screens show.
    const int shownWidth = int(std::ceil(image.width() / image.devicePixelRatio()));
    decoded_.Update({LabelWidth, shownWidth, capture_.LeftNs(), nsPerPixel(), known.fromNs, known.toNs, image.devicePixelRatio(),
                     measured_, periodFrequency_, layout_.BusLines(), q(layout_.Name(measured_))});
    p.drawImage(QPoint(0, lanesBottom()), decoded_.Image());
    drawMarkers(p);
}

void AnalyserView::drawReadout(QImage& image)
{
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(colours::Text);
    p.drawText(readoutArea().adjusted(6, 2, -6, -2), Qt::AlignLeft | Qt::AlignVCenter, readout_);
}

int AnalyserView::xAtOffset(int64_t fromZeroNs) const
{
    return xAt(MovedBy(capture_.ZeroNs(), fromZeroNs));
}

void AnalyserView::drawRows(QPainter& p)
{
    // Every other lane on a lighter strip: each trace's high and low read against
    // its own lane, not the next one's a few pixels away.
    const int rows = int(layout_.Shown().size());
    for (int row = 1; row < rows; row += 2)
        p.fillRect(0, rowTop(row), width(), laneHeight() - 1, colours::LaneShade);
    p.setPen(colours::Panel);
    for (int row = 1; row <= rows; ++row)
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
    for (int64_t t : capture_.GridTimes()) p.drawText(xAtOffset(t) + 3, 15, q(FormatAxisTime(t, division)));
    p.setPen(colours::Text);
    p.drawText(QRect(4, 2, LabelWidth - 8, AxisHeight - 4), Qt::AlignVCenter,
               q(FormatAxisTime(int64_t(division), division)) + "/div");
    if (sampled_) { // never let samples pass for the exact trace
        p.setPen(colours::Trigger);
        p.drawText(QRect(LabelWidth, 2, width() - LabelWidth - 6, AxisHeight - 4), Qt::AlignRight | Qt::AlignVCenter,
                   tr("SAMPLED ~1 kHz"));
    }
    if (!rowsHoldNames_) drawNames(p);
}

QString AnalyserView::nameOf(lpt::Line line) const
{
    return QStringLiteral("%1 %2").arg(lpt::Info(line).pin, 2).arg(q(layout_.Name(line)));
}

void AnalyserView::drawNames(QPainter& p)
{
    for (lpt::Line line : layout_.Shown()) {
        p.setPen(line == measured_ ? colours::BitSet : colours::Text);
        p.drawText(QRect(6, laneTop(static_cast<int>(line)), LabelWidth - 10, laneHeight()), Qt::AlignVCenter,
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
        const QString text = row == 0 ? name
                                      : name + ' ' + q(FormatTime(double(NsFrom(capture_.ZeroNs(), t))));
        const int w = metrics.horizontalAdvance(text) + 4;
        const int left = row == 0 ? x + 3 : PlaceLabel(x, w, triggerX, LabelWidth, width());
        const QRect box(left, AxisHeight + 1 + row * (metrics.height() + 2), w, metrics.height());
        if (row > 0) p.fillRect(box, colours::Background);
        p.setPen(colour);
        p.drawText(box, Qt::AlignCenter, text);
    };
    if (capture_.Triggered()) mark(capture_.TriggerNs(), colours::Trigger, QStringLiteral("T"), 0);
    // Markers: a line each, their name and note just above the decoded rows.
    const QColor markerColour(190, 150, 255);
    for (const Marker& m : markers_) {
        const int x = xAt(m.timeNs);
        if (x < LabelWidth || x >= width()) continue;
        p.setPen(QPen(markerColour, 1, Qt::DashDotLine));
        p.drawLine(x, AxisHeight, x, bottom);
        const QString text = q(m.name) + (m.note.empty() ? QString() : QStringLiteral(" ") + q(m.note));
        const int w = metrics.horizontalAdvance(text) + 4;
        const QRect box(std::min(x + 3, width() - w), lanesBottom() - metrics.height() - 2, w, metrics.height());
        p.fillRect(box, colours::Background);
        p.setPen(markerColour);
        p.drawText(box, Qt::AlignCenter, text);
    }
    mark(cursorA_, colours::CursorA, QStringLiteral("A"), 1);
    mark(cursorB_, colours::CursorB, QStringLiteral("B"), 2);
}

uint64_t AnalyserView::cursorAt(QPointF pos, Qt::KeyboardModifiers modifiers) const
{
    const uint64_t t = timeAt(int(pos.x()));
    const std::optional<lpt::Line> line = lineAtY(int(pos.y()));
    if ((modifiers & Qt::ShiftModifier) || !line) return t;
    const TimeSpan known = capture_.Known(model_, nowNs_);
    return SnapToEdge(model_.LaneOf(*line), t, uint64_t(SnapPixels * nsPerPixel()), known.fromNs,
                      known.toNs);
}

// A new frame (zoom, pan, cursors, the measured line, a resize) or a new decoded
// value under the mouse is read at once.
bool AnalyserView::readoutDue() const
{
    return !readoutRead_ || !(frame() == readoutFrame_) || decodedText_ != readoutDecoded_ ||
           FiguresDue(readoutNs_, nowNs_);
}

void AnalyserView::updateReadout()
{
    // A decoded row's value under a still mouse changes as the data and the
    // window move on: read again each time the figures are.
    if (decodedRow_ >= 0) decodedText_ = decoded_.Describe(DecodedLanes::Row(decodedRow_), timeAt(mouseX_));
    readoutRead_ = true;
    readoutFrame_ = frame();
    readoutDecoded_ = decodedText_;
    readoutNs_ = nowNs_;
    QString cursors = tr("Click: cursor A, right click: cursor B, wheel: zoom, drag: pan");
    if (cursorA_ && cursorB_) {
        const double dt = std::fabs(double(cursorB_) - double(cursorA_));
        cursors = tr("Δt %1   1/Δt %2").arg(q(FormatTime(dt)), dt > 0 ? q(FormatFrequency(1e9 / dt)) : "-");
    }
    const TimeSpan known = capture_.Known(model_, nowNs_);
    // Over the window, or between the cursors when the user chose so and both are placed.
    const bool between = betweenCursors_ && cursorA_ && cursorB_;
    const uint64_t from = between ? std::min(cursorA_, cursorB_) : capture_.LeftNs();
    const uint64_t to = between ? std::max(cursorA_, cursorB_) : capture_.RightNs();
    const Measurement m = Measure(model_.LaneOf(measured_), std::max(from, known.fromNs), std::min(to, known.toNs));
    const QString over = between ? tr("between A and B") : betweenCursors_ ? tr("over the window (place A and B)") : tr("over the window");
    QString figures = tr("%1: %2 edges %3").arg(q(layout_.Name(measured_))).arg(m.edges).arg(over);
    const auto time = [](double ns) { return q(FormatTime(ns)); };
    // A spread as "mean" when every one is the same, else with its least and most.
    const auto spread = [&](const Spread& s) {
        return s.minNs == s.maxNs ? time(s.meanNs) : tr("%1 (%2…%3)").arg(time(s.meanNs), time(s.minNs), time(s.maxNs));
    };
    if (m.periods > 0) {
        const Spread& p = m.period;
        QString frequency = q(FormatFrequency(m.frequencyHz));
        if (p.minNs != p.maxNs) frequency += tr(" (%1…%2)").arg(q(FormatFrequency(1e9 / p.maxNs)), q(FormatFrequency(1e9 / p.minNs)));
        // "≈": over more periods than it reads, the duty's median is an estimate.
        figures += tr(", %1   frequency %2   period %3 σ %4   duty %5%6 %")
                       .arg(m.periods == 1 ? tr("1 period") : tr("%1 periods").arg(m.periods))
                       .arg(frequency, spread(p), time(p.sigmaNs))
                       .arg(m.dutyEstimated ? QStringLiteral("≈") : QString())
                       .arg(m.duty * 100, 0, 'f', 1);
    }
    // The pulses' widths lead the second line, before the cursors'.
    QString widths;
    if (m.high.count > 0) widths += tr("+width %1   ").arg(spread(m.high));
    if (m.low.count > 0) widths += tr("−width %1   ").arg(spread(m.low));
    if (m.unknownInside) figures += tr("   (entries lost in this window)");
    if (decodedRow_ >= 0) figures = decodedText_;
    if (sampled_) figures += tr("   [sampled at 1 kHz: times are not exact]");
    readout_ = figures + "\n" + searchNote_ + (decodedRow_ >= 0 ? QString() : widths) + cursors;
}

void AnalyserView::wheelEvent(QWheelEvent* event)
{
    const double anchor = (event->position().x() - LabelWidth) / traceWidth();
    capture_.StepTimeBase(event->angleDelta().y() > 0 ? -1 : 1, anchor);
    Redraw();
}

std::optional<lpt::Line> AnalyserView::lineAtY(int y) const
{
    if (y < AxisHeight) return std::nullopt;
    const size_t row = size_t((y - AxisHeight) / laneHeight());
    if (row >= layout_.Shown().size()) return std::nullopt;
    return layout_.Shown()[row];
}

void AnalyserView::SetLayout(const LaneLayout& layout)
{
    layout_ = layout;
    ++layoutVersion_;
    setMinimumHeight(sizeHint().height());
    updateGeometry();
    Redraw();
}

void AnalyserView::contextMenuEvent(QContextMenuEvent* event)
{
    // The names' column: what to do with the lane or the bus row there.
    if (event->pos().x() >= LabelWidth) return;
    QMenu menu(this);
    LaneLayout next = layout_;
    const int y = event->pos().y();
    // The actions run from menu.exec() below, after this block: they hold copies.
    if (const std::optional<lpt::Line> at = lineAtY(y)) {
        const lpt::Line line = *at;
        const QString name = q(layout_.Name(line));
        menu.addAction(tr("Hide %1").arg(name), [&next, line] { next.Hide(line); });
        menu.addAction(tr("Move up"), [&next, line] { next.Move(line, -1); });
        menu.addAction(tr("Move down"), [&next, line] { next.Move(line, 1); });
        menu.addAction(tr("Rename %1…").arg(name), [this, &next, line, name] {
            bool ok = false;
            const QString typed = QInputDialog::getText(this, tr("Rename lane"), tr("Name for %1 (empty: its own):")
                                                            .arg(QString::fromLatin1(lpt::Info(line).name)),
                                                        QLineEdit::Normal, name, &ok);
            if (ok) next.Rename(line, typed.toStdString());
        });
    } else if (y >= lanesBottom() && y < lanesBottom() + DecodedLanes::RowHeight) {
        menu.addAction(tr("Bus bits…"), [this, &next] {
            bool ok = false;
            const QString typed = QInputDialog::getText(this, tr("Bus bits"), tr("The data lines the bus row reads (D3-D0, D0 D2 D5…):"),
                                                        QLineEdit::Normal, QStringLiteral("D7-D0"), &ok);
            if (const auto lines = ParseBusLines(typed.toStdString()); ok && lines) next.SetBusLines(*lines);
        });
    }
    menu.addSeparator();
    menu.addAction(layout_.HeightFactor() == 1 ? tr("Taller lanes") : tr("Normal lanes"),
                   [this, &next] { next.SetHeightFactor(layout_.HeightFactor() == 1 ? 2 : 1); });
    menu.addAction(tr("Show all lanes"), [&next] { next.ShowAll(); });
    menu.exec(event->globalPos());
    if (!(next == layout_)) SetLayout(next);
}

void AnalyserView::SetCursors(uint64_t a, uint64_t b)
{
    cursorA_ = a;
    cursorB_ = b;
    Redraw();
}

void AnalyserView::SetReadoutChoices(bool betweenCursors, bool periodFrequency)
{
    betweenCursors_ = betweenCursors;
    periodFrequency_ = periodFrequency;
    readoutRead_ = false;
    Redraw();
}

void AnalyserView::SetMarkers(std::vector<Marker> markers)
{
    markers_ = std::move(markers);
    markersMade_ = int(markers_.size());
    Redraw();
}

void AnalyserView::AddMarker(const std::string& typed, uint64_t t)
{
    markers_.push_back(ParseMarker(typed, t, ++markersMade_));
    std::stable_sort(markers_.begin(), markers_.end(), [](const Marker& a, const Marker& b) { return a.timeNs < b.timeNs; });
    Redraw();
}

void AnalyserView::SetSearch(std::optional<Trigger> pattern) { search_ = pattern; }

void AnalyserView::Find(bool forward, bool edge)
{
    // A search looks through a fixed record: a running trace stops where it is.
    if (capture_.Mode() != CaptureMode::Stopped) capture_.Stop();
    const TimeSpan known = capture_.Known(model_, nowNs_);
    // From the last thing found (cursor A), else from the window's near end.
    const uint64_t from = cursorA_ ? cursorA_ : forward ? capture_.LeftNs() : capture_.RightNs();
    uint64_t found = 0;
    if (edge) {
        const Lane& lane = model_.LaneOf(measured_);
        found = forward ? NextEdge(lane, from, known) : PreviousEdge(lane, from, known);
    } else if (search_) {
        found = forward ? NextMatch(model_, *search_, from, known) : PreviousMatch(model_, *search_, from, known);
    }
    const QString what = edge ? tr("edge of %1").arg(q(layout_.Name(measured_))) : tr("match of the pattern");
    if (!edge && !search_) searchNote_ = tr("Type a pattern to find in the bar first.   ");
    else if (found == 0) searchNote_ = forward ? tr("No further %1.   ").arg(what) : tr("No earlier %1.   ").arg(what);
    else {
        searchNote_.clear();
        cursorA_ = found;
        // Brought into view when near an end or outside, else the window stays.
        const uint64_t margin = capture_.SpanNs() / 10;
        if (found < capture_.LeftNs() + margin || found + margin > capture_.RightNs())
            capture_.Pan(int64_t(found) - int64_t(capture_.LeftNs() + capture_.SpanNs() / 2));
    }
    readoutRead_ = false;
    Redraw();
}

void AnalyserView::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_F3) return Find(!(event->modifiers() & Qt::ShiftModifier), false);
    if (control && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right))
        return Find(event->key() == Qt::Key_Right, true);
    searchNote_.clear();
    // The keys zoom about the mouse when it is over the trace, as the wheel does.
    const double anchor = underMouse() && mouseX_ >= LabelWidth ? double(mouseX_ - LabelWidth) / traceWidth() : 0.5;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: capture_.StepTimeBase(-1, anchor); break;
    case Qt::Key_Minus: capture_.StepTimeBase(1, anchor); break;
    case Qt::Key_F: capture_.Fit(capture_.Known(model_, nowNs_)); break;
    case Qt::Key_Home: capture_.Home(capture_.Known(model_, nowNs_)); break;
    case Qt::Key_End: capture_.End(capture_.Known(model_, nowNs_)); break;
    case Qt::Key_Left: capture_.Pan(-int64_t(capture_.SpanNs() / Divisions)); break;
    case Qt::Key_Right: capture_.Pan(int64_t(capture_.SpanNs() / Divisions)); break;
    case Qt::Key_Escape: cursorA_ = cursorB_ = 0; break;
    case Qt::Key_M: betweenCursors_ = !betweenCursors_; readoutRead_ = false; break;
    case Qt::Key_P: periodFrequency_ = !periodFrequency_; break;
    case Qt::Key_K: {
        // A marker where the mouse is over the trace, else at cursor A.
        const uint64_t t = underMouse() && mouseX_ >= LabelWidth ? timeAt(mouseX_) : cursorA_;
        if (t == 0) break;
        bool ok = false;
        const QString typed = QInputDialog::getText(this, tr("Marker"),
                                                    tr("Marker at %1 — a name, then a note after a colon:")
                                                        .arg(q(FormatTime(double(int64_t(t) - int64_t(capture_.ZeroNs()))))),
                                                    QLineEdit::Normal, QStringLiteral("M%1: ").arg(markersMade_ + 1), &ok);
        if (ok) AddMarker(typed.toStdString(), t);
        break;
    }
    case Qt::Key_Delete: { // the marker nearest the mouse, within a few pixels
        auto near = std::min_element(markers_.begin(), markers_.end(), [&](const Marker& a, const Marker& b) {
            return std::abs(xAt(a.timeNs) - mouseX_) < std::abs(xAt(b.timeNs) - mouseX_);
        });
        if (near != markers_.end() && std::abs(xAt(near->timeNs) - mouseX_) <= SnapPixels) markers_.erase(near);
        break;
    }
    default: ImageWidget::keyPressEvent(event); return;
    }
    Redraw();
}

void AnalyserView::Fit()
{
    capture_.Fit(capture_.Known(model_, nowNs_));
    Redraw();
}

void AnalyserView::mousePressEvent(QMouseEvent* event)
{
    const int x = int(event->position().x());
    if (event->button() == Qt::RightButton && x >= LabelWidth) {
        cursorB_ = cursorAt(event->position(), event->modifiers());
        Redraw();
    }
    // A left press only marks where a drag or a click begins: the picture is the same.
    if (event->button() == Qt::LeftButton) {
        dragFromX_ = x;
        dragged_ = false;
    }
}

void AnalyserView::mouseMoveEvent(QMouseEvent* event)
{
    const int x = int(event->position().x()), y = int(event->position().y());
    mouseX_ = x;
    const std::optional<lpt::Line> line = lineAtY(y);
    // Tracking sends every move: redraw only when the picture changes.
    bool changed = false;
    if (line && *line != measured_) {
        measured_ = *line;
        changed = true;
    }
    // Over a decoded row the readout says what it shows under the mouse.
    const int row = y >= lanesBottom() ? (y - lanesBottom()) / DecodedLanes::RowHeight : -1;
    const int decodedRow = row < DecodedLanes::Rows && x >= LabelWidth ? row : -1;
    const QString decodedText = decodedRow >= 0 ? decoded_.Describe(DecodedLanes::Row(decodedRow), timeAt(x)) : QString();
    if (decodedRow != decodedRow_ || decodedText != decodedText_) {
        decodedRow_ = decodedRow;
        decodedText_ = decodedText;
        changed = true;
    }
    if (dragFromX_ >= 0 && (event->buttons() & Qt::LeftButton) && std::abs(x - dragFromX_) > 2) {
        capture_.Pan(int64_t((dragFromX_ - x) * nsPerPixel()));
        dragFromX_ = x;
        dragged_ = true;
        changed = true;
    }
    if (changed) Redraw();
}

void AnalyserView::mouseReleaseEvent(QMouseEvent* event)
{
    const int x = int(event->position().x());
    if (event->button() == Qt::LeftButton && !dragged_ && x >= LabelWidth)
        cursorA_ = cursorAt(event->position(), event->modifiers());
    dragFromX_ = -1;
    Redraw();
}

} // namespace lab
