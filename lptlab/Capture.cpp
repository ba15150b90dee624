/*
 * Moves a time window, kept as a right edge and a span in nanoseconds, over the recorded lanes.
 * Run, Stop and Single only set state; Update then follows the present, looks for the trigger or
 * holds the record. A zero triggerNs_ means no trigger yet.
 */
#include "Capture.h"

#include <algorithm>
#include <cmath>

namespace lab {

uint64_t FindEdge(const Lane& lane, TriggerEdge edge, uint64_t afterNs)
{
    const auto& edges = lane.Edges();
    // Strictly later: an edge exactly at afterNs is not found again.
    auto it = std::upper_bound(edges.begin(), edges.end(), afterNs);
    for (; it != edges.end(); ++it) {
        const long long k = it - edges.begin();
        const bool rising = lane.LevelAfter(k);
        if (!lane.UnknownAt(*it) && rising == (edge == TriggerEdge::Rising)) return *it;
    }
    return 0;
}

void Capture::Run()
{
    mode_ = CaptureMode::Running;
    triggerNs_ = 0;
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

TimeSpan Capture::Known(const LaneModel& model, uint64_t nowNs) const
{
    if (mode_ != CaptureMode::Stopped) return {model.FirstNs(), std::max(model.LastNs(), nowNs)};
    return {heldFromNs_ == UINT64_MAX ? model.FirstNs() : heldFromNs_, heldToNs_};
}

void Capture::keepRecordInView()
{
    if (mode_ != CaptureMode::Stopped) return;
    const uint64_t from = heldFromNs_ == UINT64_MAX ? 0 : heldFromNs_;
    const uint64_t margin = spanNs_ / 10;
    // With a 100 ms span the margin is 10 ms, so at least that much of the window stays on the
    // record at either end. The inner max keeps the bounds in order, which std::clamp requires.
    rightNs_ = std::clamp(rightNs_, from + margin, std::max(from + margin, heldToNs_ + spanNs_ - margin));
    rightNs_ = std::max(rightNs_, spanNs_);
}

void Capture::Single(lpt::Line line, TriggerEdge edge, uint64_t armedNs)
{
    mode_ = CaptureMode::Armed;
    line_ = line;
    edge_ = edge;
    armedNs_ = armedNs;
    triggerNs_ = 0;
}

void Capture::SetTriggerPosition(double fraction) { position_ = std::clamp(fraction, 0.0, 1.0); }

void Capture::Zoom(double factor, double anchor)
{
    const double a = std::clamp(anchor, 0.0, 1.0);
    const double anchorNs = double(LeftNs()) + a * double(spanNs_);
    const double span = std::clamp(double(spanNs_) * factor, double(MinSpanNs), double(MaxSpanNs));
    spanNs_ = uint64_t(span);
    // Window 100 to 200 ms, anchor 0.25, factor 0.5: the anchor is 125 ms, the new window 112.5 to
    // 162.5 ms.
    rightNs_ = uint64_t(std::max(anchorNs + (1 - a) * span, span));
    keepRecordInView();
}

void Capture::Pan(int64_t ns)
{
    if (mode_ != CaptureMode::Stopped) stopAt(nowNs_);
    rightNs_ = ns < 0 && uint64_t(-ns) > rightNs_ ? 0 : uint64_t(int64_t(rightNs_) + ns);
    rightNs_ = std::max(rightNs_, spanNs_);
    keepRecordInView();
}

void Capture::Update(LaneModel& model, uint64_t nowNs)
{
    nowNs_ = nowNs;
    if (mode_ == CaptureMode::Stopped) {
        if (heldFromNs_ == UINT64_MAX) heldFromNs_ = model.FirstNs();
        model.Hold(heldFromNs_);
        return;
    }
    heldFromNs_ = UINT64_MAX;
    model.Release();
    if (mode_ == CaptureMode::Armed && triggerNs_ == 0)
        triggerNs_ = FindEdge(model.LaneOf(line_), edge_, armedNs_);
    if (mode_ == CaptureMode::Armed && triggerNs_ != 0) {
        // With position 0.25 and a 100 ms span, the window ends 75 ms after the trigger.
        rightNs_ = triggerNs_ + uint64_t(std::llround((1 - position_) * double(spanNs_)));
        if (nowNs >= rightNs_) {
            stopAt(rightNs_);
            // The mode is now Stopped, so this goes one level deep and places the hold in the same
            // frame.
            Update(model, nowNs);
        }
        return;
    }
    rightNs_ = nowNs; // running, or armed with no trigger yet: the live picture
}

} // namespace lab
