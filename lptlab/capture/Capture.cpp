/*
 * Keeps the analyser's window as a right edge and a span, and moves both by mode. Update runs once
 * a frame: it follows now, polls the search for a trigger, or holds the model's history for a
 * stopped capture. Stopping fixes the record's end at once, but its start only at the next Update,
 * where the model is at hand. Changes of scale go through setStep, which keeps the span at ten
 * divisions. In the trigger fields a time of 0 means none.
 */
#include "Capture.h"

#include <algorithm>
#include <cmath>

namespace lab {

// Subtracts the smaller time from the larger, so the unsigned difference never wraps, and puts the
// sign on afterwards: from 5 to 3 gives -2.
int64_t NsFrom(uint64_t from, uint64_t to)
{
    if (to >= from) return to - from > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(to - from);
    return from - to > uint64_t(INT64_MAX) ? INT64_MIN : -int64_t(from - to);
}

uint64_t MovedBy(uint64_t t, int64_t ns)
{
    if (ns >= 0) return uint64_t(ns) > UINT64_MAX - t ? UINT64_MAX : t + uint64_t(ns);
    const uint64_t back = uint64_t(-(ns + 1)) + 1; // |ns|, INT64_MIN included
    return back > t ? 0 : t - back;
}

uint64_t FindEdge(const Lane& lane, TriggerEdge edge, uint64_t afterNs)
{
    const auto& edges = lane.Edges();
    // Strictly after: an edge at afterNs itself is passed over, so searching again from a found
    // edge moves on to the next.
    auto it = std::upper_bound(edges.begin(), edges.end(), afterNs);
    for (; it != edges.end(); ++it) {
        const long long k = it - edges.begin();
        const bool rising = lane.LevelAfter(k);
        if (!lane.UnknownAt(*it) && (edge == TriggerEdge::Either || rising == (edge == TriggerEdge::Rising))) return *it;
    }
    return 0;
}

void Capture::Run()
{
    mode_ = CaptureMode::Running;
    triggerNs_ = 0;
}

void Capture::Reset()
{
    // The time of the last frame stays: a Stop before the next one holds what is on screen.
    const uint64_t now = nowNs_;
    // Assigning a fresh Capture clears the search and the zooms too, so what must outlive it is
    // copied out first.
    const std::optional<FileAxis> axis = fileAxis_;
    *this = Capture{};
    nowNs_ = now;
    fileAxis_ = axis;
    rightNs_ = std::max(now, spanNs_);
}

void Capture::Stop()
{
    if (mode_ != CaptureMode::Stopped) stopAt(nowNs_);
}

void Capture::stopAt(uint64_t toNs)
{
    mode_ = CaptureMode::Stopped;
    heldToNs_ = toNs;
    heldFromNs_ = UINT64_MAX; // the model's oldest time, taken at the next Update
}

// Between a stop and the next Update the record's start is still the marker, so the model's first
// time stands in for it.
TimeSpan Capture::Known(const LaneModel& model, uint64_t nowNs) const
{
    if (mode_ != CaptureMode::Stopped) return {model.FirstNs(), std::max(model.LastNs(), nowNs)};
    return {heldFromNs_ == UINT64_MAX ? model.FirstNs() : heldFromNs_, heldToNs_};
}

void Capture::keepRecordInView()
{
    if (mode_ != CaptureMode::Stopped) return;
    // With a span of 100 ms and a record from 0 to 30 ms the margin is 10 ms, so the right edge
    // may lie from 10 to 120 ms, and the last line raises the lower end to 100. The inner max
    // keeps clamp's bounds in order, which it requires.
    const uint64_t from = heldFromNs_ == UINT64_MAX ? 0 : heldFromNs_;
    const uint64_t margin = spanNs_ / 10;
    rightNs_ = std::clamp(rightNs_, from + margin, std::max(from + margin, heldToNs_ + spanNs_ - margin));
    rightNs_ = std::max(rightNs_, spanNs_);
}

void Capture::Single(lpt::Line line, TriggerEdge edge, uint64_t armedNs)
{
    Single(Trigger::OnEdge(line, edge), armedNs);
}

void Capture::Single(const Trigger& trigger, uint64_t armedNs)
{
    mode_ = CaptureMode::Armed;
    search_.Arm(trigger, armedNs);
    triggerNs_ = 0;
}

void Capture::Normal(const Trigger& trigger, uint64_t armedNs)
{
    mode_ = CaptureMode::Normal;
    search_.Arm(trigger, armedNs);
    triggerNs_ = pendingNs_ = captures_ = lastTriggerNs_ = 0;
    waitFromNs_ = armedNs;
}

uint64_t Capture::afterTriggerNs() const { return uint64_t(std::llround((1 - position_) * double(spanNs_))); }

// The hold-off never ends before the shown window does: a trigger at 200 ms with 50 ms after it
// and a hold-off of 80 ms gives 280 ms, with one of 20 ms 250 ms. 0 until a window has been taken.
uint64_t Capture::holdOffEndNs() const
{
    const uint64_t last = captures_ != 0 ? lastTriggerNs_ : 0;
    return last != 0 ? last + std::max(afterTriggerNs(), holdOffNs_) : 0;
}

void Capture::SetTrigger(const Trigger& trigger, uint64_t nowNs)
{
    if (mode_ == CaptureMode::Armed) {
        search_.Arm(trigger, nowNs);
        triggerNs_ = 0;
    } else if (mode_ == CaptureMode::Normal) {
        // triggerNs_ is left alone here, unlike for Single, so the last window stays on screen.
        search_.Arm(trigger, std::max(nowNs, holdOffEndNs()));
        pendingNs_ = 0;
    }
}

void Capture::SetHoldOff(uint64_t ns)
{
    holdOffNs_ = ns;
    if (mode_ != CaptureMode::Normal || captures_ == 0) return;
    // A trigger found within the new hold-off is dropped; a shorter one lets the search start sooner.
    if (pendingNs_ != 0 && pendingNs_ < holdOffEndNs()) pendingNs_ = 0;
    // The search never restarts ahead of now for longer than the new hold-off asks: at 300 ms,
    // with the old start at 600 and the new end at 200, it starts at 300.
    if (pendingNs_ == 0) search_.Arm(search_.Armed(), std::max(holdOffEndNs(), std::min(nowNs_, search_.FromNs())));
}

void Capture::updateNormal(const LaneModel& model, uint64_t nowNs)
{
    // Every window filled since the last frame is taken in turn; the last one stays shown.
    for (;;) {
        if (pendingNs_ == 0) pendingNs_ = search_.Poll(model);
        if (pendingNs_ == 0 || nowNs < pendingNs_ + afterTriggerNs()) break;
        // waitFromNs_ moves along too, so auto's wait counts from this trigger.
        triggerNs_ = waitFromNs_ = lastTriggerNs_ = pendingNs_;
        ++captures_;
        search_.Arm(search_.Armed(), holdOffEndNs());
        pendingNs_ = 0;
    }
    // Auto: a screen's time without a trigger shows the live picture meanwhile.
    if (auto_ && pendingNs_ == 0 && nowNs >= waitFromNs_ + autoWaitNs()) triggerNs_ = 0;
    // Worked out anew each frame, so a changed span or trigger position moves the window at once.
    if (triggerNs_ != 0) rightNs_ = triggerNs_ + afterTriggerNs();
    else if (AutoRunning()) rightNs_ = nowNs;
    // else no trigger and no auto: the screen holds where it stands
}

void Capture::ShowTrigger(uint64_t triggerNs)
{
    if (mode_ != CaptureMode::Stopped) stopAt(nowNs_);
    triggerNs_ = triggerNs;
    rightNs_ = std::max(triggerNs + afterTriggerNs(), spanNs_);
    keepRecordInView();
}

void Capture::SetTriggerPosition(double fraction)
{
    position_ = std::clamp(fraction, 0.0, 1.0);
    // Acts on an Armed or Normal window only; a stopped one stays where it is until Home or
    // ShowTrigger.
    followTrigger();
}

// k must not be negative. k = 7 gives two tens and mantissa 2: 10 * 100 * 2 = 2000 ns.
uint64_t DivisionStep(int k)
{
    static constexpr uint64_t Mantissa[] = {1, 2, 5};
    uint64_t power = Capture::MinDivisionNs;
    for (int d = 0; d < k / 3; ++d) power *= 10;
    return power * Mantissa[k % 3];
}

namespace {
// Nearest by ratio, not by difference: 32 ns goes to 50 (a factor of 1.56) rather than to 20
// (1.6).
int stepOf(uint64_t divisionNs)
{
    int best = 0;
    for (int k = 0; DivisionStep(k) <= Capture::MaxDivisionNs; ++k)
        if (std::fabs(std::log(double(DivisionStep(k)) / double(divisionNs))) <
            std::fabs(std::log(double(DivisionStep(best)) / double(divisionNs))))
            best = k;
    return best;
}
} // namespace

// Must run before the scale or the right edge changes. When full, the oldest zoom is dropped.
void Capture::remember()
{
    if (back_.size() == BackSteps) back_.erase(back_.begin());
    back_.push_back({rightNs_, divisionNs_});
}

bool Capture::Back()
{
    if (back_.empty()) return false;
    const Zoom z = back_.back();
    back_.pop_back();
    setStep(z.divisionNs);
    // A live window follows now (or its trigger) as it did: only a held one goes back to where it stood.
    if (mode_ == CaptureMode::Stopped) rightNs_ = std::max(z.rightNs, spanNs_);
    followTrigger();
    keepRecordInView();
    return true;
}

void Capture::setStep(uint64_t divisionNs)
{
    divisionNs_ = divisionNs;
    spanNs_ = Divisions * divisionNs_;
}

void Capture::StepTimeBase(int steps, double anchor)
{
    const int k = stepOf(DivisionNs());
    int to = std::max(k + steps, 0);
    while (DivisionStep(to) > MaxDivisionNs) --to;
    // At either end of the time base nothing changes, and no entry is spent on Back's list.
    if (to == k) return;
    remember();
    const double a = std::clamp(anchor, 0.0, 1.0);
    // Taken before setStep changes the span. A window from 1000 to 1100 ms with anchor 0.25 holds
    // 1025 ms; at 20 ms a division it runs from 975 to 1175, with 1025 still a quarter across.
    // Close to time 0 the lower bound on the right edge wins over the anchor.
    const uint64_t anchorNs = LeftNs() + uint64_t(std::llround(a * double(spanNs_)));
    setStep(DivisionStep(to));
    rightNs_ = std::max(anchorNs + uint64_t(std::llround((1 - a) * double(spanNs_))), spanNs_);
    followTrigger();
    keepRecordInView();
}

void Capture::SetDivision(uint64_t ns)
{
    setStep(DivisionStep(stepOf(ns)));
    rightNs_ = std::max(rightNs_, spanNs_);
    followTrigger();
    keepRecordInView();
}

uint64_t Capture::ZeroNs() const
{
    // No endless recursion: with a file axis AtAxis returns without asking ZeroNs.
    if (fileAxis_) return AtAxis(0);
    if (Triggered()) return triggerNs_;
    return mode_ == CaptureMode::Stopped ? heldToNs_ : rightNs_;
}

namespace {
int64_t heldSum(int64_t a, int64_t b)
{
    const __int128 sum = __int128(a) + b;
    return sum > INT64_MAX ? INT64_MAX : sum < INT64_MIN ? INT64_MIN : int64_t(sum);
}
} // namespace

// If lane time 0 reads -700 ms, lane time 1000 ms reads 300 ms, and AtAxis takes 300 back to 1000.
int64_t Capture::AxisNs(uint64_t t) const
{
    if (fileAxis_) return heldSum(NsFrom(fileAxis_->laneNs, t), fileAxis_->axisNs);
    return NsFrom(ZeroNs(), t);
}

uint64_t Capture::AtAxis(int64_t axisNs) const
{
    // INT64_MIN has no positive counterpart, so it is negated to INT64_MAX.
    if (fileAxis_) return MovedBy(fileAxis_->laneNs, heldSum(axisNs, fileAxis_->axisNs == INT64_MIN ? INT64_MAX : -fileAxis_->axisNs));
    return MovedBy(ZeroNs(), axisNs);
}

std::vector<int64_t> Capture::GridTimes() const
{
    const int64_t division = int64_t(DivisionNs());
    // The zero lies within a few screens of the window (its right edge, the
    // trigger, the record's end) or a file's length from it, so these stay far
    // from int64's ends.
    const int64_t from = std::clamp<int64_t>(AxisNs(LeftNs()), -(int64_t(1) << 62), int64_t(1) << 62);
    const int64_t to = from + int64_t(spanNs_);
    std::vector<int64_t> times;
    // Rounds up to the first whole division inside: 25 ms gives 30 at 10 ms a division, and -25
    // gives -20 since integer division truncates towards zero. The right edge itself is excluded.
    for (int64_t k = from >= 0 ? (from + division - 1) / division : from / division; k * division < to; ++k)
        times.push_back(k * division);
    return times;
}

void Capture::followTrigger()
{
    // While it fills, and in Normal mode while it is shown, a triggered window
    // stands where the trigger position puts it.
    if ((mode_ == CaptureMode::Armed || mode_ == CaptureMode::Normal) && triggerNs_ != 0)
        rightNs_ = triggerNs_ + afterTriggerNs();
}

namespace {
// The smallest step whose ten divisions hold `length` (the longest when none does).
uint64_t stepHolding(uint64_t length)
{
    // For 250 ms, ten divisions of 20 ms are too short, so 50 ms is taken.
    int k = 0;
    while (Capture::Divisions * DivisionStep(k) < length && DivisionStep(k + 1) <= Capture::MaxDivisionNs) ++k;
    return DivisionStep(k);
}
} // namespace

void Capture::View(uint64_t fromNs, uint64_t toNs)
{
    // A reversed range counts as length 0 instead of wrapping round.
    setStep(stepHolding(toNs - std::min(fromNs, toNs)));
    rightNs_ = std::max(fromNs + spanNs_, spanNs_);
    stopAt(toNs);
    // Must follow stopAt, which sets the start to its marker.
    heldFromNs_ = fromNs;
}

void Capture::Fit(TimeSpan known)
{
    remember();
    if (mode_ == CaptureMode::Stopped) return View(known.fromNs, known.toNs);
    SetDivision(stepHolding(known.toNs - std::min(known.fromNs, known.toNs)));
}

void Capture::ZoomTo(uint64_t fromNs, uint64_t toNs)
{
    if (toNs < fromNs) std::swap(fromNs, toNs);
    remember();
    if (mode_ != CaptureMode::Stopped) stopAt(nowNs_);
    // A tenth to spare, so that the range's ends (the cursors) stand inside the window.
    setStep(stepHolding(toNs - fromNs + (toNs - fromNs) / 10));
    const uint64_t middle = fromNs + (toNs - fromNs) / 2;
    rightNs_ = std::max(MovedBy(middle, int64_t(spanNs_ / 2)), spanNs_);
    keepRecordInView();
}

void Capture::Restore(uint64_t leftNs, uint64_t spanNs, uint64_t divisionNs)
{
    if (mode_ != CaptureMode::Stopped) stopAt(nowNs_);
    const uint64_t division = divisionNs != 0 ? divisionNs : spanNs / Divisions;
    setStep(DivisionStep(stepOf(std::max<uint64_t>(division, MinDivisionNs))));
    rightNs_ = std::max(leftNs + spanNs_, spanNs_);
    keepRecordInView();
}

void Capture::Home(TimeSpan known)
{
    // Stops first, since keepRecordInView does nothing on a live capture.
    if (mode_ != CaptureMode::Stopped) stopAt(nowNs_);
    rightNs_ = Triggered() ? triggerNs_ + afterTriggerNs() : known.fromNs + spanNs_;
    rightNs_ = std::max(rightNs_, spanNs_);
    keepRecordInView();
}

void Capture::End(TimeSpan known)
{
    if (mode_ != CaptureMode::Stopped) stopAt(nowNs_);
    // `known` may reach past the record, whose end is the limit.
    rightNs_ = std::max(std::min(known.toNs, heldToNs_), spanNs_);
    keepRecordInView();
}

void Capture::Pan(int64_t ns)
{
    if (mode_ != CaptureMode::Stopped) stopAt(nowNs_);
    rightNs_ = MovedBy(rightNs_, ns);
    rightNs_ = std::max(rightNs_, spanNs_);
    keepRecordInView();
}

void Capture::Update(LaneModel& model, uint64_t nowNs)
{
    nowNs_ = nowNs;
    if (mode_ == CaptureMode::Stopped) {
        // The first frame after a stop fixes the record's start; later frames hold the same one.
        if (heldFromNs_ == UINT64_MAX) heldFromNs_ = model.FirstNs();
        model.Hold(heldFromNs_);
        return;
    }
    heldFromNs_ = UINT64_MAX;
    model.Release();
    if (mode_ == CaptureMode::Normal) return updateNormal(model, nowNs);
    if (mode_ == CaptureMode::Armed && triggerNs_ == 0) triggerNs_ = search_.Poll(model);
    if (mode_ == CaptureMode::Armed && triggerNs_ != 0) {
        followTrigger();
        if (nowNs >= rightNs_) {
            // The record ends at the window's edge, not at this later frame's time. The nested
            // Update then takes the stopped branch, so the history is held within this same frame.
            stopAt(rightNs_);
            Update(model, nowNs);
        }
        return;
    }
    rightNs_ = nowNs; // running, or armed with no trigger yet: the live picture
}

} // namespace lab
