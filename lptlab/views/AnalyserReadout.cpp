// The two lines at the foot of the analyser's screen: Δt between the cursors and the figures of
// the line under the mouse.
#include "AnalyserView.h"

#include "AnalyserViewParts.h"
#include "Colours.h"
#include "DrawnTexts.h"
#include "Reading.h"
#include "capture/Measure.h"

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
    if (decodedRow_ >= 0) {
        decodedText_ = decoded_.Describe(DecodedLanes::Row(decodedRow_), timeAt(mouseX_));
        decodedCopy_ = decoded_.Describe(DecodedLanes::Row(decodedRow_), timeAt(mouseX_), Units::Symbols);
    }
    readoutRead_ = true;
    readoutFrame_ = frame();
    readoutDecoded_ = decodedText_;
    readoutNs_ = nowNs_;
    const TimeSpan known = capture_.Known(model_, nowNs_);
    // Over the window, or between the cursors when the user chose so and both are placed.
    const bool between = betweenCursors_ && cursorA_ && cursorB_;
    const uint64_t from = between ? std::min(cursorA_, cursorB_) : capture_.LeftNs();
    const uint64_t to = between ? std::max(cursorA_, cursorB_) : capture_.RightNs();
    const Measurement m = Measure(model_.LaneOf(measured_), std::max(from, known.fromNs), std::min(to, known.toNs));
    readout_ = readoutText(m, between, Units::Reader);
    readoutCopy_ = readoutText(m, between, Units::Symbols);
}

QString AnalyserView::readoutText(const Measurement& m, bool between, Units units) const
{
    const auto time = [units](double ns) { return TimeText(ns, units); };
    const auto frequency = [units](double hz) { return FrequencyText(hz, units); };
    QString cursors = tr("Click: cursor A, right click: cursor B, wheel: zoom, drag on the axis: zoom to it, drag: pan");
    // The cursors' own times exactly, as the file or the capture has them.
    QStringList placed;
    if (cursorA_) placed << tr("A %1").arg(axisTime(cursorA_, 1, units));
    if (cursorB_) placed << tr("B %1").arg(axisTime(cursorB_, 1, units));
    if (cursorA_ && cursorB_) {
        const double dt = std::fabs(double(cursorB_) - double(cursorA_));
        placed << tr("Δt %1   1/Δt %2").arg(time(dt), dt > 0 ? frequency(1e9 / dt) : QStringLiteral("-"));
    }
    if (!placed.isEmpty()) cursors = placed.join(QStringLiteral("   "));
    const QString name = q(layout_.Name(measured_));
    const int e = m.edges;
    QString edges;
    if (between)
        edges = e == 1 ? tr("%1: %n edge between A and B", nullptr, e) : tr("%1: %n edges between A and B", nullptr, e);
    else if (betweenCursors_)
        edges = e == 1 ? tr("%1: %n edge over the window (place A and B)", nullptr, e)
                       : tr("%1: %n edges over the window (place A and B)", nullptr, e);
    else
        edges = e == 1 ? tr("%1: %n edge over the window", nullptr, e) : tr("%1: %n edges over the window", nullptr, e);
    QStringList figures{edges.arg(name)};
    // A spread as "mean" when every one is the same, else with its least and most.
    const auto spread = [&](const Spread& s) {
        return s.minNs == s.maxNs ? time(s.meanNs) : tr("%1 (%2…%3)").arg(time(s.meanNs), time(s.minNs), time(s.maxNs));
    };
    if (m.periods > 0) {
        const Spread& p = m.period;
        const QString f = p.minNs == p.maxNs ? frequency(m.frequencyHz)
                                             : tr("%1 (%2…%3)").arg(frequency(m.frequencyHz), frequency(1e9 / p.maxNs),
                                                                    frequency(1e9 / p.minNs));
        // "≈": over more periods than it reads, the duty's median is an estimate.
        const QString duty = (m.dutyEstimated ? QStringLiteral("≈") : QString()) + q(Fixed(m.duty * 100, 1));
        const int n = m.periods;
        const QString periods = n == 1 ? tr("%n period   frequency %1   period %2 σ %3   duty %4 %", nullptr, n)
                                       : tr("%n periods   frequency %1   period %2 σ %3   duty %4 %", nullptr, n);
        figures << periods.arg(f, spread(p), time(p.sigmaNs), duty);
    }
    if (m.unknownInside) figures << tr("(entries lost in this window)");
    if (decodedRow_ >= 0) figures = QStringList{units == Units::Reader ? decodedText_ : decodedCopy_};
    if (sampled_) figures << tr("[sampled at 1 kHz: times are not exact]");
    // The pulses' widths lead the second line, before the cursors'.
    QStringList second;
    if (!searchNote_.isEmpty()) second << searchNote_;
    if (decodedRow_ < 0 && m.high.count > 0) second << tr("+width %1").arg(spread(m.high));
    if (decodedRow_ < 0 && m.low.count > 0) second << tr("−width %1").arg(spread(m.low));
    second << cursors;
    return figures.join(QStringLiteral("   ")) + QLatin1Char('\n') + second.join(QStringLiteral("   "));
}

void AnalyserView::drawReadout(QImage& image)
{
    QPainter p(&image);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(colours::Text);
    DrawText(p, readoutArea().adjusted(6, 2, -6, -2), Qt::AlignLeft | Qt::AlignVCenter, readout_);
}

} // namespace lab
