/*
 * Streams signal levels as dump text, writing a line only when its level changes. The constructor
 * writes the header and a starting level for every wire; after it, Entry and Gap both go through
 * Set, which compares with the last level written and stamps the time just before a change. Finish
 * must come last, as it adds the closing time and flushes.
 */
#include "VcdWriter.h"

#include "SuiteVersion.h"

namespace lpt {

namespace {
// VCD names wires by printable codes; one letter each is enough for 17 lines and
// cannot be mistaken for a value by a reader.
char code(int line) { return char('A' + line); }

} // namespace

VcdWriter::Levels VcdWriter::LevelsOf(const Known& regs)
{
    // The 0 for an unknown register is a filler: its lines are given as x without asking
    // WireLevel.
    RegisterValues values{};
    for (int r = 0; r < 3; ++r) values[r] = regs[r].value_or(0);
    Levels levels{};
    for (int k = 0; k < LineCount; ++k)
        levels[k] = !regs[static_cast<int>(Info(LineAt(k)).reg)] ? 'x' : WireLevel(LineAt(k), values) ? '1' : '0';
    return levels;
}

VcdWriter::VcdWriter(std::ostream& out, uint64_t startNs, const Levels& initial) : out_(out), startNs_(startNs)
{
    // Adding 1000000000 and cutting the leading 1 keeps the fraction at nine digits: 5000000042 ns
    // prints as 5.000000042.
    out_ << "$version lptsuite " LPT_SUITE_VERSION " $end\n"
         << "$comment time 0 is CLOCK_MONOTONIC " << startNs / 1000000000u << '.'
         << std::to_string(1000000000u + startNs % 1000000000u).substr(1) << " s; levels are on the pins $end\n"
         << "$timescale 1ns $end\n$scope module lpt $end\n";
    for (int k = 0; k < LineCount; ++k)
        out_ << "$var wire 1 " << code(k) << ' ' << Info(LineAt(k)).name << " $end\n";
    out_ << "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
    for (int k = 0; k < LineCount; ++k) {
        level_[k] = initial[k];
        out_ << level_[k] << code(k) << '\n';
    }
    out_ << "$end\n";
}

void VcdWriter::stamp(uint64_t timeNs)
{
    // A time before the start counts as 0, which equals the first lastStamp_, so the header's #0
    // is not repeated.
    const uint64_t t = timeNs > startNs_ ? timeNs - startNs_ : 0;
    if (t == lastStamp_) return;
    out_ << '#' << t << '\n';
    lastStamp_ = t;
}

void VcdWriter::Entry(const JournalEntry& e)
{
    RegisterValues regs{};
    regs[static_cast<int>(e.reg)] = e.value;
    for (int k = 0; k < LineCount; ++k)
        if (Info(LineAt(k)).reg == e.reg) Set(e.timeNs, LineAt(k), WireLevel(LineAt(k), regs) ? '1' : '0');
}

void VcdWriter::Set(uint64_t timeNs, Line line, char level)
{
    const int k = static_cast<int>(line);
    if (level_[k] == level) return;
    stamp(timeNs);
    level_[k] = level;
    out_ << level << code(k) << '\n';
}

void VcdWriter::Gap(uint64_t timeNs)
{
    // Since each line now holds x, the next entry for a register writes all of that register's
    // lines again.
    for (int k = 0; k < LineCount; ++k) Set(timeNs, LineAt(k), 'x');
}

void VcdWriter::Finish(uint64_t endNs)
{
    stamp(endNs);
    out_.flush();
}

} // namespace lpt
