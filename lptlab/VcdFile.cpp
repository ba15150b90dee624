/*
 * Parses a VCD into one lane per port line. Words splits the text and reports errors with their
 * line; the header then maps each code to lines and sets the time scale. The body gathers changes
 * per line, and buildLane turns those into lanes once the whole file is read, as the first time
 * must be known by then. Whatever cannot be understood ends in a VcdError, so a caller gets a
 * complete trace or none.
 */
#include "VcdFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace lab {

namespace {

struct Change {
    uint64_t timeNs;
    char level; // '0', '1' or 'x'
};

// The file's words, each with its line, as VCD is a stream of words.
class Words {
public:
    // Owns the text that the returned string_views point into, so it must outlive each of them.
    Words(std::string text, std::string name) : text_(std::move(text)), name_(std::move(name)) {}

    std::optional<std::string_view> Next()
    {
        // Newlines are counted only on the way to the next word, so a Fail straight after Next
        // names the line that word stands on.
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            if (text_[pos_] == '\n') ++line_;
            ++pos_;
        }
        if (pos_ == text_.size()) return std::nullopt;
        const size_t from = pos_;
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        return std::string_view(text_).substr(from, pos_ - from);
    }
    std::string_view Need(const char* what)
    {
        const auto w = Next();
        if (!w) Fail("the file ends where ", what, " should be");
        return *w;
    }
    // The words up to the next $end, which is consumed.
    std::vector<std::string_view> UpToEnd(std::string_view command)
    {
        // $end must stand as a word of its own; "foo$end" is taken as an ordinary argument.
        std::vector<std::string_view> words;
        for (;;) {
            const auto w = Next();
            if (!w) Fail(command, " has no $end");
            if (*w == "$end") return words;
            words.push_back(*w);
        }
    }
    // The message is put together from its parts.
    template <typename... Parts>
    [[noreturn]] void Fail(const Parts&... parts) const
    {
        std::string message = name_ + ":" + std::to_string(line_) + ": ";
        (message.append(std::string_view(parts)), ...);
        throw VcdError(message);
    }

private:
    std::string text_;
    std::string name_;
    size_t pos_ = 0;
    int line_ = 1;
};

bool sameName(std::string_view a, const char* b)
{
    // The sizes are compared first, so std::equal cannot read past the end of b.
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int lineNamed(std::string_view name)
{
    for (int k = 0; k < lpt::LineCount; ++k)
        if (sameName(name, lpt::Info(lpt::LineAt(k)).name)) return k;
    return -1;
}

std::string knownNames()
{
    std::string names;
    for (int k = 0; k < lpt::LineCount; ++k) names += std::string(k ? ", " : "") + lpt::Info(lpt::LineAt(k)).name;
    return names;
}

// Nanoseconds per tick as a fraction, from "1ns", "10 us", "100ps" and the like.
struct Scale {
    // A fraction keeps units below a nanosecond exact: "10ps" is 10/1000, reduced to 1/100, so
    // tick 250 is 2 ns after rounding down.
    uint64_t num = 1, den = 1;
};

Scale parseTimescale(const std::string& text, Words& words)
{
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    // The caller joins the words without spaces, so "10 us" arrives here as "10us".
    const std::string count = text.substr(0, digits), unit = text.substr(digits);
    static const std::map<std::string, Scale> Units = {{"s", {1'000'000'000, 1}}, {"ms", {1'000'000, 1}},
                                                       {"us", {1'000, 1}},         {"ns", {1, 1}},
                                                       {"ps", {1, 1'000}},         {"fs", {1, 1'000'000}}};
    const auto u = Units.find(unit);
    if ((count != "1" && count != "10" && count != "100") || u == Units.end())
        words.Fail("timescale \"", text, "\" is not 1, 10 or 100 of s, ms, us, ns, ps or fs");
    Scale s = u->second;
    s.num *= std::stoull(count);
    const uint64_t common = std::gcd(s.num, s.den);
    return {s.num / common, s.den / common};
}

uint64_t parseNumber(std::string_view digits, Words& words, const char* what)
{
    // Nineteen digits make at most 9999999999999999999, which fits in 64 bits, so stoull cannot
    // overflow.
    if (digits.empty() || digits.size() > 19 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        words.Fail("\"", digits, "\" is not ", what);
    return std::stoull(std::string(digits));
}

char levelOf(char c)
{
    switch (c) {
    case '0': return '0';
    case '1': return '1';
    // A line that is not driven (z) has no known level either, so it is read as unknown.
    case 'x': case 'X': case 'z': case 'Z': return 'x';
    // Zero stands for "not a level" and lets callers use the result as a condition.
    default: return 0;
    }
}

// The port's lines a $var stands for, lowest bit first.
std::vector<int> varLines(const std::vector<std::string_view>& var, Words& words)
{
    // The words are type, width, code and name in that order; whatever follows the name is its bit
    // range.
    if (var.size() < 4) words.Fail("$var needs a type, a width, a code and a name");
    const uint64_t width = parseNumber(var[1], words, "a width");
    std::string name(var[3]);
    // Without a range, a width of 8 means [7:0].
    int msb = int(width) - 1, lsb = 0;
    bool range = false;
    std::string rest;
    for (size_t k = 4; k < var.size(); ++k) rest += var[k];
    if (const size_t open = name.find('['); open != std::string::npos) { // "D[7:0]" in one word
        rest = name.substr(open) + rest;
        name.resize(open);
    }
    if (!rest.empty()) {
        int a = 0, b = 0;
        if (std::sscanf(rest.c_str(), "[%d:%d]", &a, &b) == 2) msb = a, lsb = b;
        else if (std::sscanf(rest.c_str(), "[%d]", &a) == 1) msb = lsb = a;
        else words.Fail("$var ", name, " has a range \"", rest, "\" that is not [n] or [m:n]");
        range = true;
    }
    // Checked before the loop, so the number of bits it walks equals the width and stays within
    // the port's lines.
    if (width == 0 || width > uint64_t(lpt::LineCount) || std::abs(msb - lsb) + 1 != int(width))
        words.Fail("$var ", name, " is ", std::to_string(width), " bits wide, which no group of the port's lines is");
    std::vector<int> lines;
    // The right-hand number of the range is the lowest bit of the value. "D [7:0]" gives D0 first
    // and D7 last, and "D [0:7]" gives D7 first and D0 last.
    const int step = msb >= lsb ? 1 : -1;
    for (int bit = lsb;; bit += step) {
        // A single wire without a range goes by its bare name. With a range the bit is appended,
        // so "D [3]" of width 1 looks for D3.
        const std::string full = width == 1 && !range ? name : name + std::to_string(bit);
        const int line = lineNamed(full);
        if (line < 0) words.Fail("unknown signal \"", full, "\" (the port's lines are ", knownNames(), ")");
        lines.push_back(line);
        // Tested after the push, so msb itself is included whichever way the range runs.
        if (bit == msb) break;
    }
    return lines;
}

std::string readAll(std::istream& in, const std::string& name)
{
    std::ostringstream text;
    text << in.rdbuf(); // an empty stream sets failbit here, which is no fault
    // Only badbit marks a failed read here; failbit is also set when nothing was there to copy.
    if (in.bad()) throw VcdError(name + ": could not be read");
    return std::move(text).str();
}

void buildLane(Lane& lane, const std::vector<Change>& changes, uint64_t firstNs)
{
    auto c = changes.begin();
    // A line with no level at firstNs starts as unknown, and its first level closes that stretch.
    // With x at 0, 1 at 5 and 0 at 9, the lane is unknown over [0,5), its flip to high is placed
    // at 0, and an edge follows at 9. A line the file does not mention stays unknown throughout.
    if (c != changes.end() && c->timeNs == firstNs && c->level != 'x') {
        lane.Start(c->level == '1');
        ++c;
    } else {
        lane.Start(false);
        lane.Lose(firstNs);
    }
    for (; c != changes.end(); ++c) {
        if (c->level == 'x') lane.Lose(c->timeNs);
        else lane.Set(c->timeNs, c->level == '1');
    }
}

} // namespace

VcdTrace ReadVcd(std::istream& in, const std::string& name)
{
    Words words(readAll(in, name), name);
    VcdTrace trace;
    // std::less<> lets find take a string_view without building a string for each change.
    std::map<std::string, std::vector<int>, std::less<>> codes; // code -> lines, lowest bit first
    Scale scale;
    bool definitions = false;

    // The header: commands up to $enddefinitions.
    for (bool first = true; !definitions; first = false) {
        const auto w = words.Next();
        if (!w) words.Fail(first ? "is empty, not a VCD" : "the header has no $enddefinitions");
        if (w->empty() || (*w)[0] != '$') {
            if (first) words.Fail("not a VCD: it begins with \"", w->substr(0, 20), "\"");
            words.Fail("\"", *w, "\" where a header command should be");
        }
        // Arguments are consumed for every command, so those of an ignored one are not mistaken
        // for commands.
        const std::vector<std::string_view> args = words.UpToEnd(*w);
        if (*w == "$timescale") {
            std::string text;
            for (auto a : args) text += a;
            trace.timescale = text;
            scale = parseTimescale(text, words);
        } else if (*w == "$var") {
            const std::vector<int> lines = varLines(args, words);
            for (int line : lines) {
                // Two wires on one line would mix their changes in a single lane.
                if (trace.present[line]) words.Fail("a second wire for ", lpt::Info(lpt::LineAt(line)).name);
                trace.present[line] = true;
            }
            codes[std::string(args[2])] = lines;
        } else if (*w == "$enddefinitions") {
            definitions = true;
        }
        // $date, $version, $comment, $scope and $upscope tell nothing about the levels.
    }
    if (codes.empty()) words.Fail("the file has no wires");

    // The changes.
    std::array<std::vector<Change>, lpt::LineCount> changes;
    // Empty until the first time stamp or value, whichever comes first; that one also sets
    // firstNs.
    std::optional<uint64_t> now;
    auto set = [&](std::string_view code, std::string_view value) {
        const auto it = codes.find(code);
        if (it == codes.end()) words.Fail("a change of \"", code, "\", which no $var names");
        if (value.empty()) words.Fail("a vector change without its bits");
        if (!now) now = trace.firstNs = 0; // values before any time stamp are those at 0
        const std::vector<int>& lines = it->second;
        // For "x1" on four lines, bit 0 is 1, bit 1 is x, and bits 2 and 3 repeat the leading x.
        // For "1" the other three are 0. Digits beyond the number of lines are not looked at.
        for (size_t bit = 0; bit < lines.size(); ++bit) {
            // Bits are written most significant first; missing leading bits are
            // 0, or x and z when the first bit written is one of them.
            const char c = bit < value.size() ? value[value.size() - 1 - bit] : (value[0] == '1' ? '0' : value[0]);
            const char level = levelOf(c);
            if (!level) words.Fail("\"", value, "\" is not a level");
            std::vector<Change>& lane = changes[lines[bit]];
            // Leaves one change per line and time, so buildLane sees the final level at firstNs in
            // its first entry.
            if (!lane.empty() && lane.back().timeNs == *now) lane.back().level = level; // the last at a time counts
            else lane.push_back({*now, level});
        }
    };
    while (const auto w = words.Next()) {
        // Next does not return an empty word, so the first character exists.
        const char c = (*w)[0];
        if (c == '#') {
            const uint64_t ticks = parseNumber(w->substr(1), words, "a time");
            // The product can pass 64 bits: 19 digits of ticks times 100 s in nanoseconds needs
            // about 100 bits. The division rounds down to whole nanoseconds.
            const unsigned __int128 ns = (unsigned __int128)ticks * scale.num / scale.den;
            if (ns > UINT64_MAX) words.Fail("time ", *w, " is too far for nanoseconds");
            // An equal time is accepted, as fine ticks can fall together: at 1ps, #1200 and #1900
            // are both 1 ns.
            if (now && uint64_t(ns) < *now) words.Fail("time ", *w, " goes back");
            if (!now) trace.firstNs = uint64_t(ns);
            now = uint64_t(ns);
        } else if (*w == "$dumpoff") {
            // Sets every declared line to x at the current time, including those the block does
            // not list.
            for (const auto& [code, lines] : codes) set(code, "x");
            words.UpToEnd(*w); // the values it lists are x too
        } else if (*w == "$comment") {
            // Skipped as a block, since words of a comment could otherwise read as changes.
            words.UpToEnd(*w);
        } else if (*w == "$dumpvars" || *w == "$dumpall" || *w == "$dumpon" || *w == "$end") {
            // the values follow as changes
        } else if (c == 'b' || c == 'B') {
            set(words.Need("a vector's code"), w->substr(1));
        } else if (c == 'r' || c == 'R') {
            // Refused here, as levelOf does not know 'r' and the last branch would give a less
            // telling message.
            words.Fail("a real value: no line of the port carries one");
        } else if (levelOf(c) && w->size() > 1) {
            set(w->substr(1), w->substr(0, 1));
        } else {
            words.Fail("\"", *w, "\" is neither a time nor a change");
        }
    }
    // With neither a time nor a value in the body, the trace ends at 0.
    trace.lastNs = now.value_or(0);
    for (int k = 0; k < lpt::LineCount; ++k) buildLane(trace.lanes[k], changes[k], trace.firstNs);
    return trace;
}

VcdTrace ReadVcdFile(const std::string& path)
{
    // Binary mode hands the bytes over as they are; a carriage return counts as white space in
    // Words.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw VcdError(path + ": " + std::strerror(errno));
    // A directory opens as a stream on Linux and only fails to read.
    if (std::filesystem::is_directory(path)) throw VcdError(path + ": " + std::strerror(EISDIR));
    return ReadVcd(in, path);
}

} // namespace lab
