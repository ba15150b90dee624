#include "Capture.h"

#include <algorithm>
#include <cmath>

namespace lab {

uint64_t FindEdge(const Lane& lane, TriggerEdge edge, uint64_t afterNs)
{
    const auto& edges = lane.Edges();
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

void Capture::Stop() { mode_ = CaptureMode::Stopped; }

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
    rightNs_ = uint64_t(std::max(anchorNs + (1 - a) * span, span));
}

void Capture::Pan(int64_t ns)
{
    if (mode_ != CaptureMode::Stopped) mode_ = CaptureMode::Stopped;
    rightNs_ = ns < 0 && uint64_t(-ns) > rightNs_ ? 0 : uint64_t(int64_t(rightNs_) + ns);
    rightNs_ = std::max(rightNs_, spanNs_);
}

void Capture::Update(LaneModel& model, uint64_t nowNs)
{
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
        rightNs_ = triggerNs_ + uint64_t(std::llround((1 - position_) * double(spanNs_)));
        if (nowNs >= rightNs_) mode_ = CaptureMode::Stopped;
        return;
    }
    rightNs_ = nowNs; // running, or armed with no trigger yet: the live picture
}

} // namespace lab
