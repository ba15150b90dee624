#pragma once
// Where the analyser's window stands in time and how it moves: Run follows the
// newest entry, Stop holds, Single waits for its trigger (an edge or a pattern) and
// stops once the window around it is filled, the trigger at the chosen place;
// Normal does the same and re-arms, showing the latest filled window.
// A stopped capture is a fixed record: the model's history up to the moment it
// stopped. Zoom and pan move over it but always keep part of it in view, and
// entries that arrive later are no part of it.
#include "LaneModel.h"
#include "TriggerMode.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace lab {

enum class CaptureMode { Running, Stopped, Armed, Normal };

struct TimeSpan {
    uint64_t fromNs = 0;
    uint64_t toNs = 0;
};

class Capture {
public:
    // A screen is ten divisions, on every view, fitted or not; a division is 1, 2
    // or 5 times a power of ten, from 10 ns to 100 s, as on a scope's time base.
    static constexpr int Divisions = 10;
    static constexpr uint64_t MinDivisionNs = 10;
    static constexpr uint64_t MaxDivisionNs = 100'000'000'000; // a dump of a quarter of an hour, whole
    static constexpr uint64_t MinSpanNs = Divisions * MinDivisionNs;
    static constexpr uint64_t MaxSpanNs = Divisions * MaxDivisionNs;
    // How many zooms Back can undo.
    static constexpr size_t BackSteps = 32;
    // How a capture starts, and where Reset brings it back: 10 ms a division.
    static constexpr uint64_t StartDivisionNs = 10'000'000;

    CaptureMode Mode() const { return mode_; }
    uint64_t SpanNs() const { return spanNs_; }
    // A step of the time base: the window is ten of them.
    uint64_t DivisionNs() const { return divisionNs_; }
    uint64_t RightNs() const { return rightNs_; }
    uint64_t LeftNs() const { return rightNs_ > spanNs_ ? rightNs_ - spanNs_ : 0; }
    bool Triggered() const { return triggerNs_ != 0; }
    uint64_t TriggerNs() const { return triggerNs_; }
    // Where the axis's 0 lies on the lanes' times: a saved capture's as SetFileAxis
    // put it (held within the lanes' times), else the trigger of a triggered
    // capture, the end of a stopped one's record, or the right edge (now).
    uint64_t ZeroNs() const;
    // A saved capture's axis counts from its file's own time 0, as the file has
    // it, whatever is triggered or stopped: lane time `laneNs` reads `axisNs`
    // (an export reopened may begin at -0.7 s, its 0 after its start).
    void SetFileAxis(uint64_t laneNs, int64_t axisNs) { fileAxis_ = FileAxis{laneNs, axisNs}; }
    // Lane time `t` as the axis reads it, and back.
    int64_t AxisNs(uint64_t t) const;
    uint64_t AtAxis(int64_t axisNs) const;
    // The grid's lines in the window, as times on the axis: whole divisions, so
    // the zero sits on one and every label is a round number.
    std::vector<int64_t> GridTimes() const;
    // The stretch of time the picture has data for: a stopped capture's record,
    // or all the model holds while live (up to `nowNs`, the last read).
    TimeSpan Known(const LaneModel& model, uint64_t nowNs) const;

    void Run();
    void Stop();
    // Back to the start: running at StartDivisionNs, the trigger in the middle,
    // no hold-off, no auto, nothing triggered, no zoom to go back to. A saved
    // capture's axis stays.
    void Reset();
    // Waits for `edge` on `line` after `armedNs`.
    void Single(lpt::Line line, TriggerEdge edge, uint64_t armedNs);
    // Waits for `trigger` after `armedNs`.
    void Single(const Trigger& trigger, uint64_t armedNs);
    // Like Single, but once the window around a trigger is filled it is shown
    // and the search goes on from its right edge; until the next window is
    // filled the last one stays on screen.
    void Normal(const Trigger& trigger, uint64_t armedNs);
    // The trigger changed while one is awaited (Single or Normal): the search
    // starts again at `nowNs` with it, so edges of the old trigger no longer
    // count. A Single window already filling waits afresh; Normal keeps the
    // last window on screen, dropping one still filling on the old trigger, and
    // keeps its hold-off after the last trigger. Running and stopped captures
    // have no trigger armed: nothing changes.
    void SetTrigger(const Trigger& trigger, uint64_t nowNs);
    // Normal mode: after a trigger none is taken for `ns` (at least the window
    // after the trigger), so a burst's later edges do not each make a screen.
    // A change takes effect at once: the search goes on from the new hold-off's end.
    void SetHoldOff(uint64_t ns);
    // Normal mode's auto: when no trigger has come for a screen's time (100 ms at
    // least) the live picture shows, until the next trigger. Without auto the
    // screen holds until a trigger comes: what was shown when Normal began, then
    // the latest triggered window; it never scrolls.
    void SetAuto(bool on) { auto_ = on; }
    // Auto mode showing the live picture for want of a trigger.
    bool AutoRunning() const { return mode_ == CaptureMode::Normal && auto_ && triggerNs_ == 0 && nowNs_ >= waitFromNs_ + autoWaitNs(); }
    // Windows filled in Normal mode since it was chosen.
    uint64_t NormalCaptures() const { return captures_; }
    // A stopped record looked through (a saved capture): shows the trigger at
    // `triggerNs` where the trigger position puts it; the record stays whole.
    void ShowTrigger(uint64_t triggerNs);
    // Where the trigger sits in the window, 0 (left) to 1 (right).
    void SetTriggerPosition(double fraction);

    // Moves `steps` along the 1-2-5 time base (positive: more time a division),
    // keeping the time at `anchor` (0..1 across) in place. Back undoes it.
    void StepTimeBase(int steps, double anchor);
    // The step of the time base nearest `ns` a division, the right edge kept.
    void SetDivision(uint64_t ns);
    // Stops with the window on [fromNs, toNs), the record being that stretch: the
    // window from its start, on the smallest step of the time base whose ten
    // divisions hold it (the longest step when none does).
    void View(uint64_t fromNs, uint64_t toNs);
    // Fit: as View on all of `known` (what the capture or the file holds), so that
    // its label tells the truth and + zooms in from what is drawn; a running
    // capture keeps running, on the step whose ten divisions hold what it holds.
    void Fit(TimeSpan known);
    // Zooms to [fromNs, toNs) (a range dragged on the axis, or A to B): the
    // smallest step whose ten divisions hold it and a tenth more, the range in the middle. A
    // running capture stops there.
    void ZoomTo(uint64_t fromNs, uint64_t toNs);
    // Undoes the last zoom (a step of the time base, Fit, ZoomTo), up to
    // BackSteps of them: the window and time base as they were. False when
    // there is none to undo.
    bool Back();
    bool CanGoBack() const { return !back_.empty(); }
    // Home: the trigger where the trigger position puts it, or else the start of
    // `known`. End: the end of `known`. A running capture stops there.
    void Home(TimeSpan known);
    void End(TimeSpan known);
    // A stopped record shown as it was saved: the window from `leftNs`, ten
    // divisions of `divisionNs` (a step of the time base); `spanNs` is used only
    // when no division is given.
    void Restore(uint64_t leftNs, uint64_t spanNs, uint64_t divisionNs);
    // Moves the window by `ns` (negative: back in time); a running capture stops.
    // A stopped one keeps at least a tenth of the window on its record.
    void Pan(int64_t ns);

    // Once a frame: moves the window along with the model up to `nowNs`. A
    // stopped capture holds the model's history from where it stood when it
    // stopped, so nothing of it is trimmed until Run.
    void Update(LaneModel& model, uint64_t nowNs);

private:
    uint64_t afterTriggerNs() const;
    uint64_t holdOffEndNs() const;
    uint64_t autoWaitNs() const { return std::max<uint64_t>(spanNs_, 100'000'000); }
    void updateNormal(const LaneModel& model, uint64_t nowNs);
    void stopAt(uint64_t toNs);
    void followTrigger();
    void keepRecordInView();
    void setStep(uint64_t divisionNs);
    void remember();

    struct FileAxis {
        uint64_t laneNs;
        int64_t axisNs;
    };
    struct Zoom {
        uint64_t rightNs, divisionNs;
    };

    CaptureMode mode_ = CaptureMode::Running;
    uint64_t spanNs_ = Divisions * StartDivisionNs;
    uint64_t divisionNs_ = StartDivisionNs;
    uint64_t rightNs_ = 0;
    double position_ = 0.5;
    TriggerSearch search_;
    uint64_t triggerNs_ = 0;
    uint64_t pendingNs_ = 0; // Normal: a trigger whose window is still filling
    uint64_t captures_ = 0;
    uint64_t holdOffNs_ = 0;
    bool auto_ = false;
    uint64_t waitFromNs_ = 0; // Normal: since when no trigger has shown
    uint64_t lastTriggerNs_ = 0; // Normal: the latest trigger taken, for its hold-off
    uint64_t nowNs_ = 0;               // the last Update's time
    uint64_t heldFromNs_ = UINT64_MAX; // UINT64_MAX: nothing held (yet)
    uint64_t heldToNs_ = 0;            // the end of a stopped capture's record
    std::optional<FileAxis> fileAxis_;
    std::vector<Zoom> back_; // the zooms Back undoes, the latest last
};

// Time arithmetic that holds for any two times, on both sides of 2^63 too:
// `to` - `from` as a signed count of ns, held within int64; and `t` moved by
// `ns`, held within 0 and UINT64_MAX.
int64_t NsFrom(uint64_t from, uint64_t to);
uint64_t MovedBy(uint64_t t, int64_t ns);

// The 1-2-5 steps from MinDivisionNs: k = 0 is 10 ns, 1 is 20 ns, 2 is 50 ns, 3 is 100 ns...
uint64_t DivisionStep(int k);

// The first edge of the given kind on `lane` after `afterNs`, or 0.
uint64_t FindEdge(const Lane& lane, TriggerEdge edge, uint64_t afterNs);

} // namespace lab
