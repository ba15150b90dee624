#pragma once
// The system calls the ppdev backend makes, behind one small interface so the
// backend can be exercised against a recording fake where no port exists.
// Each call returns what the system call returns and leaves errno as it does.
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace lpt {

class PpdevSys {
public:
    virtual ~PpdevSys() = default;
    // open(path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC): no wait and no
    // controlling terminal, should the path turn out to be another device.
    virtual int Open(const std::string& path) = 0;
    virtual int Fstat(int fd, struct stat* st) = 0;
    // stat(path): what the node is before it is opened, and whose group may
    // open a node we may not.
    virtual int Stat(const std::string& path, struct stat* st) = 0;
    // ioctl(fd, request, arg). A claim of a port another program holds would
    // wait for as long as that program runs; this one gives up after
    // ClaimTimeoutMs with EINTR instead.
    virtual int Ioctl(int fd, unsigned long request, void* arg) = 0;
    virtual int Close(int fd) = 0;
    // The name of group `gid`; empty when it has none.
    virtual std::string GroupName(gid_t gid) = 0;
};

constexpr int ClaimTimeoutMs = 1000;

// The real calls.
PpdevSys& RealPpdevSys();

} // namespace lpt
