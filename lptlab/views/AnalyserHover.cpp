// The reading under the mouse: the width of the pulse under it, or over the period row (or with
// Ctrl held over a lane) the period and its frequency, in a box that follows the mouse. Drawn
// into the analyser's own image, last; a frame that redraws lanes wipes it with the lanes under it.
#include "AnalyserView.h"

#include "Colours.h"
#include "capture/Decoders.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace lab {

namespace {
constexpr int HoverFontPx = 11;

// Whether [from, to] is a stretch of measured time: inside what is known, no level lost in it.
bool measured(const Lane& lane, const TimeSpan& known, uint64_t from, uint64_t to)
{
    if (from < known.fromNs || to > known.toNs) return false;
    for (const Interval& u : lane.UnknownStretches())
        if (u.from <= to && u.to > from) return false;
    return true;
}
} // namespace

AnalyserView::Hover AnalyserView::hoverAt() const
{
    // Not while a drag pans the trace: the reading would be of what slides past.
    if (mouseY_ < 0 || mouseX_ < LabelWidth || mouseX_ >= width() || (dragFromX_ >= 0 && dragged_)) return {};
    const int periodTop = lanesBottom() + DecodedLanes::Period * DecodedLanes::RowHeight;
    const bool periodRow = mouseY_ >= periodTop && mouseY_ < periodTop + DecodedLanes::RowHeight;
    const std::optional<lpt::Line> line = periodRow ? std::optional<lpt::Line>(measured_) : lineAtY(mouseY_);
    if (!line) return {};
    const Lane& lane = model_.LaneOf(*line);
    const TimeSpan known = capture_.Known(model_, nowNs_);
    const uint64_t t = timeAt(mouseX_);
    QString text;
    if (periodRow || periodHeld_) {
        const auto rise = LastRise(lane, t), next = NextRise(lane, t);
        if (!rise || !next || !measured(lane, known, *rise, *next)) return {};
        const double period = double(*next - *rise);
        text = tr("period %1 = %2").arg(TimeText(period), FrequencyText(1e9 / period));
    } else {
        const auto& edges = lane.Edges();
        const size_t k = lane.FirstEdgeAfter(t);
        if (k == 0 || k >= edges.size() || !measured(lane, known, edges[k - 1], edges[k])) return {};
        const QString width = TimeText(double(edges[k] - edges[k - 1]));
        // The readout's own words for a high and a low pulse.
        text = lane.LevelAt(t) ? tr("+width %1").arg(width) : tr("−width %1").arg(width);
    }
    // Laid out once each: under a still mouse over a live trace the text changes every
    // frame between a few.
    QFont f = font();
    f.setPixelSize(HoverFontPx);
    auto laidOut = hoverWidths_.find(text);
    if (laidOut == hoverWidths_.end()) {
        if (hoverWidths_.size() >= TextCache::MostTexts) hoverWidths_.clear();
        laidOut = hoverWidths_.insert(text, QFontMetrics(f).horizontalAdvance(text));
    }
    const int w = *laidOut + 10, h = QFontMetrics(f).height() + 4;
    // Above and right of the pointer, clear of it; on the other side where the view ends.
    int left = mouseX_ + 14;
    if (left + w > width()) left = std::max(LabelWidth, mouseX_ - 8 - w);
    int top = mouseY_ - h - 6;
    if (top < AxisHeight) top = mouseY_ + 20;
    top = std::max(AxisHeight, std::min(top, lanesBottom() + DecodedLanes::Height - h));
    return {text, QRect(left, top, w, h)};
}

void AnalyserView::drawHover(QPainter& p)
{
    hover_ = hoverAt();
    if (hover_.text.isEmpty()) return;
    QFont f = p.font();
    f.setPixelSize(HoverFontPx);
    p.setFont(f);
    p.fillRect(hover_.box, colours::Panel);
    p.setPen(colours::Dim);
    p.drawRect(hover_.box.adjusted(0, 0, -1, -1));
    p.setPen(colours::Text);
    hoverTexts_.Draw(p, hover_.box, Qt::AlignCenter, hover_.text);
}

uint32_t AnalyserView::lanesUnder(const QRect& box) const
{
    uint32_t lanes = 0;
    if (box.isEmpty()) return lanes;
    for (lpt::Line line : layout_.Shown()) {
        const int top = laneTop(int(line));
        if (top < box.bottom() + 1 && top + laneHeight() > box.top()) lanes |= 1u << int(line);
    }
    return lanes;
}

AnalyserView::HoverRedraw AnalyserView::hoverRedraw(uint32_t lanes, const Hover& next) const
{
    if (!(next.box == hover_.box)) return HoverRedraw::Wipe;
    if (next.text.isEmpty()) return HoverRedraw::None;
    // In the same box its fill covers what it showed. The lanes' strips, the decoded rows
    // (copied whole each frame) and the marks (their labels a few hundred pixels to either
    // side of their lines at most) are drawn over it.
    constexpr int LabelReach = 300;
    const auto near = [&](uint64_t t) {
        const int x = xAt(t);
        return t != 0 && x >= hover_.box.left() - LabelReach && x <= hover_.box.right() + LabelReach;
    };
    const bool reached = (lanes & lanesUnder(hover_.box)) || hover_.box.bottom() >= lanesBottom() ||
                         (capture_.Triggered() && near(capture_.TriggerNs())) || near(cursorA_) || near(cursorB_) ||
                         std::any_of(markers_.begin(), markers_.end(), [&](const Marker& m) { return near(m.timeNs); });
    return reached || next.text != hover_.text ? HoverRedraw::Label : HoverRedraw::None;
}

void AnalyserView::refreshHover()
{
    const Hover next = hoverAt();
    if (next == hover_) return;
    // Drawn in place over the image on show: the lanes under the old box and
    // the new one again, not the whole picture.
    const bool inPlace = Shown() && frame() == drawn_ && drawnSize_ == Canvas().size() &&
                         Canvas().size() == size() * devicePixelRatioF();
    if (inPlace) redrawLanes(0);
    else Redraw();
}

void AnalyserView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control) {
        periodHeld_ = false;
        refreshHover();
    }
    ImageWidget::keyReleaseEvent(event);
}

void AnalyserView::leaveEvent(QEvent* event)
{
    mouseY_ = -1;
    refreshHover();
    ImageWidget::leaveEvent(event);
}

} // namespace lab
