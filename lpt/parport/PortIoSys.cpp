/*
 * Issues the real instructions on x86 processors and, on others, refuses the grant; the choice is
 * made when compiling.
 */
#include "PortIoSys.h"

#include <cerrno>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define LPT_HAVE_PORT_IO 1
#endif

namespace lpt {

namespace {
class RealSys : public PortIoSys {
public:
#ifdef LPT_HAVE_PORT_IO
    int Ioperm(unsigned long from, unsigned long num, int turnOn) override { return ::ioperm(from, num, turnOn); }
    void Outb(uint8_t value, uint16_t port) override { ::outb(value, port); }
    uint8_t Inb(uint16_t port) override { return ::inb(port); }
#else
    int Ioperm(unsigned long, unsigned long, int) override
    {
        // With this errno DirectIoPort's constructor throws the message that points to the ppdev
        // device, so the two stubs below are not reached through it.
        errno = ENOSYS;
        return -1;
    }
    void Outb(uint8_t, uint16_t) override {}
    uint8_t Inb(uint16_t) override { return 0xFF; }
#endif
};
} // namespace

PortIoSys& RealPortIoSys()
{
    static RealSys sys;
    return sys;
}

} // namespace lpt
