// What the wheel, the keys and the mouse do on the analyser's screen: zoom, pan, cursors,
// markers, search, the lanes' menu.
#include "AnalyserView.h"

#include "AnalyserViewParts.h"
#include "capture/Cursors.h"
#include "capture/Search.h"

#include <QContextMenuEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace lab {

namespace {
constexpr int Divisions = Capture::Divisions;
} // namespace

void AnalyserView::wheelEvent(QWheelEvent* event)
{
    // Over the names the wheel scrolls the lanes, when not all of them are in view.
    if (event->position().x() < LabelWidth && RowsInView() < RowCount()) {
        SetFirstRow(firstRow_ + (event->angleDelta().y() > 0 ? -1 : 1));
        return;
    }
    const double anchor = (event->position().x() - LabelWidth) / traceWidth();
    capture_.StepTimeBase(event->angleDelta().y() > 0 ? -1 : 1, anchor);
    Redraw();
}

std::optional<lpt::Line> AnalyserView::lineAtY(int y) const
{
    if (y < AxisHeight) return std::nullopt;
    const int row = (y - AxisHeight) / laneHeight();
    if (row >= RowsInView()) return std::nullopt;
    return layout_.Shown()[size_t(firstRow_ + row)];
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
        QAction* printer = menu.addAction(tr("Printer handshake"), [this] { SetPrinter(!printer_); });
        printer->setCheckable(true);
        printer->setChecked(printer_);
        printer->setShortcut(QKeySequence(QStringLiteral("H"))); // the analyser's key: here it is only shown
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
    menu.addSeparator();
    // Its key is the bar's button's: here it is only shown.
    QAction* reset = menu.addAction(tr("Reset view"), this, &AnalyserView::ResetAsked);
    reset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    menu.exec(event->globalPos());
    if (!(next == layout_)) SetLayout(next);
}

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
    const QString name = q(layout_.Name(measured_));
    if (!edge && !search_) searchNote_ = tr("Type a pattern to find in the bar first.");
    else if (found == 0 && edge) searchNote_ = forward ? tr("No further edge of %1.").arg(name) : tr("No earlier edge of %1.").arg(name);
    else if (found == 0) searchNote_ = forward ? tr("No further match of the pattern.") : tr("No earlier match of the pattern.");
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
    if (event->key() == Qt::Key_Control) {
        periodHeld_ = true;
        refreshHover();
    }
    searchNote_.clear();
    // The keys zoom about the mouse when it is over the trace, as the wheel does.
    const double anchor = underMouse() && mouseX_ >= LabelWidth ? double(mouseX_ - LabelWidth) / traceWidth() : 0.5;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: capture_.StepTimeBase(-1, anchor); break;
    case Qt::Key_Minus: capture_.StepTimeBase(1, anchor); break;
    case Qt::Key_F: capture_.Fit(capture_.Known(model_, nowNs_)); break;
    case Qt::Key_Z: return ZoomToCursors();
    case Qt::Key_Backspace: return Back();
    case Qt::Key_C:
        if (!(control && (event->modifiers() & Qt::ShiftModifier))) return ImageWidget::keyPressEvent(event);
        return CopyTimes();
    case Qt::Key_Home: capture_.Home(capture_.Known(model_, nowNs_)); break;
    case Qt::Key_End: capture_.End(capture_.Known(model_, nowNs_)); break;
    case Qt::Key_Left: capture_.Pan(-int64_t(capture_.SpanNs() / Divisions)); break;
    case Qt::Key_Right: capture_.Pan(int64_t(capture_.SpanNs() / Divisions)); break;
    case Qt::Key_Escape: cursorA_ = cursorB_ = 0; break;
    case Qt::Key_M: betweenCursors_ = !betweenCursors_; readoutRead_ = false; break;
    case Qt::Key_P: periodFrequency_ = !periodFrequency_; break;
    case Qt::Key_H: printer_ = !printer_; readoutRead_ = false; break;
    case Qt::Key_K: {
        // A marker where the mouse is over the trace, else at cursor A.
        const uint64_t t = underMouse() && mouseX_ >= LabelWidth ? timeAt(mouseX_) : cursorA_;
        if (t == 0) break;
        bool ok = false;
        const QString typed = QInputDialog::getText(this, tr("Marker"),
                                                    tr("Marker at %1 — a name, then a note after a colon:")
                                                        .arg(axisTime(t, nsPerPixel())),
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

void AnalyserView::mousePressEvent(QMouseEvent* event)
{
    if (axisPress(event)) return;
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
    mouseY_ = y;
    periodHeld_ = event->modifiers() & Qt::ControlModifier;
    if (axisDrag(event)) return;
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
    else refreshHover(); // the reading by the mouse follows it
}

void AnalyserView::mouseReleaseEvent(QMouseEvent* event)
{
    if (axisRelease(event)) return;
    const int x = int(event->position().x());
    if (event->button() == Qt::LeftButton && !dragged_ && x >= LabelWidth)
        cursorA_ = cursorAt(event->position(), event->modifiers());
    dragFromX_ = -1;
    Redraw();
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

} // namespace lab
