#pragma once
// What a capture waits for: an edge on one line, or a pattern of levels on
// several lines becoming true (the moment it becomes true, never while it
// stays true), and the search for it that goes on frame after frame.
#include "LaneWord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lab {

enum class TriggerEdge { Rising, Falling };

struct Trigger {
    enum class Kind { Edge, Pattern };
    Kind kind = Kind::Edge;
    lpt::Line line = lpt::Line::D0; // an edge trigger's line and edge
    TriggerEdge edge = TriggerEdge::Rising;
    LineMask lines = 0; // a pattern trigger: the lines it looks at
    LineMask levels = 0; // and the levels they must have

    static Trigger OnEdge(lpt::Line line, TriggerEdge edge) { return {Kind::Edge, line, edge, 0, 0}; }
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

// A trigger searched for as the lanes grow: each call looks only at what came
// since the last, so a long wait costs no more per frame than a short one.
class TriggerSearch {
public:
    void Arm(const Trigger& trigger, uint64_t afterNs);
    // The trigger's time once it has fired, else 0.
    uint64_t Poll(const LaneModel& model);
    const Trigger& Armed() const { return trigger_; }

private:
    Trigger trigger_;
    uint64_t fromNs_ = 0;
};

} // namespace lab
