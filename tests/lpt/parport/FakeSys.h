#pragma once
// Recording stand-ins for the system calls of the real-port backends: every
// call becomes one readable line, and the device behind them is whatever the
// test describes. Safe to call from several threads.
#include "parport/PortIoSys.h"
#include "parport/PpdevSys.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/sysmacros.h>
#include <vector>

class FakePpdevSys : public lpt::PpdevSys {
public:
    struct Node {
        mode_t mode = S_IFCHR | 0660;
        dev_t rdev = makedev(99, 0); // a ppdev node
        gid_t gid = 7;
        int openErrno = 0;  // open fails with it
        int claimErrno = 0; // PPCLAIM fails with it
    };
    std::map<std::string, Node> Nodes; // the paths that exist
    std::map<gid_t, std::string> Groups{{7, "lp"}, {0, "root"}};
    uint8_t Data = 0x00, Status = 0x7F, Control = 0x0C; // the registers the ioctls reach
    bool Reversed = false;                               // the data lines' direction
    int RegisterErrno = 0; // register ioctls fail with it

    int Open(const std::string& path) override;
    int Fstat(int fd, struct stat* st) override;
    int Stat(const std::string& path, struct stat* st) override;
    int Ioctl(int fd, unsigned long request, void* arg) override;
    int Close(int fd) override;
    std::string GroupName(gid_t gid) override;

    std::vector<std::string> Calls() const;
    std::vector<std::string> CallsStartingWith(const std::string& head) const;
    size_t OpenDescriptors() const;

private:
    void record(const std::string& call);

    mutable std::mutex m_;
    std::vector<std::string> calls_;
    std::map<int, std::string> open_; // descriptor to path
    int nextFd_ = 3;
};

class FakePortIoSys : public lpt::PortIoSys {
public:
    uint8_t Value = 0x87;       // what every inb returns
    int IopermErrno = 0;        // ioperm(..., 1) fails with it
    int GrantsBeforeFailure = -1; // this many grants succeed, then IopermErrno applies; -1: from the start

    int Ioperm(unsigned long from, unsigned long num, int turnOn) override;
    void Outb(uint8_t value, uint16_t port) override;
    uint8_t Inb(uint16_t port) override;

    std::vector<std::string> Calls() const;

private:
    void record(const std::string& call);

    mutable std::mutex m_;
    std::vector<std::string> calls_;
    int grants_ = 0;
};

std::string Hex(unsigned value, int width);
