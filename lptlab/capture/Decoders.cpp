#include "Decoders.h"

#include "Text.h"

#include <algorithm>

namespace lab {

namespace {
bool anyKeptEdgeIn(const LaneModel& model, LineMask lines, uint64_t fromNs, uint64_t toNs)
{
    for (int k = 0; k < lpt::LineCount; ++k)
        if ((lines & (1u << k)) && model.LaneOf(lpt::LineAt(k)).KeptEdgeIn(fromNs, toNs)) return true;
    return false;
}
} // namespace

std::vector<WordSegment> WordSegments(const LaneModel& model, LineMask lines, uint64_t fromNs, uint64_t toNs,
                                      uint64_t minNs)
{
    std::vector<WordSegment> out;
    uint64_t t = fromNs;
    while (t < toNs) {
        const std::optional<uint64_t> next = NextChange(model, lines, t);
        const uint64_t end = next ? std::min(*next, toNs) : toNs;
        if (end - t >= minNs || end == toNs) {
            out.push_back({t, end, WordAt(model, lines, t), false});
            t = end;
            continue;
        }
        // Too short to read: on, a screen column's worth at a time, to where the
        // word is quiet for `minNs`, and back to its last change there.
        uint64_t busyEnd = t;
        for (;;) {
            busyEnd = std::min(busyEnd + minNs, toNs);
            if (busyEnd == toNs) break;
            // A change soon after keeps it busy: seen first, where the lanes
            // are dense, in their kept edges without a search of their edges.
            if (anyKeptEdgeIn(model, lines, busyEnd + 1, busyEnd + minNs)) continue;
            const std::optional<uint64_t> after = NextChange(model, lines, busyEnd);
            if (!after || *after - busyEnd >= minNs) {
                busyEnd = LastChange(model, lines, busyEnd).value_or(busyEnd);
                break;
            }
        }
        if (!out.empty() && out.back().busy) out.back().toNs = busyEnd;
        else out.push_back({t, busyEnd, std::nullopt, true});
        t = busyEnd;
    }
    return out;
}

std::optional<uint64_t> LastRise(const Lane& lane, uint64_t t)
{
    const auto& edges = lane.Edges();
    for (size_t k = lane.FirstEdgeAfter(t); k > 0;) {
        --k;
        if (lane.LevelAfter((long long)k) && !lane.UnknownAt(edges[k])) return edges[k];
    }
    return std::nullopt;
}

std::optional<uint64_t> NextRise(const Lane& lane, uint64_t t)
{
    const auto& edges = lane.Edges();
    for (size_t k = lane.FirstEdgeAfter(t); k < edges.size(); ++k)
        if (lane.LevelAfter((long long)k) && !lane.UnknownAt(edges[k])) return edges[k];
    return std::nullopt;
}

namespace {
bool unknownIn(const Lane& lane, uint64_t fromNs, uint64_t toNs)
{
    for (const Interval& u : lane.UnknownStretches())
        if (u.from < toNs && u.to > fromNs) return true;
    return false;
}
} // namespace

std::vector<WordSegment> PeriodSegments(const Lane& lane, uint64_t fromNs, uint64_t toNs, uint64_t minNs)
{
    std::vector<WordSegment> out;
    uint64_t t = fromNs;
    while (t < toNs) {
        const std::optional<uint64_t> next = NextRise(lane, t);
        const uint64_t end = next ? std::min(*next, toNs) : toNs;
        if (end - t >= minNs || end == toNs) {
            std::optional<LineMask> value;
            // A whole period: a rise at or before its start and one at its end.
            if (!unknownIn(lane, t, end)) value = LastRise(lane, t) && next && *next <= toNs ? 1 : 0;
            out.push_back({t, end, value, false});
            t = end;
            continue;
        }
        uint64_t busyEnd = t;
        for (;;) {
            busyEnd = std::min(busyEnd + minNs, toNs);
            if (busyEnd == toNs) break;
            const std::optional<uint64_t> after = NextRise(lane, busyEnd);
            if (!after || *after - busyEnd >= minNs) {
                busyEnd = std::max(LastRise(lane, busyEnd).value_or(busyEnd), t + 1);
                break;
            }
        }
        if (!out.empty() && out.back().busy) out.back().toNs = busyEnd;
        else out.push_back({t, busyEnd, std::nullopt, true});
        t = busyEnd;
    }
    return out;
}

int HalfStepPosition(uint8_t coils)
{
    // Indexed by the pattern; -1: no coil, opposing coils (5, 10), three or four coils.
    static constexpr int Position[16] = {-1, 0, 2, 1, 4, -1, 3, -1, 6, 7, -1, -1, 5, -1, -1, -1};
    return Position[coils & 0x0F];
}

uint8_t HalfStepPattern(int position)
{
    static constexpr uint8_t Pattern[8] = {1, 3, 2, 6, 4, 12, 8, 9};
    return Pattern[position & 7];
}

Step ClassifyStep(std::optional<uint8_t> previous, uint8_t coils)
{
    constexpr int Turn = 8;
    coils &= 0x0F;
    const int pos = HalfStepPosition(coils);
    if (coils == 0) return {StepPhase::Off, StepDirection::None};
    if (pos < 0) return {StepPhase::Invalid, StepDirection::None};
    const StepPhase held = (pos & 1) ? StepPhase::TwoCoils : StepPhase::OneCoil;
    const int from = previous ? HalfStepPosition(*previous) : -1;
    if (from < 0) return {held, StepDirection::None};
    int delta = (pos - from + Turn) % Turn;
    if (delta > Turn / 2) delta -= Turn;
    const StepDirection direction = delta > 0 ? StepDirection::Forward : StepDirection::Back;
    switch (delta < 0 ? -delta : delta) {
    case 1: return {StepPhase::HalfStep, direction};
    case 2: return {held, direction};
    default: return {StepPhase::Invalid, StepDirection::None}; // skipped past a phase: no way to tell which way
    }
}

StepperReading StepperAt(const LaneModel& model, uint64_t t)
{
    StepperReading r;
    const std::optional<LineMask> now = WordAt(model, CoilLines, t);
    if (!now) return r;
    r.coils = uint8_t(*now);
    const std::optional<uint64_t> last = LastChange(model, CoilLines, t);
    std::optional<uint8_t> before;
    if (last && *last > 0)
        if (const std::optional<LineMask> w = WordAt(model, CoilLines, *last - 1)) before = uint8_t(*w);
    if (last) r.before = before;
    r.step = ClassifyStep(r.before, *r.coils);
    const std::optional<uint64_t> next = NextChange(model, CoilLines, t);
    if (last && next && *next > *last) r.stepsPerSecond = 1e9 / double(*next - *last);
    return r;
}

std::optional<InvalidChange> InvalidIn(const StepperReading& r)
{
    if (r.step.phase != StepPhase::Invalid || !r.coils) return std::nullopt;
    return InvalidChange{uint8_t(r.before.value_or(0) & 0x0F), *r.coils};
}

const char* PhaseName(StepPhase phase)
{
    switch (phase) {
    case StepPhase::Off: return QT_TRANSLATE_NOOP("lab::Decoders", "no coil");
    case StepPhase::OneCoil: return QT_TRANSLATE_NOOP("lab::Decoders", "one coil");
    case StepPhase::TwoCoils: return QT_TRANSLATE_NOOP("lab::Decoders", "two coils");
    case StepPhase::HalfStep: return QT_TRANSLATE_NOOP("lab::Decoders", "half step");
    case StepPhase::Invalid: return QT_TRANSLATE_NOOP("lab::Decoders", "invalid");
    }
    return "";
}

const char* DirectionName(StepDirection direction)
{
    switch (direction) {
    case StepDirection::None: return "";
    case StepDirection::Forward: return QT_TRANSLATE_NOOP("lab::Decoders", "forward");
    case StepDirection::Back: return QT_TRANSLATE_NOOP("lab::Decoders", "back");
    }
    return "";
}

namespace {
const Lane& strobeLane(const LaneModel& model) { return model.LaneOf(lpt::Line::nStrobe); }

// The first falling edge from index `k` on that was measured, not put at the
// start of an unknown stretch; the edges' count when there is none.
size_t fallFrom(const Lane& lane, size_t k)
{
    const auto& edges = lane.Edges();
    for (; k < edges.size(); ++k)
        if (!lane.LevelAfter((long long)k) && !lane.UnknownAt(edges[k])) return k;
    return edges.size();
}

// The first measured falling edge of `lane` after `t`, before `before`.
std::optional<uint64_t> fallAfter(const Lane& lane, uint64_t t, uint64_t before)
{
    const size_t k = fallFrom(lane, lane.FirstEdgeAfter(t));
    if (k < lane.Edges().size() && lane.Edges()[k] < before) return lane.Edges()[k];
    return std::nullopt;
}
} // namespace

std::optional<uint64_t> NextStrobe(const LaneModel& model, uint64_t t)
{
    const Lane& lane = strobeLane(model);
    const size_t k = fallFrom(lane, lane.FirstEdgeFrom(t));
    return k < lane.Edges().size() ? std::optional<uint64_t>(lane.Edges()[k]) : std::nullopt;
}

std::optional<uint64_t> LastStrobe(const LaneModel& model, uint64_t t)
{
    const Lane& lane = strobeLane(model);
    const auto& edges = lane.Edges();
    for (size_t k = lane.FirstEdgeAfter(t); k > 0;) {
        --k;
        if (!lane.LevelAfter((long long)k) && !lane.UnknownAt(edges[k])) return edges[k];
    }
    return std::nullopt;
}

PrinterByte PrinterByteAt(const LaneModel& model, uint64_t strobeNs, uint64_t knownTo)
{
    PrinterByte b;
    b.strobeNs = strobeNs;
    const Lane& strobe = strobeLane(model);
    // The rise after the edge, unless the lane's level was lost on the way to it.
    if (const size_t k = strobe.FirstEdgeAfter(strobeNs); k < strobe.Edges().size()) {
        const uint64_t rise = strobe.Edges()[k];
        if (rise <= knownTo && !unknownIn(strobe, strobeNs, rise)) b.strobeEndNs = rise;
    }
    if (const auto data = WordAt(model, DataBusLines, strobeNs)) {
        b.value = uint8_t(*data);
        if (const auto changed = LastChange(model, DataBusLines, strobeNs)) b.setUpNs = strobeNs - *changed;
    }
    // Just before the edge: a printer that raises Busy at the strobe's edge has taken the byte.
    const Lane& busy = model.LaneOf(lpt::Line::Busy);
    const uint64_t before = strobeNs > 0 ? strobeNs - 1 : 0;
    if (!busy.UnknownAt(before)) b.busy = busy.LevelAt(before);
    const uint64_t next = std::min(NextStrobe(model, strobeNs + 1).value_or(UINT64_MAX), knownTo + 1);
    b.ackNs = fallAfter(model.LaneOf(lpt::Line::nAck), strobeNs, next);
    if (b.setUpNs && *b.setUpNs < PrinterSetUpNs) b.faults |= ShortSetUp;
    if (b.strobeEndNs && *b.strobeEndNs - strobeNs < PrinterStrobeNs) b.faults |= ShortStrobe;
    if (b.busy == true) b.faults |= WhileBusy;
    return b;
}

size_t StrobesIn(const LaneModel& model, uint64_t fromNs, uint64_t toNs)
{
    const Lane& lane = strobeLane(model);
    if (toNs <= fromNs) return 0;
    const size_t from = lane.FirstEdgeFrom(fromNs), to = lane.FirstEdgeFrom(toNs);
    if (to <= from) return 0;
    // Edges alternate: every other one falls, starting with the first if it does.
    size_t falls = (to - from + (lane.LevelAfter((long long)from) ? 0 : 1)) / 2;
    // Less those put at the start of a stretch of unknown level, not measured.
    for (const Interval& u : lane.UnknownStretches()) {
        if (u.from < fromNs || u.from >= toNs) continue;
        const size_t k = lane.FirstEdgeFrom(u.from);
        if (k < lane.Edges().size() && lane.Edges()[k] == u.from && !lane.LevelAfter((long long)k)) --falls;
    }
    return falls;
}

std::vector<PrinterByte> PrinterBytes(const LaneModel& model, uint64_t fromNs, uint64_t toNs, size_t most)
{
    std::vector<PrinterByte> out;
    const Lane& lane = strobeLane(model);
    const auto& edges = lane.Edges();
    for (size_t k = fallFrom(lane, lane.FirstEdgeFrom(fromNs)); k < edges.size() && edges[k] < toNs && out.size() < most;
         k = fallFrom(lane, k + 1))
        out.push_back(PrinterByteAt(model, edges[k], toNs));
    return out;
}

std::vector<WordSegment> PrinterSegments(const LaneModel& model, uint64_t fromNs, uint64_t toNs, uint64_t minNs)
{
    std::vector<WordSegment> out;
    const Lane& lane = strobeLane(model);
    const auto& edges = lane.Edges();
    // Walked edge by edge, not searched strobe by strobe: a dense run costs a
    // look at each of its edges, and a binary search only at its start.
    const auto within = [&](size_t k, uint64_t after) { return k < edges.size() && edges[k] < toNs && edges[k] - after < minNs; };
    size_t k = fallFrom(lane, lane.FirstEdgeFrom(fromNs));
    while (k < edges.size() && edges[k] < toNs) {
        const uint64_t at = edges[k];
        const size_t next = fallFrom(lane, k + 1);
        if (within(next, at)) {
            // Strobes closer than minNs: busy from the first to the last, from
            // where the last one's byte shows on its own.
            size_t last = next;
            for (size_t after = fallFrom(lane, last + 1); within(after, edges[last]); after = fallFrom(lane, after + 1))
                last = after;
            out.push_back({at, edges[last], std::nullopt, true});
            k = last;
            continue;
        }
        const PrinterByte b = PrinterByteAt(model, at, toNs);
        uint64_t end = toNs;
        if (next < edges.size()) end = std::min(end, edges[next]);
        if (b.strobeEndNs)
            if (const auto changed = NextChange(model, DataBusLines, *b.strobeEndNs - 1)) end = std::min(end, *changed);
        WordSegment s{at, end, std::nullopt, false, b.faults};
        if (b.value) s.value = *b.value;
        out.push_back(s);
        k = next;
    }
    return out;
}

} // namespace lab
