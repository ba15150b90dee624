#pragma once
// A recording stand-in for the GPIO backend's system calls: chips described by
// the test, each call one readable line, and the lines' levels as a board
// would see them. Safe to call from several threads.
#include "gpio/GpioSys.h"

#include <cstdint>
#include <linux/gpio.h>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class FakeGpioSys : public lpt::GpioSys {
public:
    struct Line {
        std::string name;
        bool used = false;    // held by a request
        std::string consumer; // whose, as the kernel reports it
        bool level = true;    // on the pin: driven by an output, or by the outside on an input
        bool output = false;
        uint64_t flags = 0;   // as the last request set them
    };
    struct Chip {
        std::string label;
        std::vector<Line> lines;
        gid_t gid = 997;
        int openErrno = 0;
        bool gpio = true; // answers GPIO_GET_CHIPINFO_IOCTL
        int v2Errno = 0;  // the v2 ioctls fail with it (ENOTTY, EINVAL: a kernel before 5.10)
    };
    std::map<std::string, Chip> Nodes; // the chips' paths
    std::map<gid_t, std::string> Groups{{997, "gpio"}, {0, "root"}};
    gpio_v2_line_request LastRequest{};
    std::string Compatible; // the board's device tree: NUL-separated, as the kernel shows it

    // A chip with lines named `names` at offsets 0, 1, ...
    static Chip ChipWith(const std::string& label, const std::vector<std::string>& names);
    // A chip named like a Raspberry Pi's: GPIO0 to GPIO(count-1).
    static Chip PiChip(const std::string& label, int count = 28);

    int Open(const std::string& path) override;
    int Ioctl(int fd, unsigned long request, void* arg) override;
    int Close(int fd) override;
    // Hands out Events (all that fit), or fails with EAGAIN when there are none.
    ssize_t Read(int fd, void* buf, size_t size) override;
    std::vector<gpio_v2_line_event> Events; // edges waiting on the line request
    int Poll(int fd, int timeoutMs) override; // 1 while Events has any, at once
    int Stat(const std::string& path, struct stat* st) override;
    std::string GroupName(gid_t gid) override;
    std::vector<std::string> Chips() override;
    std::string DeviceTreeCompatible() override { return Compatible; }

    // The line named `name` on the chip at `path`.
    Line& LineNamed(const std::string& path, const std::string& name);
    std::vector<std::string> Calls() const;
    std::vector<std::string> CallsStartingWith(const std::string& head) const;
    size_t OpenDescriptors() const;

private:
    struct Open_ {
        std::string path;
        std::vector<unsigned> offsets; // empty: the chip itself, else a line request
    };
    int chipIoctl(const std::string& path, unsigned long request, void* arg, std::string& call);
    int requestIoctl(const Open_& open, unsigned long request, void* arg, std::string& call);

    mutable std::recursive_mutex m_;
    std::vector<std::string> calls_;
    std::map<int, Open_> open_;
    int nextFd_ = 3;
};
