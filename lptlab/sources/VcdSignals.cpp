/*
 * Collects a dump header's declarations and, once they are all in, gives each one-bit signal a
 * lane and a label, and each code its lanes. Scope and Upscope keep a stack of scope names that
 * Var copies into the declarations it keeps. Finish then places the bits in passes, port-named
 * ones first, then a vector for the bus row, then the rest, and fills what the accessors return,
 * so those hold nothing before it has run. Errors go through a callback that must not return,
 * since the code after a refusal relies on the condition just tested.
 */
#include "VcdSignals.h"

#include "QuoteArg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace lab {

namespace {

bool sameName(std::string_view a, const char* b)
{
    // The casts matter because tolower takes no negative value but EOF, and a plain char above
    // 0x7F can be negative.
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

uint64_t parseWidth(const std::string& digits, const VcdSignals::Fail& fail)
{
    // Nineteen digits at most: the largest such number, 9999999999999999999, is still below 2^64,
    // so stoull cannot overflow.
    if (digits.empty() || digits.size() > 19 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        fail(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "%1 is not a width"), {QuoteArg(digits)}));
    return std::stoull(digits);
}

// One bit of a declared signal, before it has a lane.
struct Bit {
    size_t var;         // which declaration
    std::string base;   // its name without scope: "clk", "data[3]"
    int portLine = -1;  // the port line its name gives, if any
    int lane = -1;
};

} // namespace

std::string ShownSignalName(const std::string& name, size_t bytes)
{
    std::string shown;
    for (const char c : name) shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    if (shown.size() > bytes) {
        // With a limit of 32, a two-byte character at 31 and 32 straddles the cut: shown[32] is a
        // continuation byte, so cut steps back to 31 and the whole character goes.
        size_t cut = bytes;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut; // not inside a character
        shown.resize(cut);
    }
    return shown;
}

void VcdSignals::fail(const lpt::Text& what) const
{
    fail_(what);
    std::abort(); // fail_ never returns
}

void VcdSignals::Scope(const std::vector<std::string>& words)
{
    if (scope_.size() == MaxScopeDepth)
        fail(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "scopes nested more than %1 deep"), {std::to_string(MaxScopeDepth)}));
    // A scope without words still goes on the stack, as an empty name, so that its $upscope takes
    // off the right one.
    scope_.push_back(words.empty() ? std::string() : ShownSignalName(words.back()));
}

void VcdSignals::Upscope()
{
    if (!scope_.empty()) scope_.pop_back();
}

void VcdSignals::Var(const std::vector<std::string>& var)
{
    if (var.size() < 4) fail(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "$var needs a type, a width, a code and a name")));
    const bool real = var[0] == "real" || var[0] == "realtime";
    // A real variable is one trace whatever its width says; its values are refused as they come.
    const uint64_t width = real ? 1 : parseWidth(var[1], fail_);
    std::string name(var[3]);
    // Without a range the bits run from width - 1 down to 0. The cap keeps a huge width within a
    // signed number; the test of count_ below turns such a width away.
    long long msb = (long long)(std::min<uint64_t>(width, 1u << 20)) - 1, lsb = 0;
    bool range = false;
    std::string rest;
    for (size_t k = 4; k < var.size(); ++k) rest += var[k];
    if (const size_t open = name.find('['); open != std::string::npos) { // "D[7:0]" in one word
        rest = name.substr(open) + rest;
        name.resize(open);
    }
    if (!rest.empty() && !real) {
        int a = 0, b = 0, end = -1; // six digits at most: no bit number overflows
        // %n stores how far the scan came, and only once the closing bracket has matched: end
        // stays -1 for "[7:0" and falls short of the length for "[7:0]x".
        const auto whole = [&] { return end == int(rest.size()); };
        if (std::sscanf(rest.c_str(), "[%6d:%6d]%n", &a, &b, &end) == 2 && whole()) msb = a, lsb = b;
        else if (end = -1; std::sscanf(rest.c_str(), "[%6d]%n", &a, &end) == 1 && whole()) msb = lsb = a;
        else fail(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "$var %1 has a range %2 that is not [n] or [m:n]"), {QuoteArg(name), QuoteArg(rest)}));
        range = true;
    }
    if (width == 0) fail(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "$var %1 is 0 bits wide"), {QuoteArg(name)}));
    if (range && uint64_t(std::llabs(msb - lsb) + 1) != width)
        fail(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "$var %1 is %2 bits wide, but its range %3 is not"),
                       {QuoteArg(name), std::to_string(width), QuoteArg(rest)}));
    // Saturates instead of wrapping, so that huge widths cannot add up to a small count that
    // Finish would accept.
    count_ = width > UINT64_MAX - count_ ? UINT64_MAX : count_ + width;
    if (count_ > uint64_t(lpt::LineCount)) return; // refused at the end, with the count
    // A single bit written as data[3] counts as a vector too, so its number stays in its label.
    Declared d{scope_, ShownSignalName(name), var[2], {}, range || width > 1};
    const int step = msb >= lsb ? -1 : 1;
    for (long long bit = msb;; bit += step) {
        d.bits.push_back(bit);
        if (bit == lsb) break;
    }
    declared_.push_back(std::move(d));
}

void VcdSignals::Finish()
{
    constexpr uint64_t Many = 1'000'000'000; // a count past what a plural form is chosen by
    if (count_ > Many)
        fail(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "the file has more than %1 one-bit signals; lptlab shows at most %2"),
                       {std::to_string(Many), std::to_string(lpt::LineCount)}));
    if (count_ > uint64_t(lpt::LineCount)) {
        const int n = int(count_);
        fail(lpt::Text(QT_TRANSLATE_N_NOOP("lab::VcdFile", "the file has %n one-bit signals; lptlab shows at most %1"),
                       {std::to_string(lpt::LineCount)}, n));
    }
    // Every bit, in the file's order, with the port line its name gives.
    std::vector<Bit> bits;
    for (size_t v = 0; v < declared_.size(); ++v) {
        const Declared& d = declared_[v];
        std::vector<int> lines;
        for (long long bit : d.bits) lines.push_back(lineNamed(d.vector ? d.name + std::to_string(bit) : d.name));
        // All bits or none: D[9:0] has no line for D9 and D8, so its D7 to D0 are not port lines
        // either.
        const bool port = std::none_of(lines.begin(), lines.end(), [](int l) { return l < 0; });
        for (size_t k = 0; k < d.bits.size(); ++k)
            bits.push_back({v, d.vector ? d.name + '[' + std::to_string(d.bits[k]) + ']' : d.name, port ? lines[k] : -1});
    }
    std::array<bool, lpt::LineCount> taken{};
    // The first bit to claim a line gets it; a later one loses its portLine and is placed like any
    // other signal.
    for (Bit& b : bits)
        if (b.portLine >= 0 && !taken[b.portLine]) taken[b.lane = b.portLine] = true;
        else b.portLine = -1;
    const bool anyPort = std::any_of(bits.begin(), bits.end(), [](const Bit& b) { return b.portLine >= 0; });
    if (!anyPort) // the first vector that fits the data lines lies on them, for the bus row
        for (size_t v = 0; v < declared_.size(); ++v) {
            const Declared& d = declared_[v];
            if (!d.vector || d.bits.size() < 2 || d.bits.size() > 8) continue;
            // For data[7:0], bit 7 gets lane 7 and bit 0 lane 0; these lanes are still free, as no
            // port line was taken.
            int next = int(d.bits.size());
            for (Bit& b : bits)
                if (b.var == v) taken[b.lane = --next] = true; // declared left (most significant) first
            busLines_ = (1u << d.bits.size()) - 1;
            busName_ = d.name + '[' + std::to_string(d.bits.front()) + ':' + std::to_string(d.bits.back()) + ']';
            break;
        }
    // The search stays inside the array because the count tested above allows no more bits than
    // there are lanes.
    int free = 0;
    for (Bit& b : bits) {
        if (b.lane >= 0) continue;
        while (taken[free]) ++free;
        taken[b.lane = free] = true;
    }

    // Names told apart by as many of their scopes as it takes.
    std::vector<size_t> scopes(bits.size(), 0);
    const auto shown = [&](size_t k) {
        if (bits[k].portLine >= 0) return std::string(lpt::Info(lpt::LineAt(bits[k].portLine)).name);
        const std::vector<std::string>& s = declared_[bits[k].var].scope;
        std::string name;
        // With scopes[k] at 1, clk inside tb and dut shows as dut.clk; at 2, as tb.dut.clk.
        for (size_t i = s.size() - scopes[k]; i < s.size(); ++i) name += s[i] + '.';
        return name + bits[k].base;
    };
    // Each round groups the labels afresh and lengthens the clashing ones by one scope, while port
    // lines keep their names. It must end, as no label can take more scopes than its signal was
    // declared in; two signals with the same full path keep the same label.
    for (bool grew = true; grew;) {
        grew = false;
        std::map<std::string, std::vector<size_t>> same;
        for (size_t k = 0; k < bits.size(); ++k) same[shown(k)].push_back(k);
        for (const auto& [name, group] : same)
            if (group.size() > 1)
                for (size_t k : group)
                    if (bits[k].portLine < 0 && scopes[k] < declared_[bits[k].var].scope.size()) ++scopes[k], grew = true;
    }
    for (size_t k = 0; k < bits.size(); ++k) signals_.push_back({shown(k), bits[k].lane, bits[k].portLine >= 0});

    for (size_t v = 0; v < declared_.size(); ++v) {
        std::vector<int> lanes; // lowest bit first: the last declared first
        for (size_t k = bits.size(); k-- > 0;)
            if (bits[k].var == v) lanes.push_back(bits[k].lane);
        codes_[declared_[v].code].push_back(std::move(lanes));
    }
    if (codes_.empty()) fail(lpt::Text(QT_TRANSLATE_NOOP("lab::VcdFile", "the file has no wires")));
}

} // namespace lab
