#pragma once
// Where the analyser's window stands in time and how it moves: Run follows the
// newest entry, Stop holds, Single waits for its trigger (an edge or a pattern) and
// stops once the window around it is filled, the trigger at the chosen place;
// Normal does the same and re-arms, showing the latest filled window.
#include "LaneModel.h"
#include "TriggerMode.h"

#include <cstdint>

namespace lab {

enum class CaptureMode { Running, Stopped, Armed, Normal };

class Capture {
public:
    static constexpr uint64_t MinSpanNs = 10'000;          // 10 µs a screen
    static constexpr uint64_t MaxSpanNs = 10'000'000'000;  // 10 s a screen

    CaptureMode Mode() const { return mode_; }
    uint64_t SpanNs() const { return spanNs_; }
    uint64_t RightNs() const { return rightNs_; }
    uint64_t LeftNs() const { return rightNs_ > spanNs_ ? rightNs_ - spanNs_ : 0; }
    bool Triggered() const { return triggerNs_ != 0; }
    uint64_t TriggerNs() const { return triggerNs_; }

    void Run();
    void Stop();
    // Waits for `edge` on `line` after `armedNs`.
    void Single(lpt::Line line, TriggerEdge edge, uint64_t armedNs);
    // Waits for `trigger` after `armedNs`.
    void Single(const Trigger& trigger, uint64_t armedNs);
    // Like Single, but once the window around a trigger is filled it is shown
    // and the search goes on from its right edge; until the next window is
    // filled the last one stays on screen.
    void Normal(const Trigger& trigger, uint64_t armedNs);
    // Windows filled in Normal mode since it was chosen.
    uint64_t NormalCaptures() const { return captures_; }
    // Where the trigger sits in the window, 0 (left) to 1 (right).
    void SetTriggerPosition(double fraction);

    // Scales the span by `factor`, keeping the time at `anchor` (0..1 across) in place.
    void Zoom(double factor, double anchor);
    // Stops with the window on [fromNs, toNs), as far as the span's limits allow.
    void View(uint64_t fromNs, uint64_t toNs);
    // Moves the window by `ns` (negative: back in time); a running capture stops.
    void Pan(int64_t ns);

    // Once a frame: moves the window along with the model up to `nowNs`.
    void Update(const LaneModel& model, uint64_t nowNs);

private:
    uint64_t afterTriggerNs() const;
    void updateNormal(const LaneModel& model, uint64_t nowNs);

    CaptureMode mode_ = CaptureMode::Running;
    uint64_t spanNs_ = 100'000'000; // 100 ms a screen to begin with
    uint64_t rightNs_ = 0;
    double position_ = 0.5;
    TriggerSearch search_;
    uint64_t triggerNs_ = 0;
    uint64_t pendingNs_ = 0; // Normal: a trigger whose window is still filling
    uint64_t captures_ = 0;
};

// The first edge of the given kind on `lane` after `afterNs`, or 0.
uint64_t FindEdge(const Lane& lane, TriggerEdge edge, uint64_t afterNs);

} // namespace lab
