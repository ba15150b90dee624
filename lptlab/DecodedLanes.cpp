/*
 * Turns the levels in the lane model into two rows of boxes, and into a sentence for a single
 * moment. Draw paints each row's background and label, then drawRow fetches the segments of the
 * visible, known time and draws each as a hatched stretch or a hexagon. Along the way it carries
 * the coil pattern from one segment to the next, because a step is classified by where it came
 * from. Describe asks the model directly and does not depend on anything drawn before.
 */
#include "DecodedLanes.h"

#include "Colours.h"
#include "Decoders.h"
#include "Units.h"

#include <QPainter>
#include <QPainterPath>

namespace lab {

namespace {
constexpr int MinSegmentPx = 3; // narrower values are drawn as a busy stretch
constexpr int MinTextPx = 5;    // no text fits a narrower box

// Pads with zeros to `digits`, so 10 with two digits reads 0A.
QString hex(LineMask value, int digits) { return QStringLiteral("%1").arg(value, digits, 16, QChar('0')).toUpper(); }

QString binary(LineMask value, int bits) { return QStringLiteral("%1").arg(value, bits, 2, QChar('0')); }

// The direction as an arrow; a step with none shows a mark only when it is invalid.
QString stepArrow(const Step& s)
{
    switch (s.direction) {
    case StepDirection::Forward: return QStringLiteral("→");
    case StepDirection::Back: return QStringLiteral("←");
    case StepDirection::None: break;
    }
    return s.phase == StepPhase::Invalid ? QStringLiteral("!") : QString();
}

QString stepText(const Step& s)
{
    const QString phase = QString::fromLatin1(PhaseName(s.phase));
    return s.direction == StepDirection::None ? phase : stepArrow(s) + " " + phase;
}
} // namespace

void DecodedLanes::Draw(QPainter& p, const Axis& axis) const
{
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    for (int row = 0; row < Rows; ++row) {
        const int top = axis.top + row * RowHeight;
        // One pixel less than the row height leaves a thin gap between the rows.
        p.fillRect(0, top, axis.width, RowHeight - 1, colours::Panel.darker(130));
        p.setPen(colours::Text);
        texts_.Draw(p, QRect(6, top, axis.labelWidth - 10, RowHeight), Qt::AlignVCenter,
                    row == Bus ? tr("bus D7–D0") : tr("step D3–D0"));
        drawRow(p, axis, Row(row));
    }
}

void DecodedLanes::drawRow(QPainter& p, const Axis& axis, Row row) const
{
    const LineMask lines = row == Bus ? DataBusLines : CoilLines;
    const double right = double(axis.leftNs) + axis.nsPerPixel * (axis.width - axis.labelWidth);
    // Only the overlap of the window and the known record is drawn. `right` is raised to 0 before
    // the cast because converting a negative double to an unsigned integer is undefined.
    const uint64_t from = std::max(axis.leftNs, axis.knownFrom);
    const uint64_t to = std::min<uint64_t>(uint64_t(std::max(right, 0.0)), axis.knownTo);
    if (from >= to) return;
    const int top = axis.top + row * RowHeight + 4, bottom = axis.top + (row + 1) * RowHeight - 5;
    const int mid = (top + bottom) / 2;
    // With labels 100 px wide and 1000 ns a pixel, a time 50,000 ns after leftNs lands at x = 150.
    auto xAt = [&](uint64_t t) { return axis.labelWidth + (double(t) - double(axis.leftNs)) / axis.nsPerPixel; };
    // The shortest length worth its own box, as time: at 1000 ns a pixel it is 3001 ns. The added
    // 1 keeps it above zero when zoomed far in.
    const std::vector<WordSegment> segments =
        WordSegments(model_, lines, from, to, uint64_t(axis.nsPerPixel * MinSegmentPx) + 1);
    // The clip and the antialiasing are undone by the restore at the end, so the next row's
    // background and label are painted without them.
    p.save();
    p.setClipRect(axis.labelWidth, top - 2, axis.width - axis.labelWidth, bottom - top + 4);
    p.setRenderHint(QPainter::Antialiasing);
    std::optional<uint8_t> previous; // the coils before the segment: what its step starts from
    // The first segment usually began left of the window, so its step is judged from the pattern 1
    // ns before that change. A change at time 0 has nothing before it, and subtracting 1 would
    // wrap.
    if (const auto last = LastChange(model_, lines, from); last && *last > 0)
        if (const auto w = WordAt(model_, lines, *last - 1)) previous = uint8_t(*w);
    for (const WordSegment& s : segments) {
        const double x0 = xAt(s.fromNs), x1 = xAt(s.toNs);
        if (s.busy || !s.value) { // many changes, or levels not known: hatched
            p.fillRect(QRectF(x0, top, x1 - x0, bottom - top + 1),
                       QBrush(s.busy ? colours::Trace.darker(170) : colours::Unknown, Qt::BDiagPattern));
            // The next step starts from whatever the busy stretch ended on.
            const std::optional<LineMask> end = s.busy ? WordAt(model_, lines, s.toNs - 1) : std::nullopt;
            previous = end ? std::optional<uint8_t>(uint8_t(*end)) : std::nullopt;
            continue;
        }
        // A bus value is a hexagon: crossings at its changes, flat between.
        const double slope = std::min(3.0, (x1 - x0) / 2);
        QPainterPath shape;
        shape.moveTo(x0, mid);
        shape.lineTo(x0 + slope, top);
        shape.lineTo(x1 - slope, top);
        shape.lineTo(x1, mid);
        shape.lineTo(x1 - slope, bottom);
        shape.lineTo(x0 + slope, bottom);
        shape.closeSubpath();
        QString text, shortText; // the short one when the full one does not fit
        QColor colour = colours::Trace;
        if (row == Bus) {
            text = hex(*s.value, 2);
        } else {
            // `previous` is empty after a stretch of unknown levels, so no step is judged across a
            // gap.
            const Step step = ClassifyStep(previous, uint8_t(*s.value));
            text = stepText(step);
            shortText = stepArrow(step);
            if (step.phase == StepPhase::Invalid) colour = colours::Trigger;
            else if (step.phase == StepPhase::Off) colour = colours::Dim;
        }
        p.setPen(QPen(colour, 1));
        p.setBrush(colour.darker(400));
        p.drawPath(shape);
        // The text gets the flat part less a pixel at each side: 30 px with slopes of 3 leave 22.
        const QRectF box(x0 + slope + 1, top, x1 - x0 - 2 * slope - 2, bottom - top + 1);
        // On the bus row the short text is empty, so a value that does not fit is left out rather
        // than cut off.
        if (box.width() >= MinTextPx && texts_.Width(p, text) > box.width()) text = shortText;
        if (box.width() >= MinTextPx && !text.isEmpty() && texts_.Width(p, text) <= box.width()) {
            p.setPen(colours::Text);
            texts_.Draw(p, box, Qt::AlignCenter, text);
        }
        previous = uint8_t(*s.value);
    }
    p.restore();
}

QString DecodedLanes::Describe(Row row, uint64_t t) const
{
    if (row == Bus) {
        const std::optional<LineMask> v = WordAt(model_, DataBusLines, t);
        if (!v) return tr("bus D7–D0: not known here (entries lost)");
        // For example 0xA5 = 165 = 10100101.
        return tr("bus D7–D0: 0x%1 = %2 = %3").arg(hex(*v, 2)).arg(*v).arg(binary(*v, 8));
    }
    const StepperReading r = StepperAt(model_, t);
    if (!r.coils) return tr("stepper D3–D0: not known here (entries lost)");
    QString text = tr("stepper D3–D0: coils %1").arg(binary(*r.coils, 4));
    if (r.step.direction != StepDirection::None) text += QStringLiteral(", ") + QString::fromLatin1(DirectionName(r.step.direction));
    text += QStringLiteral(", ") + QString::fromLatin1(PhaseName(r.step.phase));
    // A rate of zero adds nothing, which also keeps it out of the division below. At 50 steps a
    // second the text has 50.00 and the time of 20,000,000 ns.
    if (r.stepsPerSecond > 0) {
        const QString unit = r.step.phase == StepPhase::HalfStep ? tr("half steps/s") : tr("steps/s");
        text += tr(", %1 %2 (%3 a step)")
                    .arg(r.stepsPerSecond, 0, 'f', r.stepsPerSecond < 100 ? 2 : 1)
                    .arg(unit, QString::fromStdString(FormatTime(1e9 / r.stepsPerSecond)));
    }
    return text;
}

} // namespace lab
