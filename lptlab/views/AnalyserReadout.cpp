// The two lines at the foot of the analyser's screen: Δt between the cursors and the figures of
// the line under the mouse.
#include "AnalyserView.h"

#include "AnalyserViewParts.h"
#include "Colours.h"
#include "capture/Measure.h"
#include "capture/Units.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace lab {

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

void AnalyserView::drawReadout(QImage& image)
{
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(colours::Text);
    p.drawText(readoutArea().adjusted(6, 2, -6, -2), Qt::AlignLeft | Qt::AlignVCenter, readout_);
}

} // namespace lab
