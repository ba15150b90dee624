/*
 * Passes the parallel port's system calls straight to the kernel through one shared object that
 * keeps no state, and adds a time limit on claiming the port and a group lookup whose buffer
 * grows.
 */
#include "PpdevSys.h"

#include "Interruptible.h"

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <vector>

namespace lpt {

namespace {
class RealSys : public PpdevSys {
public:
    int Open(const std::string& path) override { return ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }
    int Fstat(int fd, struct stat* st) override { return ::fstat(fd, st); }
    int Stat(const std::string& path, struct stat* st) override { return ::stat(path.c_str(), st); }
    int Ioctl(int fd, unsigned long request, void* arg) override
    {
        // PPCLAIM can sleep in the kernel while another driver holds the port, so it alone runs
        // under the timeout.
        if (request == PPCLAIM) return CallWithTimeout(ClaimTimeoutMs, [&] { return ::ioctl(fd, request, arg); });
        return ::ioctl(fd, request, arg);
    }
    int Close(int fd) override { return ::close(fd); }
    std::string GroupName(gid_t gid) override
    {
        std::vector<char> buffer(4096);
        struct group entry{};
        struct group* found = nullptr;
        // ERANGE means the entry did not fit: the buffer doubles from 4096 bytes up to 1 MiB. An
        // unknown group leaves `found` null, which gives an empty name.
        while (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
            buffer.resize(buffer.size() * 2);
        return found ? std::string(found->gr_name) : std::string();
    }
};
} // namespace

PpdevSys& RealPpdevSys()
{
    static RealSys sys;
    return sys;
}

} // namespace lpt
