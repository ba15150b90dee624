#pragma once
// The system calls the GPIO backend makes, behind one small interface so the
// backend and the choice of chip can be exercised against a recording fake
// where no GPIO chip exists. Each call returns what the system call returns
// and leaves errno as it does.
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace lpt {

class GpioSys {
public:
    virtual ~GpioSys() = default;
    // open(path, O_RDWR | O_CLOEXEC)
    virtual int Open(const std::string& path) = 0;
    // ioctl(fd, request, arg): the chip's and the line request's ioctls of <linux/gpio.h>.
    virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;
    virtual int Close(int fd) = 0;
    // read(fd, buf, size) on a line request: its edge events (gpio_v2_line_event),
    // waiting for the first.
    virtual ssize_t Read(int fd, void* buf, size_t size) = 0;
    // poll(fd, POLLIN, timeoutMs): 1 when a Read would not wait, 0 when none came.
    virtual int Poll(int fd, int timeoutMs) = 0;
    // stat(path): whose group may open a chip we may not.
    virtual int Stat(const std::string& path, struct stat* st) = 0;
    // The name of group `gid`; empty when it has none.
    virtual std::string GroupName(gid_t gid) = 0;
    // The chips' nodes, /dev/gpiochipN in the order of N.
    virtual std::vector<std::string> Chips() = 0;
    // The board's device-tree compatible strings as the kernel shows them
    // (/sys/firmware/devicetree/base/compatible: NUL-separated, the board
    // first); empty on a machine without a device tree.
    virtual std::string DeviceTreeCompatible() = 0;
};

// The real calls.
GpioSys& RealGpioSys();

} // namespace lpt
