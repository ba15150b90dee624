/*
 * Keeps the lanes as an ordered list of shown lines; a line is hidden by being absent from it.
 * Names sit in arrays indexed by line, so they survive hiding and moving. Save writes the state as
 * one line of text, and Load parses such text into a separate layout that replaces the current one
 * only when every check has passed. ParseBusLines stands apart and turns typed text into the kind
 * of mask SetBusLines takes.
 */
#include "LaneLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

namespace lab {

namespace {
std::optional<lpt::Line> lineNamed(const std::string& name)
{
    for (int k = 0; k < lpt::LineCount; ++k)
        if (name == lpt::Info(lpt::LineAt(k)).name) return lpt::LineAt(k);
    return std::nullopt;
}
// One word of plain characters, as a session line keeps it.
std::string plainName(const std::string& name)
{
    // Commas, colons and semicolons are dropped because Save uses them as separators: "my clk:1"
    // becomes "my_clk1". Names are cut to 16 characters, so two long ones may end up equal.
    std::string clean;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '[' || c == ']') clean += c;
        else if (c == ' ') clean += '_';
    return clean.substr(0, 16);
}
} // namespace

LaneLayout::LaneLayout()
{
    for (int k = 0; k < lpt::LineCount; ++k) {
        shown_.push_back(lpt::LineAt(k));
        names_[k] = own_[k] = lpt::Info(lpt::LineAt(k)).name;
    }
}

void LaneLayout::SetOwnName(lpt::Line line, const std::string& name, bool portLine)
{
    const int k = static_cast<int>(line);
    // This replaces the current name too, so an earlier Rename is lost. The text is stored as
    // given, without plainName.
    names_[k] = own_[k] = name.empty() ? lpt::Info(line).name : name;
    portLines_ = portLine ? portLines_ | 1u << k : portLines_ & ~(1u << k);
}

void LaneLayout::ShowOnly(const std::vector<lpt::Line>& lines)
{
    // An empty list is ignored, which keeps at least one line shown, as Hide does.
    if (!lines.empty()) shown_ = lines;
}

int LaneLayout::RowOf(lpt::Line line) const
{
    const auto it = std::find(shown_.begin(), shown_.end(), line);
    return it == shown_.end() ? -1 : int(it - shown_.begin());
}

void LaneLayout::Hide(lpt::Line line)
{
    if (shown_.size() > 1) std::erase(shown_, line);
}

void LaneLayout::ShowAll()
{
    for (int k = 0; k < lpt::LineCount; ++k)
        if (RowOf(lpt::LineAt(k)) < 0) shown_.push_back(lpt::LineAt(k));
}

void LaneLayout::Move(lpt::Line line, int rows)
{
    const int from = RowOf(line);
    if (from < 0) return;
    // A move past either end stops there. With four rows, from 1 and rows 5 give `to` 3; after the
    // erase three entries remain, and index 3 is still a valid place to insert, at the end.
    const int to = std::clamp(from + rows, 0, int(shown_.size()) - 1);
    shown_.erase(shown_.begin() + from);
    shown_.insert(shown_.begin() + to, line);
}

void LaneLayout::Rename(lpt::Line line, const std::string& name)
{
    const std::string clean = plainName(name);
    // A name with no usable character, such as "::", counts as empty and brings the own name back.
    names_[static_cast<int>(line)] = clean.empty() ? own_[static_cast<int>(line)] : clean;
}

const std::string& LaneLayout::Name(lpt::Line line) const { return names_[static_cast<int>(line)]; }

void LaneLayout::SetHeightFactor(int factor) { heightFactor_ = std::clamp(factor, 1, 3); }

void LaneLayout::SetBusLines(LineMask lines)
{
    // Bits above D7 are masked off, and a mask with no data line leaves the old choice in place.
    if (lines & DataBusLines) busLines_ = lines & DataBusLines;
}

std::string LaneLayout::Save() const
{
    std::string text;
    for (lpt::Line line : shown_) {
        if (!text.empty()) text += ',';
        text += lpt::Info(line).name;
        // The name is cleaned again here because one from SetOwnName may hold separators that
        // would split the text. One that cleans to nothing is left out.
        if (Name(line) != lpt::Info(line).name && !plainName(Name(line)).empty()) text += ':' + plainName(Name(line));
    }
    // Hidden lines are written as well, since Load refuses a text that does not mention every
    // line.
    for (int k = 0; k < lpt::LineCount; ++k)
        if (RowOf(lpt::LineAt(k)) < 0) text += std::string(",-") + lpt::Info(lpt::LineAt(k)).name;
    char tail[32];
    std::snprintf(tail, sizeof tail, ";h%d;bus%02x", heightFactor_, unsigned(busLines_));
    return text + tail;
}

bool LaneLayout::Load(const std::string& text)
{
    LaneLayout l;
    // Own names and port lines are not part of the text, so they are carried over. This has to
    // come before the parsing, because Rename falls back on own_ when a name is empty.
    l.own_ = l.names_ = own_;
    l.portLines_ = portLines_;
    l.shown_.clear();
    std::istringstream parts(text);
    std::string lanes, height, bus;
    if (!std::getline(parts, lanes, ';') || !std::getline(parts, height, ';') || !std::getline(parts, bus)) return false;
    std::istringstream each(lanes);
    std::vector<bool> seen(lpt::LineCount);
    for (std::string item; std::getline(each, item, ',');) {
        const bool hidden = !item.empty() && item[0] == '-';
        const std::string body = hidden ? item.substr(1) : item;
        const size_t colon = body.find(':');
        const auto line = lineNamed(body.substr(0, colon));
        if (!line || seen[static_cast<int>(*line)]) return false;
        seen[static_cast<int>(*line)] = true;
        if (colon != std::string::npos) l.Rename(*line, body.substr(colon + 1));
        if (!hidden) l.shown_.push_back(*line);
    }
    // With duplicates refused above, this means each line was named exactly once, shown or hidden,
    // and at least one is shown.
    if (std::count(seen.begin(), seen.end(), true) != lpt::LineCount || l.shown_.empty()) return false;
    if (height.size() != 2 || height[0] != 'h' || height[1] < '1' || height[1] > '3') return false;
    l.heightFactor_ = height[1] - '0';
    unsigned mask = 0;
    if (bus.rfind("bus", 0) != 0 || std::sscanf(bus.c_str() + 3, "%x", &mask) != 1 || !(mask & DataBusLines) || mask > 0xFF)
        return false;
    l.busLines_ = mask;
    *this = l;
    return true;
}

std::optional<LineMask> ParseBusLines(const std::string& text)
{
    // Every "D<digit>" named, and a range between two joined by '-' or "..".
    LineMask lines = 0;
    int last = -1;
    bool range = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = char(std::toupper(static_cast<unsigned char>(text[i])));
        if (c == 'D' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            const int bit = text[i + 1] - '0';
            if (bit > 7) return std::nullopt;
            // A range takes in both ends, in either order: "D3-D0" sets bits 0 to 3, giving 0x0F.
            // A dash before the first line has no start to count from, so only the line after it
            // is set.
            if (range && last >= 0)
                for (int b = std::min(last, bit); b <= std::max(last, bit); ++b) lines |= 1u << b;
            lines |= 1u << bit;
            last = bit;
            range = false;
            ++i;
        } else if (c == '-' || c == '.') {
            range = true;
        } else if (c != ' ' && c != ',') {
            return std::nullopt;
        }
    }
    if (lines == 0) return std::nullopt;
    return lines;
}

} // namespace lab
