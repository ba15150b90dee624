/*
 * Answers the calls of the two system-call interfaces from in-memory state and keeps a text line
 * for each of them except GroupName. On the ppdev side a path leads to a Node, Open ties a new
 * descriptor to that path, and later calls go from descriptor to path to Node, so Open has to come
 * first. The error fields in the Node and the fake decide which step fails, with errno set and -1
 * returned as the real calls do. One mutex guards the call list and the descriptors, while the
 * public fields are plain members that a test sets directly.
 */
#include "FakeSys.h"

#include <cerrno>
#include <cstdio>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

std::string Hex(unsigned value, int width)
{
    // Width is a minimum, not a limit: Hex(0x378, 2) still gives "0x378". Eight digits with prefix
    // and terminator take 11 of the 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", width, value);
    return text;
}

namespace {
struct IoctlName {
    unsigned long request;
    const char* name;
};
constexpr IoctlName IoctlNames[] = {
    {PPCLAIM, "PPCLAIM"},     {PPRELEASE, "PPRELEASE"},   {PPWDATA, "PPWDATA"},     {PPRDATA, "PPRDATA"},
    {PPRSTATUS, "PPRSTATUS"}, {PPWCONTROL, "PPWCONTROL"}, {PPRCONTROL, "PPRCONTROL"}, {PPDATADIR, "PPDATADIR"},
};

std::string nameOf(unsigned long request)
{
    for (const auto& n : IoctlNames)
        if (n.request == request) return n.name;
    return Hex(static_cast<unsigned>(request), 8);
}

int fail(int err)
{
    errno = err;
    return -1;
}
} // namespace

// Takes no lock, because its callers already hold m_ and a std::mutex cannot be locked twice by
// one thread.
void FakePpdevSys::record(const std::string& call) { calls_.push_back(call); }

int FakePpdevSys::Open(const std::string& path)
{
    std::lock_guard lock(m_);
    record("open " + path);
    const auto node = Nodes.find(path);
    if (node == Nodes.end()) return fail(ENOENT);
    // A refused open uses up no number, so the first one that succeeds gets 3.
    if (node->second.openErrno) return fail(node->second.openErrno);
    open_[nextFd_] = path;
    return nextFd_++;
}

int FakePpdevSys::Fstat(int fd, struct stat* st)
{
    std::lock_guard lock(m_);
    record("fstat " + std::to_string(fd));
    const auto f = open_.find(fd);
    if (f == open_.end()) return fail(EBADF);
    const Node& node = Nodes.at(f->second);
    *st = {};
    st->st_mode = node.mode;
    st->st_rdev = node.rdev;
    st->st_gid = node.gid;
    return 0;
}

int FakePpdevSys::Stat(const std::string& path, struct stat* st)
{
    std::lock_guard lock(m_);
    record("stat " + path);
    // openErrno plays no part here: a node that refuses to open can still be examined by path.
    const auto node = Nodes.find(path);
    if (node == Nodes.end()) return fail(ENOENT);
    *st = {};
    st->st_mode = node->second.mode;
    st->st_rdev = node->second.rdev;
    st->st_gid = node->second.gid;
    return 0;
}

int FakePpdevSys::Ioctl(int fd, unsigned long request, void* arg)
{
    std::lock_guard lock(m_);
    const auto f = open_.find(fd);
    std::string call = "ioctl " + std::to_string(fd) + " " + nameOf(request);
    // The argument is read before the descriptor is checked, so a call on a closed descriptor is
    // recorded with its value too.
    if (request == PPWDATA || request == PPWCONTROL) call.append(" ").append(Hex(*static_cast<uint8_t*>(arg), 2));
    if (request == PPDATADIR) call.append(" ").append(std::to_string(*static_cast<int*>(arg)));
    record(call);
    if (f == open_.end()) return fail(EBADF);
    if (request == PPCLAIM) return Nodes.at(f->second).claimErrno ? fail(Nodes.at(f->second).claimErrno) : 0;
    if (request == PPRELEASE) return 0;
    // Placed after claim and release, so a port can still be claimed and given back while its
    // registers fail.
    if (RegisterErrno) return fail(RegisterErrno);
    if (request == PPDATADIR) {
        Reversed = *static_cast<int*>(arg) != 0;
        return 0;
    }
    auto* value = static_cast<uint8_t*>(arg);
    switch (request) {
    case PPWDATA: Data = *value; return 0;
    case PPWCONTROL: // the driver keeps the four output lines only, and bit 5 turns the data lines around
        // Writing 0x2B leaves Control at 0x0B and sets Reversed. A later 0x0B does not clear
        // Reversed; only PPDATADIR with 0 does.
        Control = *value & 0x0F;
        if (*value & 0x20) Reversed = true;
        return 0;
    case PPRDATA: *value = Data; return 0;
    case PPRSTATUS: *value = Status; return 0;
    case PPRCONTROL: *value = Control; return 0;
    default: return fail(EINVAL);
    }
}

int FakePpdevSys::Close(int fd)
{
    std::lock_guard lock(m_);
    record("close " + std::to_string(fd));
    return open_.erase(fd) ? 0 : fail(EBADF);
}

std::string FakePpdevSys::GroupName(gid_t gid)
{
    const auto g = Groups.find(gid);
    return g == Groups.end() ? std::string() : g->second;
}

std::vector<std::string> FakePpdevSys::Calls() const
{
    std::lock_guard lock(m_);
    return calls_;
}

std::vector<std::string> FakePpdevSys::CallsStartingWith(const std::string& head) const
{
    std::vector<std::string> found;
    // Calls() locks and hands back a copy, so this method must not hold m_ itself.
    for (const auto& c : Calls())
        if (c.rfind(head, 0) == 0) found.push_back(c);
    return found;
}

size_t FakePpdevSys::OpenDescriptors() const
{
    std::lock_guard lock(m_);
    return open_.size();
}

void FakePortIoSys::record(const std::string& call) { calls_.push_back(call); }

int FakePortIoSys::Ioperm(unsigned long from, unsigned long num, int turnOn)
{
    std::lock_guard lock(m_);
    record("ioperm " + Hex(static_cast<unsigned>(from), 3) + " " + std::to_string(num) + " " + std::to_string(turnOn));
    if (!turnOn || !IopermErrno) return 0;
    // With GrantsBeforeFailure at 2, the first two requests succeed and the third fails; the
    // default -1 skips this branch.
    if (GrantsBeforeFailure >= 0 && grants_ < GrantsBeforeFailure) {
        ++grants_;
        return 0;
    }
    return fail(IopermErrno);
}

void FakePortIoSys::Outb(uint8_t value, uint16_t port)
{
    std::lock_guard lock(m_);
    record("outb " + Hex(value, 2) + " " + Hex(port, 3));
}

uint8_t FakePortIoSys::Inb(uint16_t port)
{
    std::lock_guard lock(m_);
    record("inb " + Hex(port, 3));
    return Value;
}

std::vector<std::string> FakePortIoSys::Calls() const
{
    std::lock_guard lock(m_);
    return calls_;
}
