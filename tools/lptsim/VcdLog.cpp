#include "VcdLog.h"

#include "Clock.h"
#include "vcd/VcdWriter.h"

#include <algorithm>
#include <vector>

namespace {
struct Item {
    lpt::JournalEntry entry;
    bool lostBefore;             // the journal lapped the reader just before this entry
    lpt::RegisterValues levels;  // the registers just before it (kept only after a loss)
};

lpt::VcdWriter::Levels levelsOf(const lpt::RegisterValues& regs)
{
    return lpt::VcdWriter::LevelsOf({regs[0], regs[1], regs[2]});
}
} // namespace

void WriteJournalVcd(const lpt::SimPort& port, std::optional<uint64_t> sinceNs, std::ostream& out,
                     const JournalRead& read, std::optional<uint64_t> unitNs)
{
    const JournalRead readJournal = read ? read : [&port](lpt::JournalCursor& c, const auto& visit, uint64_t most) {
        return port.ReadJournal(c, visit, most);
    };
    const lpt::JournalCursor end = port.JournalNow();
    const uint64_t nowNs = platform::MonotonicNs();
    lpt::JournalCursor cursor = port.JournalStart();

    // The port knows the registers at every entry it keeps: the dump starts from them.
    std::optional<lpt::RegisterValues> startLevels;
    std::vector<Item> items;
    bool lost = false; // entries lost that no entry kept yet follows
    for (;;) {
        const size_t from = items.size();
        const lpt::JournalBatch b = readJournal(
            cursor, [&](const lpt::JournalEntry& e) { items.push_back({e, false, {}}); },
            cursor.next < end.next ? end.next - cursor.next : 0);
        if (!startLevels) startLevels = b.levels;
        if (b.reset || cursor.generation != end.generation) break; // emptied meanwhile: what was read stands
        // A call's losses lie before the first entry it visited; those visited lie just
        // before where the cursor now stands, and a lapped reader may run past the end.
        const uint64_t firstVisited = cursor.next - b.visited;
        const uint64_t kept = firstVisited >= end.next ? 0 : std::min<uint64_t>(b.visited, end.next - firstVisited);
        items.resize(from + kept);
        lost = lost || b.lost;
        if (lost && kept > 0) {
            items[from].lostBefore = true;
            items[from].levels = b.levels;
            lost = false;
        }
        if (cursor.next >= end.next || (b.visited == 0 && b.lost == 0)) break;
    }

    const uint64_t startNs = sinceNs ? (nowNs > *sinceNs ? nowNs - *sinceNs : 0) : items.empty() ? nowNs : items[0].entry.timeNs;
    lpt::RegisterValues known = *startLevels;
    size_t first = 0;
    for (; first < items.size() && items[first].entry.timeNs < startNs; ++first) {
        if (items[first].lostBefore) known = items[first].levels;
        known.at(static_cast<size_t>(items[first].entry.reg)) = items[first].entry.value;
    }
    lpt::VcdWriter vcd(out, startNs, levelsOf(known), unitNs);
    uint64_t lastNs = startNs;
    for (size_t i = first; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.lostBefore) {
            // What happened between the last entry read and this one is gone; from
            // this one on the levels are known again: the port's just before it, and it.
            const uint64_t gapNs = std::min(lastNs + 1, it.entry.timeNs);
            if (gapNs < it.entry.timeNs) vcd.Gap(gapNs);
            lpt::RegisterValues after = it.levels;
            after.at(static_cast<size_t>(it.entry.reg)) = it.entry.value;
            const lpt::VcdWriter::Levels levels = levelsOf(after);
            for (int k = 0; k < lpt::LineCount; ++k) vcd.Set(it.entry.timeNs, lpt::LineAt(k), levels[k]);
        } else {
            vcd.Entry(it.entry);
        }
        lastNs = it.entry.timeNs;
    }
    vcd.Finish(std::max(nowNs, items.empty() ? startNs : items.back().entry.timeNs));
}
