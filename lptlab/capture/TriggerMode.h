#pragma once
// What a capture waits for: an edge on one line, or a pattern of levels on
// several lines becoming true (the moment it becomes true, never while it
// stays true), and the search for it that goes on frame after frame.
#include "LaneWord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lab {

enum class TriggerEdge { Rising, Falling, Either };

struct Trigger {
    // An edge; a pattern becoming true; a pulse shorter or longer than a time,
    // which fires at the pulse's end (glitch hunting).
    enum class Kind { Edge, Pattern, Width };
    Kind kind = Kind::Edge;
    lpt::Line line = lpt::Line::D0; // an edge trigger's line and edge
    TriggerEdge edge = TriggerEdge::Rising;
    LineMask lines = 0; // a pattern trigger: the lines it looks at
    LineMask levels = 0; // and the levels they must have

    bool pulseHigh = true;  // a width trigger's pulse: high (rise to fall) or low
    bool shorter = true;    // shorter than widthNs, else longer
    uint64_t widthNs = 0;

    static Trigger OnEdge(lpt::Line line, TriggerEdge edge) { return {Kind::Edge, line, edge, 0, 0}; }
    static Trigger OnWidth(lpt::Line line, bool high, bool shorter, uint64_t widthNs)
    {
        return {Kind::Width, line, TriggerEdge::Rising, 0, 0, high, shorter, widthNs};
    }
    static Trigger OnPattern(LineMask lines, LineMask levels) { return {Kind::Pattern, lpt::Line::D0, TriggerEdge::Rising, lines, levels & lines}; }
};

// A pattern as written, D0 last: "0001" is D3..D0 with D0 high; x (or X) leaves
// a line out. Past D7 it goes on up the analyser's lanes, the 17th character
// from the right being Busy: "1xxxxxxxxxxxx0001" is Busy high with D3..D0 at
// 0001. Nothing when it is not such a pattern (only 0, 1
// and x, one to seventeen of them, at least one not x).
std::optional<Trigger> ParsePattern(const std::string& text);

// The first moment after `afterNs` the trigger fires, or 0.
uint64_t FindTrigger(const LaneModel& model, const Trigger& trigger, uint64_t afterNs);
// Whether edge `k` of `lane` ends a pulse a width trigger fires on: both its
// edges measured, the pulse of the trigger's level and within its bound.
bool EndsPulse(const Lane& lane, long long k, const Trigger& trigger);

// A trigger searched for as the lanes grow: each call looks only at what came
// since the last, so a long wait costs no more per frame than a short one.
class TriggerSearch {
public:
    void Arm(const Trigger& trigger, uint64_t afterNs);
    // The trigger's time once it has fired, else 0.
    uint64_t Poll(const LaneModel& model);
    const Trigger& Armed() const { return trigger_; }
    // Where the search stands: nothing at or before this time fires.
    uint64_t FromNs() const { return fromNs_; }

private:
    Trigger trigger_;
    uint64_t fromNs_ = 0;
};

} // namespace lab
