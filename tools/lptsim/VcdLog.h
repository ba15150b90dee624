#pragma once
// `lptsim log --vcd`: the journal as it stands, as a Value Change Dump.
#include "SimPort.h"

#include <functional>
#include <optional>
#include <ostream>

// Reads the journal one call at a time, as SimPort::ReadJournal does (tests stand
// in for it to lap the reader at a chosen point).
using JournalRead = std::function<lpt::JournalBatch(lpt::JournalCursor&,
                                                    const std::function<void(const lpt::JournalEntry&)>&, uint64_t)>;

// Writes the entries kept (only those of the last `sinceSeconds` when given).
// The levels at the start are known when the journal still holds everything
// since the port was last idle, or from earlier entries; otherwise they are x.
// Times are in `unitNs` when given, else in the unit VcdWriter chooses; a unit too
// fine for the span raises std::range_error before anything is written.
void WriteJournalVcd(const lpt::SimPort& port, std::optional<double> sinceSeconds, std::ostream& out,
                     const JournalRead& read = {}, std::optional<uint64_t> unitNs = {});
