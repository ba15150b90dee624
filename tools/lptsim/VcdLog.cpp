#include "VcdLog.h"

#include "Clock.h"
#include "VcdWriter.h"

#include <algorithm>
#include <vector>

namespace {
struct Item {
    lpt::JournalEntry entry;
    bool lostBefore; // the journal lapped the reader just before this entry
};
} // namespace

void WriteJournalVcd(const lpt::SimPort& port, std::optional<double> sinceSeconds, std::ostream& out,
                     const JournalRead& read, std::optional<uint64_t> unitNs)
{
    const JournalRead readJournal = read ? read : [&port](lpt::JournalCursor& c, const auto& visit, uint64_t most) {
        return port.ReadJournal(c, visit, most);
    };
    const lpt::JournalCursor end = port.JournalNow();
    const uint64_t nowNs = platform::MonotonicNs();
    lpt::JournalCursor cursor = port.JournalStart();
    // A journal that has lost nothing since its start began with the port idle.
    lpt::VcdWriter::Known known{};
    if (cursor.next == 0) known = {lpt::SimPort::IdleData, lpt::SimPort::IdleStatus, lpt::SimPort::IdleControl};

    std::vector<Item> items;
    bool lost = false; // entries lost that no entry kept yet follows
    while (cursor.generation == end.generation && cursor.next < end.next) {
        const size_t from = items.size();
        const lpt::JournalBatch b = readJournal(
            cursor, [&](const lpt::JournalEntry& e) { items.push_back({e, false}); }, end.next - cursor.next);
        if (b.reset) break; // emptied meanwhile: what was read stands
        // A call's losses lie before the first entry it visited; those visited lie just
        // before where the cursor now stands, and a lapped reader may run past the end.
        const uint64_t firstVisited = cursor.next - b.visited;
        const uint64_t kept = firstVisited >= end.next ? 0 : std::min<uint64_t>(b.visited, end.next - firstVisited);
        items.resize(from + kept);
        lost = lost || b.lost;
        if (lost && kept > 0) {
            items[from].lostBefore = true;
            lost = false;
        }
        if (b.visited == 0 && b.lost == 0) break;
    }

    const uint64_t sinceNs = sinceSeconds ? uint64_t(*sinceSeconds * 1e9) : 0;
    uint64_t startNs = sinceSeconds ? (nowNs > sinceNs ? nowNs - sinceNs : 0) : items.empty() ? nowNs : items[0].entry.timeNs;
    size_t first = 0;
    for (; first < items.size() && items[first].entry.timeNs < startNs; ++first) {
        if (items[first].lostBefore) known = {};
        known[static_cast<int>(items[first].entry.reg)] = items[first].entry.value;
    }
    lpt::VcdWriter vcd(out, startNs, lpt::VcdWriter::LevelsOf(known), unitNs);
    for (size_t i = first; i < items.size(); ++i) {
        if (items[i].lostBefore) vcd.Gap(items[i].entry.timeNs);
        vcd.Entry(items[i].entry);
    }
    vcd.Finish(std::max(nowNs, items.empty() ? startNs : items.back().entry.timeNs));
}
