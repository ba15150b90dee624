#include "PpdevPort.h"

#include "GroupName.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>

namespace lpt {

namespace {
constexpr unsigned ParportMajor = 99; // the ppdev driver's /dev/parportN
constexpr unsigned PrinterMajor = 6;  // the lp driver's /dev/lpN

struct RegisterOps {
    unsigned long read;
    const char* readName;
    unsigned long write; // 0: the register takes no writes
    const char* writeName;
};

// Indexed by Register.
constexpr RegisterOps Ops[] = {
    {PPRDATA, "PPRDATA", PPWDATA, "PPWDATA"},          // Data: the output latch, read back
    {PPRSTATUS, "PPRSTATUS", 0, nullptr},              // Status: input lines; a write is ignored
    {PPRCONTROL, "PPRCONTROL", PPWCONTROL, "PPWCONTROL"}, // Control: outputs, read back
};

const RegisterOps& opsOf(Register r) { return Ops[static_cast<int>(r)]; }

// Control bit 5 turns the data lines into inputs. The driver writes only the
// four output lines of the control register, turns the data lines around when
// bit 5 is set but never back, and reads back those four lines only; the
// direction goes by its own ioctl so the register behaves as one.
constexpr uint8_t DataReverse = 0x20;

bool isParportPath(const std::string& path) { return path.rfind("/dev/parport", 0) == 0; }

Text noPortBehind(const Text& call)
{
    return Text(QT_TRANSLATE_NOOP("lpt", "%1 — no parallel port behind this device; load the drivers (modprobe parport_pc "
                                         "ppdev) and see which ports exist: ls /dev/parport*"),
                {call});
}

Text openFailure(PpdevSys& sys, const std::string& path, int err)
{
    const Text call = SystemError("open(" + path + ")", err);
    switch (err) {
    case ENOENT:
        if (!isParportPath(path)) return Text(QT_TRANSLATE_NOOP("lpt", "%1 — no such device"), {call});
        return Text(QT_TRANSLATE_NOOP("lpt", "%1 — no such device; load the drivers (modprobe parport_pc ppdev) and see "
                                             "which ports exist: ls /dev/parport*"),
                    {call});
    case EACCES:
    case EPERM:
        return JoinGroupHint(sys, path, call,
                             QT_TRANSLATE_NOOP("lpt", "%1 — only root may open it; give the device to a group (e.g. 'lp') "
                                                      "and join that group"));
    case ENXIO:
    case ENODEV: return noPortBehind(call);
    case EISDIR: return Text(QT_TRANSLATE_NOOP("lpt", "%1 — not a parallel port"), {call});
    case EBUSY: return Text(QT_TRANSLATE_NOOP("lpt", "%1 — the port is in use by another program"), {call});
    default: return call;
    }
}

// Only a ppdev node is a parallel port.
Text kindFailure(const std::string& path, const struct stat& st)
{
    if (S_ISREG(st.st_mode)) return Text(QT_TRANSLATE_NOOP("lpt", "%1 is not a parallel port (it is a regular file)"), {path});
    if (!S_ISCHR(st.st_mode))
        return Text(QT_TRANSLATE_NOOP("lpt", "%1 is not a parallel port (it is not a character device)"), {path});
    if (major(st.st_rdev) == PrinterMajor)
        return Text(QT_TRANSLATE_NOOP("lpt", "%1 is not a parallel port but the printer driver's device; use the matching "
                                             "/dev/parportN"),
                    {path});
    if (major(st.st_rdev) != ParportMajor)
        return Text(QT_TRANSLATE_NOOP("lpt", "%1 is not a parallel port (character device %2:%3; parallel ports are "
                                             "/dev/parportN, major 99)"),
                    {path, std::to_string(major(st.st_rdev)), std::to_string(minor(st.st_rdev))});
    return {};
}

Text claimFailure(const std::string& path, int err)
{
    const std::string call = "ioctl(" + path + ", PPCLAIM)";
    switch (err) {
    case EINTR:
        return Text(QT_TRANSLATE_NOOP("lpt", "%1: the port is in use by another program (still held after %2 s); close "
                                             "that program first"),
                    {call, std::to_string(ClaimTimeoutMs / 1000)});
    case ENOTTY:
    case EINVAL: return Text(QT_TRANSLATE_NOOP("lpt", "%1 — not a parallel port"), {SystemError(call, err)});
    case ENXIO:
    case ENODEV: return noPortBehind(SystemError(call, err));
    default: return SystemError(call, err);
    }
}
} // namespace

PpdevPort::PpdevPort(const std::string& path, PpdevSys& sys) : path_(path), sys_(sys)
{
    // Opening some devices acts by itself (a tape rewinds, a watchdog starts), so
    // a node that is not a parallel port is refused before it is opened. A path
    // stat cannot see, open cannot either, nor a directory for writing: the
    // failure of open gives the reason.
    struct stat seen{};
    if (sys_.Stat(path_, &seen) == 0 && !S_ISDIR(seen.st_mode)) {
        const Text failure = kindFailure(path_, seen);
        if (!failure.Empty()) throw PortError(failure);
    }
    fd_ = sys_.Open(path_);
    if (fd_ < 0) {
        const int err = errno;
        throw PortError(openFailure(sys_, path_, err), err);
    }

    // Checked again on what was opened: the node may have been swapped since.
    Text failure;
    int err = 0;
    struct stat st{};
    if (sys_.Fstat(fd_, &st) != 0) {
        err = errno;
        failure = SystemError("fstat(" + path_ + ")", err);
    } else {
        failure = kindFailure(path_, st);
    }
    if (failure.Empty() && sys_.Ioctl(fd_, PPCLAIM, nullptr) != 0) {
        err = errno;
        failure = claimFailure(path_, err);
    }
    if (!failure.Empty()) {
        sys_.Close(fd_);
        fd_ = -1;
        throw PortError(failure, err);
    }
}

PpdevPort::~PpdevPort()
{
    if (fd_ < 0) return;
    if (sys_.Ioctl(fd_, PPRELEASE, nullptr) != 0)
        Notice(SystemError("ioctl(" + path_ + ", PPRELEASE)", errno));
    if (sys_.Close(fd_) != 0) Notice(SystemError("close(" + path_ + ")", errno));
}

void PpdevPort::Write(Register r, uint8_t written)
{
    uint8_t value = written;
    const RegisterOps& ops = opsOf(r);
    if (!ops.write) return;
    // Bit 5 handed to PPWCONTROL makes the driver turn the lines around itself
    // and log a warning each time; PPDATADIR below sets the direction.
    if (r == Register::Control) value &= ~DataReverse;
    if (sys_.Ioctl(fd_, ops.write, &value) != 0) {
        reportFailure(ops.writeName);
        return;
    }
    if (r != Register::Control) return;
    int reverse = (written & DataReverse) ? 1 : 0;
    if (sys_.Ioctl(fd_, PPDATADIR, &reverse) != 0)
        reportFailure("PPDATADIR");
    else
        dataReversed_ = reverse;
}

uint8_t PpdevPort::Read(Register r)
{
    const RegisterOps& ops = opsOf(r);
    uint8_t value = 0xFF;
    if (sys_.Ioctl(fd_, ops.read, &value) != 0) {
        reportFailure(ops.readName);
        return 0xFF; // as floating lines
    }
    if (r == Register::Control && dataReversed_) value |= DataReverse;
    return value;
}

Text PpdevPort::Description() const { return Text(QT_TRANSLATE_NOOP("lpt", "parallel port %1 (ppdev)"), {path_}); }

void PpdevPort::reportFailure(const char* request)
{
    // The callers cannot be told; say it once rather than a thousand times a second.
    const int err = errno;
    if (failureReported_.exchange(true)) return;
    Notice(Text(QT_TRANSLATE_NOOP("lpt", "%1 (further failures are not reported)"),
                {SystemError("ioctl(" + path_ + ", " + request + ")", err)}));
}

} // namespace lpt
