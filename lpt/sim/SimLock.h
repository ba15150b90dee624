#pragma once
// The port's lock, as the simulated port's own files take it (nothing outside
// sim/ includes this). A write holds it for a few nanoseconds; readers never take it.
#include "PortError.h"
#include "SimShared.h"

#include <cstdint>
#include <pthread.h>
#include <string>

namespace lpt {

// The lock could not be had: the outage began when the wait for it did.
struct LockRefused : PortError {
    LockRefused(Text what, uint64_t sinceNs) : PortError(std::move(what)), sinceNs(sinceNs) {}
    uint64_t sinceNs;
};

// A holder that died inside a reset left it half done (finish it), and one that died
// inside a journal write left its entry sealed but not counted (count it and set its
// register: the write is whole) or unsealed (the write did not happen).
void RepairAfterDeadHolder(SimShared& s);

// The port's lock, held for one write. Every wait is bounded and every failure is
// a LockRefused that names the port and the way out.
class SimPort::Lock {
public:
    // Waits up to the bound; with `wait` false, only tries (the caller has waited).
    explicit Lock(const SimPort& port, bool wait = true);
    ~Lock() { pthread_mutex_unlock(&s_.lock); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SimShared& s_;
};

} // namespace lpt
