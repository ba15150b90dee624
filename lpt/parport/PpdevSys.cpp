#include "PpdevSys.h"

#include "GroupName.h"
#include "Interruptible.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace lpt {

namespace {
class RealSys : public PpdevSys {
public:
    int Open(const std::string& path) override { return ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }
    int Fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
    int Stat(const std::string& path, struct stat* st) override { return ::stat(path.c_str(), st); }
    int Ioctl(int fd, unsigned long request, void* arg) override
    {
        if (request == PPCLAIM) return CallWithTimeout(ClaimTimeoutMs, [&] { return ::ioctl(fd, request, arg); });
        return ::ioctl(fd, request, arg);
    }
    int Close(int fd) override { return ::close(fd); }
    std::string GroupName(gid_t gid) override { return GroupNameOf(gid); }
};
} // namespace

PpdevSys& RealPpdevSys()
{
    static RealSys sys;
    return sys;
}

} // namespace lpt
