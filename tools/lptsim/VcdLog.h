#pragma once
// `lptsim log --vcd`: the journal as it stands, as a Value Change Dump.
#include "SimPort.h"

#include <optional>
#include <ostream>

// Writes the entries kept (only those of the last `sinceSeconds` when given).
// The levels at the start are known when the journal still holds everything
// since the port was last idle, or from earlier entries; otherwise they are x.
void WriteJournalVcd(const lpt::SimPort& port, std::optional<double> sinceSeconds, std::ostream& out);
