/*
 * Records level changes in memory and turns them into a dump only in Finish, because the time unit
 * depends on the whole span and the closest pair of changes. Entry and Gap both go through Set,
 * which keeps a change only when it differs from the line's current level. Finish then settles the
 * unit, writes the header with the starting levels, and replays the changes rounded to that unit.
 * Changes must arrive in time order, since Finish subtracts neighbouring times as unsigned
 * numbers.
 */
#include "VcdWriter.h"

#include "SuiteVersion.h"

#include <cstdio>

namespace lpt {

namespace {
// VCD names wires by printable codes; one letter each is enough for 17 lines and
// cannot be mistaken for a value by a reader.
char code(int line) { return char('A' + line); }

constexpr uint64_t LongestUnitNs = 1'000'000'000;

std::string seconds(uint64_t ns)
{
    // Adding 1000000000 and cutting the first digit keeps the leading zeros of the fraction:
    // 1050000000 ns gives "1.050000000 s".
    return std::to_string(ns / 1000000000u) + '.' + std::to_string(1000000000u + ns % 1000000000u).substr(1) + " s";
}
} // namespace

VcdWriter::Levels VcdWriter::LevelsOf(const Known& regs)
{
    RegisterValues values{};
    // The 0 only fills the place of an unknown register; its lines come out as 'x' below whatever
    // WireLevel would make of it.
    for (int r = 0; r < 3; ++r) values[r] = regs[r].value_or(0);
    Levels levels{};
    for (int k = 0; k < LineCount; ++k)
        levels[k] = !regs[static_cast<int>(Info(LineAt(k)).reg)] ? 'x' : WireLevel(LineAt(k), values) ? '1' : '0';
    return levels;
}

uint64_t VcdWriter::ChooseUnitNs(uint64_t spanNs, uint64_t finestNs)
{
    // For a 2 s span with changes 5 ms apart, the first loop stops at 1000 ns, since 5000000 /
    // 10000 is only 500, and the second has nothing to add. With finestNs 0 the first loop never
    // runs, and the span alone raises the unit to 100 ns.
    uint64_t unit = 1;
    // Coarser while the finest interval still spans UnitsInFinest of the next unit...
    while (unit < LongestUnitNs && finestNs / (unit * 10) >= UnitsInFinest) unit *= 10;
    // ...and as coarse as the span needs, whatever the detail.
    while (unit < LongestUnitNs && spanNs / unit > MaxSamples) unit *= 10;
    return unit;
}

std::optional<uint64_t> VcdWriter::ParseUnit(const std::string& text)
{
    // Comparing with UnitText's own output admits just the one spelling of each unit: "1us" is
    // found, "1000ns" is not.
    for (uint64_t unit = 1; unit <= LongestUnitNs; unit *= 10)
        if (UnitText(unit) == text) return unit;
    return std::nullopt;
}

std::string VcdWriter::UnitText(uint64_t unitNs)
{
    static const char* const units[] = {"ns", "us", "ms", "s"};
    int u = 0;
    // The division drops remainders, so the text is exact for powers of ten: 100000 becomes 100
    // and one step up, "100us".
    for (; unitNs >= 1000 && u < 3; ++u) unitNs /= 1000;
    return std::to_string(unitNs) + units[u];
}

VcdWriter::VcdWriter(std::ostream& out, uint64_t startNs, const Levels& initial, std::optional<uint64_t> unitNs)
    : out_(out), startNs_(startNs), initial_(initial), level_(initial), asked_(unitNs)
{
}

void VcdWriter::Comment(const std::string& text) { comments_.push_back(text); }

void VcdWriter::Entry(const JournalEntry& e)
{
    RegisterValues regs{};
    regs.at(static_cast<size_t>(e.reg)) = e.value; // a register out of range throws, never writes past
    // The registers left at 0 don't matter, because only lines of the written register are looked
    // at.
    for (int k = 0; k < LineCount; ++k)
        if (Info(LineAt(k)).reg == e.reg) Set(e.timeNs, LineAt(k), WireLevel(LineAt(k), regs) ? '1' : '0');
}

void VcdWriter::Set(uint64_t timeNs, Line line, char level)
{
    const int k = static_cast<int>(line);
    if (level_[k] == level) return;
    level_[k] = level;
    // A time before the start is recorded as 0, where the subtraction would otherwise wrap round.
    changes_.push_back({timeNs > startNs_ ? timeNs - startNs_ : 0, uint8_t(k), level});
}

void VcdWriter::Gap(uint64_t timeNs)
{
    for (int k = 0; k < LineCount; ++k) Set(timeNs, LineAt(k), 'x');
}

void VcdWriter::header(uint64_t spanNs, bool chosen)
{
    const std::string unit = UnitText(unitNs_);
    char samples[160];
    std::snprintf(samples, sizeof samples, "%s span in %llu units of %s (%s)", seconds(spanNs).c_str(),
                  static_cast<unsigned long long>(spanNs / unitNs_), unit.c_str(),
                  chosen ? "chosen for the span and the finest interval between changes" : "as asked");
    out_ << "$version lptsuite " LPT_SUITE_VERSION " $end\n"
         << "$comment time 0 is " << (reference_.empty() ? "CLOCK_MONOTONIC " + seconds(startNs_) : reference_)
         << "; levels are on the pins $end\n"
         << "$comment " << samples << "; times rounded to the nearest " << unit
         << ", a line that changes more than once within one shows its last level there $end\n";
    for (const std::string& c : comments_) out_ << "$comment " << c << " $end\n";
    out_ << "$timescale " << unit << " $end\n$scope module lpt $end\n";
    for (int k = 0; k < LineCount; ++k)
        out_ << "$var wire 1 " << code(k) << ' ' << Info(LineAt(k)).name << " $end\n";
    out_ << "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
    // These are the starting levels and not level_, which by now holds the state after the last
    // change.
    for (int k = 0; k < LineCount; ++k) out_ << initial_[k] << code(k) << '\n';
    out_ << "$end\n";
}

void VcdWriter::Finish(uint64_t endNs)
{
    const uint64_t spanNs = endNs > startNs_ ? endNs - startNs_ : 0;
    if (asked_) {
        // Checked before the header goes out, so a refusal leaves the stream untouched. Exactly
        // MaxSamples units still pass.
        if (spanNs / *asked_ > MaxSamples)
            throw UnitTooFine(Text(QT_TRANSLATE_NOOP("lpt", "a unit of %1 would take %2 samples for %3, more than viewers "
                                                            "hold (%4); use %5 or coarser"),
                                   {UnitText(*asked_), std::to_string(spanNs / *asked_), seconds(spanNs),
                                    std::to_string(MaxSamples), UnitText(ChooseUnitNs(spanNs, 0))}));
        unitNs_ = *asked_;
    } else {
        // Zero gaps come from several lines changing at one instant and are skipped: times 0, 0,
        // 5000 and 5400 give a finest of 400.
        uint64_t finest = 0;
        for (size_t i = 1; i < changes_.size(); ++i) {
            const uint64_t gap = changes_[i].timeNs - changes_[i - 1].timeNs;
            if (gap > 0 && (finest == 0 || gap < finest)) finest = gap;
        }
        unitNs_ = ChooseUnitNs(spanNs, finest);
    }
    header(spanNs, !asked_);

    // Changes grouped by the unit they round to; each line's last level in a group is
    // what the dump shows there, and only when it differs from what it showed before.
    const auto tick = [this](uint64_t ns) { return (ns + unitNs_ / 2) / unitNs_; };
    Levels shown = initial_;
    uint64_t stamped = 0; // the dump opens at time 0
    for (size_t i = 0; i < changes_.size();) {
        // Rounding is half up: with a 1000 ns unit, 1499 falls in tick 1 and 1500 in tick 2.
        const uint64_t t = tick(changes_[i].timeNs);
        Levels last = shown;
        size_t j = i;
        for (; j < changes_.size() && tick(changes_[j].timeNs) == t; ++j) last[changes_[j].line] = changes_[j].level;
        for (; i < j; ++i) {
            const int k = changes_[i].line;
            // A line's first change in the group prints its final level, and its later ones then
            // match and are skipped. A pulse that ends where it began prints nothing, not even a
            // time stamp.
            if (last[k] == shown[k]) continue;
            if (t != stamped) out_ << '#' << t << '\n';
            stamped = t;
            shown[k] = last[k];
            out_ << shown[k] << code(k) << '\n';
        }
    }
    // Left out when the last stamp already is the end time, so no stamp appears twice.
    if (tick(spanNs) != stamped) out_ << '#' << tick(spanNs) << '\n';
    out_.flush();
}

} // namespace lpt
