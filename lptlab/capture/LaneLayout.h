#pragma once
// How the analyser lays out its lanes: which lines are shown and in what order,
// under what names, how tall, and which data lines the bus row reads. Kept with
// a session as one line of text.
#include "LaneWord.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lab {

class LaneLayout {
public:
    LaneLayout(); // every line, in the port's lane order, under its own name

    // The lines shown, top to bottom.
    const std::vector<lpt::Line>& Shown() const { return shown_; }
    // The row a line is shown on, or -1 when it is hidden.
    int RowOf(lpt::Line line) const;
    void Hide(lpt::Line line);  // the last shown line stays
    void ShowAll();             // hidden lines come back at the bottom, in lane order
    // Moves a shown line up (negative) or down past its neighbours.
    void Move(lpt::Line line, int rows);
    // Empty: back to the line's own name.
    void Rename(lpt::Line line, const std::string& name);
    const std::string& Name(lpt::Line line) const;
    // A saved file's signal on the lane: its own name (which Rename("") and Load
    // come back to), and whether it is the port's line there, labelled with its pin.
    void SetOwnName(lpt::Line line, const std::string& name, bool portLine);
    bool PortLine(lpt::Line line) const { return portLines_ >> static_cast<int>(line) & 1; }
    // Only `lines` shown, in that order (a file's signals in the file's order).
    void ShowOnly(const std::vector<lpt::Line>& lines);

    int HeightFactor() const { return heightFactor_; } // 1: normal, 2 or 3: taller
    void SetHeightFactor(int factor);
    // The data lines the bus row reads (bits of D0-D7); never none.
    LineMask BusLines() const { return busLines_; }
    void SetBusLines(LineMask lines);

    // "D0,D1:clock,-D5,...;h2;bus0f": the shown lines in order (a name after a
    // colon, where it is not the port line's), the hidden ones with a minus, the
    // height and the bus's lines. Load keeps the own names and port lines set.
    std::string Save() const;
    // False, the layout unchanged, when `text` is not one Save wrote.
    bool Load(const std::string& text);
    bool operator==(const LaneLayout&) const = default;

private:
    std::vector<lpt::Line> shown_;
    std::array<std::string, lpt::LineCount> names_;
    std::array<std::string, lpt::LineCount> own_;
    LineMask portLines_ = (1u << lpt::LineCount) - 1;
    int heightFactor_ = 1;
    LineMask busLines_ = DataBusLines;
};

// "D3-D0", "D0-D3", "D7..D4" or "D0 D2 D5": data lines as a user types them.
// Nothing when it names none or a line that is not D0-D7.
std::optional<LineMask> ParseBusLines(const std::string& text);

} // namespace lab
