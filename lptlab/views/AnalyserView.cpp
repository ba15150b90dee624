// The analyser's screen: its frame and state, what a frame redraws, and the setters the
// window calls; drawing, input and the readout are in the files beside it.
#include "AnalyserView.h"

#include "AnalyserViewParts.h"

#include <QPainter>
#include <algorithm>
#include <climits>

namespace lab {

AnalyserView::AnalyserView(const LaneModel& model, Capture& capture, QWidget* parent)
    : ImageWidget(parent), model_(model), capture_(capture), decoded_(model)
{
    // Lanes beyond the least scroll inside: the axis and the readout stay in sight.
    setMinimumSize(600, AxisHeight + LeastRows * LaneHeight + DecodedLanes::Height + ReadoutHeight);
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
    f.leftOnAxisNs = capture_.AxisNs(capture_.LeftNs());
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
    // The reading by the mouse is drawn last: when it changed or the frame reaches it, wiped
    // with the lanes under it and drawn again; else left as it is, at no cost.
    const HoverRedraw hover = hoverRedraw(lanes, hoverAt());
    if (hover == HoverRedraw::Wipe) lanes |= lanesUnder(hover_.box);
    const QRect hoverWas = hover_.box;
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
    drawOverlay(image, hover != HoverRedraw::None);
    if (hover != HoverRedraw::None) changed += QRegion(hoverWas) + hover_.box;
    Changed(changed + refreshReadout(image));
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

int AnalyserView::xAtOffset(int64_t fromZeroNs) const
{
    return xAt(capture_.AtAxis(fromZeroNs));
}

void AnalyserView::SetLayout(const LaneLayout& layout)
{
    layout_ = layout;
    // The lanes in view stay where they are: a lane hidden gives its strip to the next.
    firstRow_ = std::clamp(firstRow_, 0, std::max(int(layout_.Shown().size()) - 1, 0));
    ++layoutVersion_;
    updateGeometry();
    Redraw();
    emit RowsChanged();
}

void AnalyserView::SetFirstRow(int row)
{
    row = std::clamp(row, 0, std::max({RowCount() - rowsRoom(), firstRow_, 0}));
    if (row == firstRow_) return;
    firstRow_ = row;
    ++layoutVersion_; // the strips, the names and the grid move
    Redraw();
    emit RowsChanged();
}

void AnalyserView::resizeEvent(QResizeEvent* event)
{
    ImageWidget::resizeEvent(event);
    // Grown taller, no blank rows below the last lane while lanes above are out of view.
    firstRow_ = std::clamp(firstRow_, 0, std::max(RowCount() - rowsRoom(), 0));
    ++layoutVersion_;
    emit RowsChanged();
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

void AnalyserView::SetPrinter(bool on)
{
    printer_ = on;
    readoutRead_ = false;
    Redraw();
}

void AnalyserView::ResetView()
{
    cursorA_ = cursorB_ = 0;
    searchNote_.clear();
    SetReadoutChoices(false, false);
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

void AnalyserView::Fit()
{
    capture_.Fit(capture_.Known(model_, nowNs_));
    Redraw();
}

} // namespace lab
