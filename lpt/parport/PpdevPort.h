#pragma once
// A real printer port through the kernel's ppdev driver (/dev/parportN): the
// port is claimed for the whole run and each register operation is one ioctl.
// Needs no root, only read and write access to the device node.
#include "PortBackend.h"
#include "PortError.h"
#include "PpdevSys.h"

#include <atomic>
#include <string>

namespace lpt {

class PpdevPort : public PortBackend {
public:
    // Opens and claims the port; raises PortError naming the device and the
    // reason (no such device, permission denied and the group to join, not a
    // parallel port, in use by another program...).
    explicit PpdevPort(const std::string& path, PpdevSys& sys = RealPpdevSys());
    // Releases the port and closes the device.
    ~PpdevPort() override;
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    // The kernel serialises the ioctls of every ppdev device, so the timer
    // thread and the window's thread may call these at once.
    void Write(Register r, uint8_t value) override;
    uint8_t Read(Register r) override;
    std::string Describe() const override { return Description().English(); }
    Text Description() const override;
    std::string ShortName() const override { return path_; }

private:
    void reportFailure(const char* request);

    std::string path_;
    PpdevSys& sys_;
    int fd_ = -1;
    std::atomic<bool> dataReversed_ = false; // control bit 5 as last written
    std::atomic<bool> failureReported_ = false;
};

} // namespace lpt
