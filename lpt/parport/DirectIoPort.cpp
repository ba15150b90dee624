/*
 * Reaches the three registers through port instructions, which the kernel permits per thread. The
 * constructor obtains the grant for its own thread; on other threads haveAccess, called ahead of
 * each access, asks on first use. A thread-local record of the port's id makes later calls a plain
 * comparison. Failure throws in the constructor, but in Write and Read it only skips the access,
 * with one notice per port.
 */
#include "DirectIoPort.h"

#include "QuoteArg.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lpt {

namespace {
constexpr unsigned long RegisterCount = 3;
constexpr unsigned LowestBase = 0x100; // below it live the system board's own devices

struct RegisterAt {
    uint16_t offset;
    bool writable;
};

// Indexed by Register.
constexpr RegisterAt Layout[] = {
    {0, true},  // Data: the output latch at BASE
    {1, false}, // Status: input lines at BASE+1; a write is ignored
    {2, true},  // Control: outputs at BASE+2
};

// Ids start at 1, so 0 in grantedTo can stand for no port. They are counted up rather than taken
// from the address, so a new port built where an old one stood does not inherit its grant.
std::atomic<uint64_t> nextId{1};
thread_local uint64_t grantedTo = 0; // the port this thread holds a grant for

std::string hex(unsigned long value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%03lX", value);
    return text;
}

Text iopermError(uint16_t base, int turnOn, int err)
{
    return SystemError("ioperm(" + hex(base) + ", " + std::to_string(RegisterCount) + ", " + std::to_string(turnOn) + ")", err);
}

Text iopermFailure(uint16_t base, int err)
{
    const Text call = iopermError(base, 1, err);
    switch (err) {
    case EPERM:
        return Text(QT_TRANSLATE_NOOP("lpt", "%1 — direct port I/O needs the raw-I/O capability CAP_SYS_RAWIO: run it as "
                                             "root (a kernel in lockdown, as under Secure Boot, refuses even root), or use "
                                             "the ppdev device /dev/parportN, which needs none"),
                    {call});
    case ENOSYS:
        return Text(QT_TRANSLATE_NOOP("lpt", "%1 — this system offers no direct port I/O (not an x86 PC, or a kernel built "
                                             "without it); use the ppdev device /dev/parportN"),
                    {call});
    default: return call;
    }
}
} // namespace

uint16_t DirectIoPort::ParseBase(const std::string& text)
{
    const bool prefixed = text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = prefixed ? text.substr(2) : text;
    // At most 8 digits keeps the value within 32 bits, so stoul cannot overflow. Checking each
    // character also refuses the signs and spaces that stoul would accept.
    bool hexDigits = !digits.empty() && digits.size() <= 8;
    for (char c : digits) hexDigits = hexDigits && std::isxdigit(static_cast<unsigned char>(c));
    if (!hexDigits)
        throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "%1 is not a hexadecimal I/O address (e.g. io:0x378, or a card's "
                                                      "io:0xd010)"),
                             {QuoteArg(text)}));
    const unsigned long base = std::stoul(digits, nullptr, 16);
    // The last register must fit too: 0xFFFE would put Control at 0x10000. With the multiple-of-4
    // rule below, the highest base accepted is 0xFFFC.
    if (base + RegisterCount - 1 > 0xFFFF)
        throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "%1 is beyond the I/O space (0x0000 to 0xFFFF)"), {hex(base)}));
    if (base < LowestBase)
        throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "%1 belongs to the system board's own devices, not a printer port "
                                                      "(see the parport lines of /proc/ioports)"),
                             {hex(base)}));
    if (base % 4 != 0)
        throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "%1 is not where a printer port starts (a base is a multiple of 4: "
                                                      "0x378, 0x278, 0x3BC, or a card's base from /proc/ioports)"),
                             {hex(base)}));
    return static_cast<uint16_t>(base);
}

DirectIoPort::DirectIoPort(uint16_t base, PortIoSys& sys) : base_(base), sys_(sys), id_(nextId++)
{
    // A throw here leaves no object, so the destructor does not run and grantedTo is untouched.
    if (sys_.Ioperm(base_, RegisterCount, 1) != 0) throw PortError(iopermFailure(base_, errno));
    grantedTo = id_;
}

DirectIoPort::~DirectIoPort()
{
    // ioperm acts on the calling thread alone, so access is withdrawn only when this thread's
    // record names this port.
    if (grantedTo != id_) return;
    grantedTo = 0;
    if (sys_.Ioperm(base_, RegisterCount, 0) != 0)
        Notice(iopermError(base_, 0, errno));
}

bool DirectIoPort::haveAccess()
{
    if (grantedTo == id_) return true;
    if (sys_.Ioperm(base_, RegisterCount, 1) != 0) {
        // Without the grant the instruction would kill the program; skip it and say so once.
        const int err = errno;
        // exchange lets just one thread report, even when several fail together. grantedTo stays
        // as it was, so the next access asks again.
        if (!failureReported_.exchange(true))
            Notice(Text(QT_TRANSLATE_NOOP("lpt", "%1 (register access skipped on this thread)"), {iopermError(base_, 1, err)}));
        return false;
    }
    grantedTo = id_;
    return true;
}

void DirectIoPort::Write(Register r, uint8_t value)
{
    const RegisterAt& at = Layout[static_cast<int>(r)];
    // writable is tested first, so a write to Status returns without asking for access.
    if (at.writable && haveAccess()) sys_.Outb(value, static_cast<uint16_t>(base_ + at.offset));
}

uint8_t DirectIoPort::Read(Register r)
{
    const RegisterAt& at = Layout[static_cast<int>(r)];
    // Without access the result is 0xFF, the value of lines all high, and the caller gets no other
    // sign.
    return haveAccess() ? sys_.Inb(static_cast<uint16_t>(base_ + at.offset)) : 0xFF;
}

std::string DirectIoPort::ShortName() const
{
    char name[16];
    std::snprintf(name, sizeof name, "io:0x%x", unsigned(base_));
    return name;
}

Text DirectIoPort::Description() const
{
    // For base 0x378 this reads 0x378-0x37A: the end is the last register, not one past it.
    return Text(QT_TRANSLATE_NOOP("lpt", "direct I/O at %1-%2"), {hex(base_), hex(base_ + RegisterCount - 1)});
}

} // namespace lpt
