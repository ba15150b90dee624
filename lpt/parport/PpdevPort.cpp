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

std::string loadDriversHint() { return "load the drivers (modprobe parport_pc ppdev) and see which ports exist: ls /dev/parport*"; }

std::string groupHint(PpdevSys& sys, const std::string& path)
{
    return JoinGroupHint(sys, path, "only root may open it; give the device to a group (e.g. 'lp') and join that group");
}

std::string openFailure(PpdevSys& sys, const std::string& path, int err)
{
    std::string text = "open(" + path + "): " + std::strerror(err);
    switch (err) {
    case ENOENT:
        return text + " — no such device" + (isParportPath(path) ? "; " + loadDriversHint() : "");
    case EACCES:
    case EPERM: return text + " — " + groupHint(sys, path);
    case ENXIO:
    case ENODEV: return text + " — no parallel port behind this device; " + loadDriversHint();
    case EISDIR: return text + " — not a parallel port";
    case EBUSY: return text + " — the port is in use by another program";
    default: return text;
    }
}

// Only a ppdev node is a parallel port.
std::string kindFailure(const std::string& path, const struct stat& st)
{
    const std::string head = path + " is not a parallel port";
    if (S_ISREG(st.st_mode)) return head + " (it is a regular file)";
    if (!S_ISCHR(st.st_mode)) return head + " (it is not a character device)";
    if (major(st.st_rdev) == PrinterMajor)
        return head + " but the printer driver's device; use the matching /dev/parportN";
    if (major(st.st_rdev) != ParportMajor)
        return head + " (character device " + std::to_string(major(st.st_rdev)) + ":" +
               std::to_string(minor(st.st_rdev)) + "; parallel ports are /dev/parportN, major 99)";
    return {};
}

std::string claimFailure(const std::string& path, int err)
{
    const std::string call = "ioctl(" + path + ", PPCLAIM): ";
    switch (err) {
    case EINTR:
        return call + "the port is in use by another program (still held after " +
               std::to_string(ClaimTimeoutMs / 1000) + " s); close that program first";
    case ENOTTY:
    case EINVAL: return call + std::strerror(err) + " — not a parallel port";
    case ENXIO:
    case ENODEV: return call + std::strerror(err) + " — no parallel port behind this device; " + loadDriversHint();
    default: return call + std::strerror(err);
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
        const std::string failure = kindFailure(path_, seen);
        if (!failure.empty()) throw PortError(failure);
    }
    fd_ = sys_.Open(path_);
    if (fd_ < 0) {
        const int err = errno;
        throw PortError(openFailure(sys_, path_, err), err);
    }

    // Checked again on what was opened: the node may have been swapped since.
    std::string failure;
    int err = 0;
    struct stat st{};
    if (sys_.Fstat(fd_, &st) != 0) {
        err = errno;
        failure = "fstat(" + path_ + "): " + std::strerror(err);
    } else {
        failure = kindFailure(path_, st);
    }
    if (failure.empty() && sys_.Ioctl(fd_, PPCLAIM, nullptr) != 0) {
        err = errno;
        failure = claimFailure(path_, err);
    }
    if (!failure.empty()) {
        sys_.Close(fd_);
        fd_ = -1;
        throw PortError(failure, err);
    }
}

PpdevPort::~PpdevPort()
{
    if (fd_ < 0) return;
    if (sys_.Ioctl(fd_, PPRELEASE, nullptr) != 0)
        std::fprintf(stderr, "LPT port: ioctl(%s, PPRELEASE): %s\n", path_.c_str(), std::strerror(errno));
    if (sys_.Close(fd_) != 0) std::fprintf(stderr, "LPT port: close(%s): %s\n", path_.c_str(), std::strerror(errno));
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

std::string PpdevPort::Describe() const { return "parallel port " + path_ + " (ppdev)"; }

void PpdevPort::reportFailure(const char* request)
{
    // The callers cannot be told; say it once rather than a thousand times a second.
    const int err = errno;
    if (failureReported_.exchange(true)) return;
    std::fprintf(stderr, "LPT port: ioctl(%s, %s): %s (further failures are not reported)\n", path_.c_str(),
                 request, std::strerror(err));
}

} // namespace lpt
