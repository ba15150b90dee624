#include "DecodedLanes.h"

#include "Colours.h"
#include "capture/Decoders.h"
#include "capture/TraceColumns.h"
#include "DrawnTexts.h"
#include "Reading.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace lab {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr int MinSegmentPx = 3; // narrower values are drawn as a busy stretch
constexpr int MinTextPx = 5;    // no text fits a narrower box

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

QString phaseName(StepPhase phase) { return QCoreApplication::translate("lab::Decoders", PhaseName(phase)); }

QString directionName(StepDirection direction)
{
    return QCoreApplication::translate("lab::Decoders", DirectionName(direction));
}

QString stepText(const Step& s)
{
    const QString phase = phaseName(s.phase);
    // The arrow is a sign, not a word: it goes before the phase in every language.
    return s.direction == StepDirection::None ? phase : QStringLiteral("%1 %2").arg(stepArrow(s), phase);
}

// The bus's bits packed low: D3 and D5 chosen read as a 2-bit value, D5 its high bit.
LineMask packed(LineMask word, LineMask lines)
{
    LineMask out = 0;
    int at = 0;
    for (int b = 0; b < 8; ++b)
        if (lines >> b & 1) out |= ((word >> b) & 1u) << at++;
    return out;
}

int hexDigits(LineMask lines) { return std::max(1, (std::popcount(lines) + 3) / 4); }
} // namespace

const Lane& DecodedLanes::periodLane() const { return model_.LaneOf(drawn_.axis.periodLine); }

QString DecodedLanes::periodName() const
{
    // A renamed lane's periods go by its new name, in the row's label and its readout.
    return drawn_.axis.periodName.isEmpty() ? QString::fromLatin1(lpt::Info(drawn_.axis.periodLine).name)
                                            : drawn_.axis.periodName;
}

std::vector<WordSegment> DecodedLanes::segmentsOf(Row row, uint64_t fromNs, uint64_t toNs) const
{
    if (row == Period) return PeriodSegments(periodLane(), fromNs, toNs, minNs());
    if (row == Bus && drawn_.axis.printer) return PrinterSegments(model_, fromNs, toNs, minNs());
    if (row == Stepper && !drawn_.axis.stepper) return {};
    return WordSegments(model_, linesOf(row), fromNs, toNs, minNs());
}

std::optional<uint64_t> DecodedLanes::lastChange(Row row, uint64_t t) const
{
    if (row == Period) return LastRise(periodLane(), t);
    if (row == Bus && drawn_.axis.printer) return LastStrobe(model_, t);
    if (row == Stepper && !drawn_.axis.stepper) return std::nullopt;
    return LastChange(model_, linesOf(row), t);
}

LineMask DecodedLanes::linesOf(Row row) const
{
    return row == Bus ? drawn_.axis.busLines : CoilLines;
}

QString DecodedLanes::periodText(uint64_t lengthNs, bool frequency, Units units)
{
    return frequency ? FrequencyText(1e9 / double(lengthNs), units) : TimeText(double(lengthNs), units);
}

QString DecodedLanes::busName(LineMask lines)
{
    int high = 7, low = 0;
    while (high > 0 && !(lines >> high & 1)) --high;
    while (low < 7 && !(lines >> low & 1)) ++low;
    if (lines == ((2u << high) - (1u << low))) return tr("bus D%1–D%2").arg(high).arg(low);
    QStringList bits;
    for (int b = high; b >= low; --b)
        if (lines >> b & 1) bits << QString::number(b);
    return tr("bus %1").arg(bits.join(QLatin1Char(' ')));
}

DecodedLanes::Layout DecodedLanes::layout(const Axis& axis) const
{
    Layout l;
    l.axis = axis;
    l.nsPerColumn = axis.nsPerPixel / axis.pixelRatio;
    // Rounded up as the lanes' columns are, so the rows' values line up with them.
    l.first = int64_t(std::ceil(double(axis.leftNs) / l.nsPerColumn));
    l.label = int(std::lround(axis.labelWidth * axis.pixelRatio));
    l.columns = std::max(int(std::lround(axis.width * axis.pixelRatio)) - l.label, 0);
    const double origin = double(l.first) * l.nsPerColumn;
    l.leftNs = uint64_t(std::ceil(origin));
    l.fromNs = std::max(uint64_t(std::ceil(origin)), axis.knownFrom);
    l.toNs = std::min(uint64_t(origin + l.nsPerColumn * l.columns), axis.knownTo);
    return l;
}

double DecodedLanes::xAt(uint64_t t) const
{
    // The column counted from time 0 less the first's number: a time's place moves
    // by exactly the shift between two frames, so what is shifted and what is
    // drawn anew meet without a seam.
    const double column = t == drawn_.leftNs ? 0 : double(t) / drawn_.nsPerColumn - double(drawn_.first);
    return (drawn_.label + column) / drawn_.axis.pixelRatio;
}

int DecodedLanes::columnAt(uint64_t t) const { return int(std::floor(xAt(t) * drawn_.axis.pixelRatio)); }

uint64_t DecodedLanes::minNs() const { return uint64_t(drawn_.axis.nsPerPixel * MinSegmentPx) + 1; }

bool DecodedLanes::reusable(const Layout& next) const
{
    const Axis &a = next.axis, &b = drawn_.axis;
    // Whole device pixels only: a shift by a fraction of one would blur.
    const bool wholeRatio = a.pixelRatio == std::round(a.pixelRatio);
    // Entries forgotten before the window (a live view trims its oldest second
    // now and then) change nothing in it.
    const bool sameStart = StartSparesFrom(next.leftNs, b.knownFrom, a.knownFrom, firstNs_, model_.FirstNs());
    return valid_ && wholeRatio && a.pixelRatio == b.pixelRatio && a.labelWidth == b.labelWidth &&
           a.width == b.width && next.nsPerColumn == drawn_.nsPerColumn && sameStart &&
           a.periodLine == b.periodLine && a.periodName == b.periodName && a.periodFrequency == b.periodFrequency &&
           a.busLines == b.busLines && a.printer == b.printer && a.stepper == b.stepper && a.busName == b.busName &&
           model_.Entries() >= entries_ && model_.LostTotal() == lost_ &&
           next.first >= drawn_.first && next.first - drawn_.first < next.columns && next.toNs >= drawn_.toNs &&
           next.fromNs < next.toNs;
}

void DecodedLanes::Update(const Axis& axis)
{
    const Layout next = layout(axis);
    const bool sameData = model_.Entries() == entries_ && model_.LostTotal() == lost_ && model_.FirstNs() == firstNs_;
    if (valid_ && next == drawn_ && sameData) return;
    const bool reuse = reusable(next);
    const int64_t delta = next.first - drawn_.first;
    const uint64_t oldToNs = drawn_.toNs; // the last frame cut its values here
    const uint64_t dirtyNs = std::min(settledNs_, oldToNs);
    drawn_ = next;
    entries_ = model_.Entries();
    lost_ = model_.LostTotal();
    firstNs_ = model_.FirstNs();
    settledNs_ = model_.LastNs();
    valid_ = true;
    if (!reuse) {
        drawAll();
        return;
    }

    shift(int(delta));
    QPainter p(&image_);
    const int label = next.label, right = label + next.columns;
    for (int r = 0; r < Rows; ++r) {
        const Row row = Row(r);
        std::vector<WordSegment>& segs = segments_[row];
        segs.erase(segs.begin(), std::find_if(segs.begin(), segs.end(), [&](const WordSegment& s) { return s.toNs > next.fromNs; }));
        if (segs.empty()) { // nothing left of the last frame's values
            findAll(row);
            drawSegments(p, row, label, right);
            continue;
        }
        // The values new entries can reach, and those the last frame cut at its
        // right edge, are found again from the first of them. A value's end is
        // final once a change ends it; a busy stretch goes on while changes come
        // within minNs of its end.
        const auto dirty = std::find_if(segs.begin(), segs.end(), [&](const WordSegment& s) {
            return s.toNs > dirtyNs || s.toNs >= oldToNs || (s.busy && s.toNs + minNs() > dirtyNs);
        });
        size_t k = size_t(dirty - segs.begin());
        // The stretch after a lane's last rise has no whole period and shows
        // nothing: while it only grows, only its new columns need drawing.
        const bool openPeriod = row == Period && dirty != segs.end() && dirty + 1 == segs.end() && !dirty->busy &&
                                dirty->value == 0u && dirty->toNs == oldToNs;
        uint64_t redoFrom = dirty != segs.end() ? dirty->fromNs : segs.back().toNs;
        // A busy stretch stays busy up to its last change before the new entries:
        // kept, so a port busy all the time costs only its new columns.
        if (dirty != segs.end() && dirty->busy)
            if (const auto last = lastChange(row, dirtyNs); last && *last > dirty->fromNs) {
                dirty->toNs = redoFrom = *last;
                ++k;
            }
        segs.erase(segs.begin() + std::ptrdiff_t(k), segs.end());
        std::vector<WordSegment> tail = segmentsOf(row, redoFrom, next.toNs);
        if (k > 0 && segs.back().busy && !tail.empty() && tail.front().busy) { // one stretch still
            segs.back().toNs = tail.front().toNs;
            tail.erase(tail.begin());
        }
        segs.insert(segs.end(), tail.begin(), tail.end());
        segs.front().fromNs = std::max(segs.front().fromNs, next.fromNs);
        // From a column before the first value found again: its crossing with the
        // one before is drawn anew too.
        int redrawFrom = k == 0 ? label : std::max(label, columnAt(redoFrom) - 1);
        if (openPeriod && k < segs.size() && !segs[k].busy && segs[k].value == 0u && segs[k].toNs >= oldToNs)
            redrawFrom = std::max(label, columnAt(oldToNs) - 1);
        // Where the left edge moved, the value it cuts is centred on what shows
        // of it: drawn again, with its crossing into the next value. Hatching
        // shifts as it is, but the outline of a value gone off the left may
        // have reached its first columns.
        const bool value = !segs.front().busy && segs.front().value;
        const int leftTo = !value ? label + 2 * int(std::ceil(axis.pixelRatio))
                           : segs.size() > 1 ? columnAt(segs[1].fromNs) + 2 : right;
        if (delta == 0) drawSegments(p, row, redrawFrom, right);
        else if (leftTo >= redrawFrom) drawSegments(p, row, label, right);
        else {
            drawSegments(p, row, label, leftTo);
            drawSegments(p, row, redrawFrom, right);
        }
    }
}

void DecodedLanes::shift(int columns)
{
    if (columns <= 0) return;
    const int label = drawn_.label;
    const int kept = image_.width() - label - columns;
    uchar* bits = image_.bits();
    for (int y = 0; y < image_.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bits + y * image_.bytesPerLine());
        if (kept > 0) std::memmove(line + label, line + label + columns, size_t(kept) * sizeof(QRgb));
    }
}

void DecodedLanes::drawAll()
{
    const QSize size(int(std::lround(drawn_.axis.width * drawn_.axis.pixelRatio)),
                     int(std::lround(Height * drawn_.axis.pixelRatio)));
    if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
    image_.setDevicePixelRatio(drawn_.axis.pixelRatio);
    image_.fill(colours::Background);
    QPainter p(&image_);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    const int label = drawn_.label;
    for (int r = 0; r < Rows; ++r) {
        const Row row = Row(r);
        const int top = r * RowHeight;
        p.fillRect(0, top, drawn_.axis.labelWidth, RowHeight - 1, colours::Panel.darker(130));
        p.setPen(row == Stepper && !drawn_.axis.stepper ? colours::Dim : colours::Text);
        const QString bus = drawn_.axis.printer           ? tr("printer")
                            : drawn_.axis.busName.isEmpty() ? busName(drawn_.axis.busLines)
                                                            : drawn_.axis.busName;
        const QString period = (drawn_.axis.periodFrequency ? tr("freq %1") : tr("period %1"))
                                   .arg(periodName());
        // A file's long signal names end in "…" rather than being cut mid-letter.
        const QString name = QFontMetrics(p.font()).elidedText(row == Bus ? bus : row == Stepper ? tr("step D3–D0") : period,
                                                               Qt::ElideRight, drawn_.axis.labelWidth - 10);
        texts_.Draw(p, QRect(6, top, drawn_.axis.labelWidth - 10, RowHeight), Qt::AlignVCenter, name);
        findAll(row);
        drawSegments(p, row, label, label + drawn_.columns);
    }
}

void DecodedLanes::findAll(Row row)
{
    // From the change that began the value at the left edge, as a moving window
    // finds its values: a window drawn at once looks as the shifted frames did.
    std::vector<WordSegment>& segs = segments_[row];
    segs.clear();
    if (drawn_.fromNs >= drawn_.toNs) return;
    // No change before: the value has held since the data begins.
    const uint64_t anchor =
        std::max(lastChange(row, drawn_.fromNs).value_or(drawn_.axis.knownFrom), drawn_.axis.knownFrom);
    segs = segmentsOf(row, anchor, drawn_.toNs);
    segs.erase(segs.begin(), std::find_if(segs.begin(), segs.end(), [&](const WordSegment& s) { return s.toNs > drawn_.fromNs; }));
    if (!segs.empty()) segs.front().fromNs = std::max(segs.front().fromNs, drawn_.fromNs);
}

void DecodedLanes::drawSegments(QPainter& p, Row row, int fromColumn, int toColumn)
{
    if (toColumn <= fromColumn) return;
    const double ratio = drawn_.axis.pixelRatio;
    const QRectF area(fromColumn / ratio, row * RowHeight, (toColumn - fromColumn) / ratio, RowHeight - 1);
    p.save();
    p.setClipRect(area);
    p.fillRect(area, colours::Panel.darker(130));
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    p.setRenderHint(QPainter::Antialiasing);
    // Hatching counted from time 0, so it moves with the values it marks.
    p.setBrushOrigin(QPointF((drawn_.label - drawn_.first % 8) / ratio, 0));
    // Every value whose shape, with its half-pixel outline, reaches a column of the area.
    const std::vector<WordSegment>& segs = segments_[row];
    const auto first = std::find_if(segs.begin(), segs.end(), [&](const WordSegment& s) { return columnAt(s.toNs) + 1 >= fromColumn; });
    for (size_t i = size_t(first - segs.begin()); i < segs.size() && columnAt(segs[i].fromNs) <= toColumn + 1; ++i)
        drawSegment(p, row, segs[i], row == Stepper ? coilsBefore(i) : std::nullopt);
    p.restore();
    drawnColumns_ += uint64_t(toColumn - fromColumn);
}

std::optional<uint8_t> DecodedLanes::coilsBefore(size_t index) const
{
    const std::vector<WordSegment>& segs = segments_[Stepper];
    if (index == 0) {
        const auto last = LastChange(model_, CoilLines, segs[0].fromNs);
        if (!last || *last == 0) return std::nullopt;
        const auto w = WordAt(model_, CoilLines, *last - 1);
        return w ? std::optional<uint8_t>(uint8_t(*w)) : std::nullopt;
    }
    const WordSegment& before = segs[index - 1];
    // A step after a busy stretch starts from whatever the stretch ended on.
    const std::optional<LineMask> end = before.busy ? WordAt(model_, CoilLines, before.toNs - 1) : before.value;
    return end ? std::optional<uint8_t>(uint8_t(*end)) : std::nullopt;
}

void DecodedLanes::drawSegment(QPainter& p, Row row, const WordSegment& s, std::optional<uint8_t> previous)
{
    const int top = row * RowHeight + 4, bottom = (row + 1) * RowHeight - 5;
    const int mid = (top + bottom) / 2;
    // A value running on past the window's left edge starts exactly at it.
    const double x0 = s.fromNs <= drawn_.leftNs ? xAt(drawn_.leftNs) : xAt(s.fromNs), x1 = xAt(s.toNs);
    if (row == Period && s.value == 0u) return; // no whole period here: nothing to say
    if (s.busy || !s.value) { // many changes, or levels not known: hatched
        p.fillRect(QRectF(x0, top, x1 - x0, bottom - top + 1),
                   QBrush(s.busy ? colours::Trace.darker(170) : colours::Unknown, Qt::BDiagPattern));
        return;
    }
    // A bus value is a hexagon: crossings at its changes, flat between.
    constexpr double Slope = 3;
    const double slope = std::min(Slope, (x1 - x0) / 2);
    const QPointF shape[] = {{x0, double(mid)}, {x0 + slope, double(top)},    {x1 - slope, double(top)},
                             {x1, double(mid)}, {x1 - slope, double(bottom)}, {x0 + slope, double(bottom)}};
    QString text, shortText; // the short one when the full one does not fit
    QColor colour = colours::Trace;
    if (row == Period) {
        // The period began at the rise before a start the window's left edge cut.
        const uint64_t rise = LastRise(periodLane(), s.fromNs).value_or(s.fromNs);
        text = periodText(s.toNs - rise, drawn_.axis.periodFrequency, Units::Reader);
        // The same quantity in two figures ("1 ms"), where the full one does not fit.
        const double length = double(s.toNs - rise);
        const UnitNames names = NamesFor(Units::Reader);
        shortText = q(drawn_.axis.periodFrequency ? FormatFrequencyShort(1e9 / length, names) : FormatTimeShort(length, names));
    } else if (row == Bus && drawn_.axis.printer) {
        // A byte with a fault says so in its colour and a word, as an invalid step does.
        shortText = hex(*s.value, 2);
        text = byteText(uint8_t(*s.value));
        if (s.faults) {
            colour = colours::Trigger;
            text = QStringLiteral("%1 %2").arg(text, faultWord(s.faults));
            shortText = QStringLiteral("%1!").arg(shortText);
        }
    } else if (row == Bus) {
        const LineMask value = packed(*s.value, drawn_.axis.busLines);
        text = hex(value, hexDigits(drawn_.axis.busLines));
        if (value < 16 && text.size() > 1) shortText = hex(value, 1); // "2" for 02: the digit that says it
    } else {
        const Step step = ClassifyStep(previous, uint8_t(*s.value));
        text = stepText(step);
        shortText = stepArrow(step);
        if (step.phase == StepPhase::Invalid) colour = colours::Trigger;
        else if (step.phase == StepPhase::Off) colour = colours::Dim;
    }
    p.setPen(QPen(colour, 1));
    // A diamond's inside is all edge: its outline alone draws it, at half the cost,
    // which counts where a fast motor lays thousands of them a second.
    p.setBrush(slope < Slope ? QBrush(Qt::NoBrush) : QBrush(colour.darker(400)));
    p.drawPolygon(shape, 6);
    // The text between the crossings; one a pixel or a few wider still reads
    // over the crossings' middles, where the cell is widest, and one wider than
    // that gives way to its short form.
    const QRectF flat(x0 + slope + 1, top, x1 - x0 - 2 * slope - 2, bottom - top + 1);
    const QRectF widest(x0 + slope / 2 + 1, top, x1 - x0 - slope - 2, bottom - top + 1);
    if (texts_.Width(p, text) > widest.width()) text = shortText;
    if (widest.width() >= MinTextPx && !text.isEmpty() && texts_.Width(p, text) <= widest.width()) {
        p.setPen(colours::Text);
        texts_.Draw(p, texts_.Width(p, text) <= flat.width() ? flat : widest, Qt::AlignCenter, text);
    }
}

QString DecodedLanes::InvalidText(const InvalidChange& change)
{
    const auto names = [](uint8_t coils) {
        QStringList on;
        for (int k = 0; k < 4; ++k)
            if (coils >> k & 1) on << QStringLiteral("D%1").arg(k);
        return on;
    };
    if (change.Jump())
        return tr("%1 → %2, past a phase")
            .arg(names(change.from).join(QLatin1Char('+')), names(change.coils).join(QLatin1Char('+')));
    const QStringList on = names(change.coils);
    switch (on.size()) {
    case 2: return tr("%1 and %2 on at once").arg(on[0], on[1]);
    case 3: return tr("%1, %2 and %3 on at once").arg(on[0], on[1], on[2]);
    default: return tr("all four coils on at once");
    }
}

QString DecodedLanes::Describe(Row row, uint64_t t, Units units) const
{
    if (row == Period) {
        const Lane& lane = periodLane();
        const QString name = periodName();
        if (lane.UnknownAt(t)) return tr("period of %1: not known here (entries lost)").arg(name);
        const auto rise = LastRise(lane, t), next = NextRise(lane, t);
        if (!rise || !next || *next > drawn_.axis.knownTo) return tr("period of %1: no whole period here").arg(name);
        return tr("period of %1: %2 = %3, rising edge to rising edge")
            .arg(name, periodText(*next - *rise, false, units), periodText(*next - *rise, true, units));
    }
    if (row == Bus && drawn_.axis.printer) return describePrinter(t, units);
    if (row == Bus) {
        const LineMask lines = drawn_.axis.busLines;
        const std::optional<LineMask> v = WordAt(model_, lines, t);
        const QString name = drawn_.axis.busName.isEmpty() ? busName(lines) : drawn_.axis.busName;
        if (!v) return tr("%1: not known here (entries lost)").arg(name);
        const LineMask value = packed(*v, lines);
        return tr("%1: 0x%2 = %3 = %4")
            .arg(name, hex(value, hexDigits(lines)))
            .arg(value)
            .arg(binary(value, std::popcount(lines)));
    }
    if (!drawn_.axis.stepper) return tr("stepper D3–D0: the file has no D0–D3 of the port to decode");
    const StepperReading r = StepperAt(model_, t);
    if (!r.coils) return tr("stepper D3–D0: not known here (entries lost)");
    const QString coils = binary(*r.coils, 4);
    const std::optional<InvalidChange> invalid = InvalidIn(r);
    const QString phase = invalid ? tr("invalid: %1").arg(InvalidText(*invalid)) : phaseName(r.step.phase);
    // Which way, what the coils hold, how fast: the parts there are, in one sentence each way.
    QString speed;
    if (r.stepsPerSecond > 0) {
        const QString rate = q(Fixed(r.stepsPerSecond, r.stepsPerSecond < 100 ? 2 : 1));
        const QString each = TimeText(1e9 / r.stepsPerSecond, units);
        speed = r.step.phase == StepPhase::HalfStep ? tr("%1 half steps/s (%2 a step)").arg(rate, each)
                                                    : tr("%1 steps/s (%2 a step)").arg(rate, each);
    }
    if (r.step.direction == StepDirection::None)
        return speed.isEmpty() ? tr("stepper D3–D0: coils %1, %2").arg(coils, phase)
                               : tr("stepper D3–D0: coils %1, %2, %3", "coils, phase, speed").arg(coils, phase, speed);
    const QString way = directionName(r.step.direction);
    return speed.isEmpty() ? tr("stepper D3–D0: coils %1, %2, %3", "coils, direction, phase").arg(coils, way, phase)
                           : tr("stepper D3–D0: coils %1, %2, %3, %4").arg(coils, way, phase, speed);
}

} // namespace lab
