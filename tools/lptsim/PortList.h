#pragma once
// What lptsim says of the programs on a port (after show's register line) and of
// every simulated port of the user (list).
#include "sim/SimPort.h"

// One line a program listed in the port's table: its name, pid, writing or watching.
void PrintPrograms(lpt::SimPort& port);

// Each of the user's simulated ports (/dev/shm/lptsim.UID.*), by name: the age of
// its last write, whether lptwire wires it, and its programs; one that cannot be
// opened with the reason in its place.
void ListPorts();
