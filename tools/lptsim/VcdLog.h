#pragma once
// `lptsim log --vcd`: the journal as it stands, as a Value Change Dump.
#include "sim/SimPort.h"

#include <functional>
#include <optional>
#include <ostream>

// Reads the journal one call at a time, as SimPort::ReadJournal does (tests stand
// in for it to lap the reader at a chosen point).
using JournalRead = std::function<lpt::JournalBatch(lpt::JournalCursor&,
                                                    const std::function<void(const lpt::JournalEntry&)>&, uint64_t)>;

// Writes the entries kept (only those of the last `sinceNs` when given),
// from the levels the port knows at the oldest of them. Entries lost while the
// dump is read (writers lapping it) show as x from the last entry read before
// them to the first after them, where the levels are known again.
// Times are in `unitNs` when given, else in the unit VcdWriter chooses; a unit too
// fine for the span raises std::range_error before anything is written.
void WriteJournalVcd(const lpt::SimPort& port, std::optional<uint64_t> sinceNs, std::ostream& out,
                     const JournalRead& read = {}, std::optional<uint64_t> unitNs = {});
