#pragma once
// The system calls and instructions of direct port I/O, behind one small
// interface so the backend can be exercised against a recording fake: tests
// must never reach a real I/O port.
#include <cstdint>

namespace lpt {

class PortIoSys {
public:
    virtual ~PortIoSys() = default;
    // ioperm(from, num, turnOn): -1 and errno on failure. The grant belongs to
    // the calling thread (and threads it starts afterwards).
    virtual int Ioperm(unsigned long from, unsigned long num, int turnOn) = 0;
    virtual void Outb(uint8_t value, uint16_t port) = 0;
    virtual uint8_t Inb(uint16_t port) = 0;
};

// The real ones; where the processor has no I/O space, Ioperm fails with ENOSYS.
PortIoSys& RealPortIoSys();

} // namespace lpt
