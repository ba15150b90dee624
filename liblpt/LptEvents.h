#pragma once
// Inside liblpt: where a handle's events come from, one source per kind of port.
// A source also carries the handle's reads and writes, so that it sees the
// handle's own writes and, where a thread reads the port, shares it safely.
#include "lpt.h"

#include "PortBackend.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lpt {

class SimPort;
class GpioPort;

class EventSource {
public:
    virtual ~EventSource() = default;
    virtual uint8_t Read(Register r) = 0;
    virtual void Write(Register r, uint8_t value) = 0;
    // Up to `max` events waiting now, oldest first, of the registers in `mask`;
    // `order[i]`, when given, places event i against Mark(). Never waits.
    virtual size_t Take(lpt_event* events, size_t max, unsigned mask, uint64_t* order) = 0;
    // Sleeps until an event may wait, or the monotonic clock reaches `deadlineNs`
    // (UINT64_MAX: no limit); false when a signal's handler ran.
    virtual bool Wait(uint64_t deadlineNs) = 0;
    // The descriptor that polls readable while events wait; PortError when it cannot be made.
    virtual int Fd() = 0;
    // Where the port's events stand now: an event whose order is below it came
    // before a read that starts after this call.
    virtual uint64_t Mark() = 0;
    // The mask has changed (a reading thread may stop or start).
    virtual void Watch(unsigned mask) { (void)mask; }
};

// The simulated port: its journal, from the end it has as this is made.
std::unique_ptr<EventSource> SimEvents(SimPort& sim);
// A GPIO chip opened with its status edges.
std::unique_ptr<EventSource> GpioEvents(GpioPort& gpio);
// Any other port: the status register read every `periodNs` by a thread, the
// handle's own writes to data and control.
std::unique_ptr<EventSource> SampledEvents(PortBackend& port, uint64_t periodNs);

// How often SampledEvents reads a parallel port's status.
constexpr uint64_t SamplePeriodNs = 1'000'000;

// eventfd helpers: a descriptor made readable, and made quiet again.
int MakeEventFd();
void Raise(int fd);
void Quiet(int fd);
uint64_t NowNs();

} // namespace lpt
