/*
 * Hands each call straight to the kernel, leaving the result and errno to the caller, and adds two
 * look-ups of its own: the chip nodes found in /dev and the board's device-tree strings. The one
 * shared object holds no state.
 */
#include "GpioSys.h"

#include "GroupName.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <poll.h>
#include <unistd.h>

namespace lpt {

namespace {
// gpiochipN: the number, or -1 for any other name.
long chipNumber(const std::string& name)
{
    const std::string head = "gpiochip";
    // "gpiochip12" gives 12; "gpiochip" alone and "gpiochip1x" give -1, the latter because strtol
    // stops before the end.
    if (name.rfind(head, 0) != 0 || name.size() == head.size()) return -1;
    char* end = nullptr;
    const long n = std::strtol(name.c_str() + head.size(), &end, 10);
    return *end == '\0' && n >= 0 ? n : -1;
}

class RealSys : public GpioSys {
public:
    int Open(const std::string& path) override { return ::open(path.c_str(), O_RDWR | O_CLOEXEC); }
    int Ioctl(int fd, unsigned long request, void* arg) override { return ::ioctl(fd, request, arg); }
    int Close(int fd) override { return ::close(fd); }
    ssize_t Read(int fd, void* buf, size_t size) override { return ::read(fd, buf, size); }
    int Poll(int fd, int timeoutMs) override
    {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, timeoutMs);
    }
    int Stat(const std::string& path, struct stat* st) override { return ::stat(path.c_str(), st); }
    std::string GroupName(gid_t gid) override { return GroupNameOf(gid); }
    std::vector<std::string> Chips() override
    {
        std::vector<long> numbers;
        if (DIR* dev = ::opendir("/dev")) {
            while (const dirent* e = ::readdir(dev))
                if (const long n = chipNumber(e->d_name); n >= 0) numbers.push_back(n);
            ::closedir(dev);
        }
        // readdir promises no order, and sorting the names as text would put gpiochip10 before
        // gpiochip2, changing which chip counts as first.
        std::sort(numbers.begin(), numbers.end());
        std::vector<std::string> paths;
        for (long n : numbers) paths.push_back("/dev/gpiochip" + std::to_string(n));
        return paths;
    }
    std::string DeviceTreeCompatible() override
    {
        // Binary, as the NULs between the strings must survive. Without the file the stream fails
        // to open and the result is empty.
        std::ifstream in("/sys/firmware/devicetree/base/compatible", std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        return text.str();
    }
};
} // namespace

GpioSys& RealGpioSys()
{
    static RealSys sys;
    return sys;
}

} // namespace lpt
