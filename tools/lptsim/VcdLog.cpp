#include "VcdLog.h"

#include "Clock.h"
#include "VcdWriter.h"

#include <vector>

namespace {
struct Item {
    lpt::JournalEntry entry;
    bool lostBefore; // the journal lapped the reader just before this entry
};
} // namespace

void WriteJournalVcd(const lpt::SimPort& port, std::optional<double> sinceSeconds, std::ostream& out)
{
    const lpt::JournalCursor end = port.JournalNow();
    const uint64_t nowNs = platform::MonotonicNs();
    lpt::JournalCursor cursor = port.JournalStart();
    // A journal that has lost nothing since its start began with the port idle.
    lpt::VcdWriter::Known known{};
    if (cursor.next == 0) known = {lpt::SimPort::IdleData, lpt::SimPort::IdleStatus, lpt::SimPort::IdleControl};

    std::vector<Item> items;
    bool lost = false;
    while (cursor.generation == end.generation && cursor.next < end.next) {
        const lpt::JournalBatch b = port.ReadJournal(
            cursor, [&](const lpt::JournalEntry& e) { items.push_back({e, lost}); lost = false; },
            end.next - cursor.next);
        if (b.reset) break; // emptied meanwhile: what was read stands
        if (b.lost) lost = true;
        if (b.visited == 0 && b.lost == 0) break;
    }

    const uint64_t sinceNs = sinceSeconds ? uint64_t(*sinceSeconds * 1e9) : 0;
    uint64_t startNs = sinceSeconds ? (nowNs > sinceNs ? nowNs - sinceNs : 0) : items.empty() ? nowNs : items[0].entry.timeNs;
    size_t first = 0;
    for (; first < items.size() && items[first].entry.timeNs < startNs; ++first) {
        if (items[first].lostBefore) known = {};
        known[static_cast<int>(items[first].entry.reg)] = items[first].entry.value;
    }
    lpt::VcdWriter vcd(out, startNs, lpt::VcdWriter::LevelsOf(known));
    for (size_t i = first; i < items.size(); ++i) {
        if (items[i].lostBefore) vcd.Gap(items[i].entry.timeNs);
        vcd.Entry(items[i].entry);
    }
    vcd.Finish(std::max(nowNs, items.empty() ? startNs : items.back().entry.timeNs));
}
