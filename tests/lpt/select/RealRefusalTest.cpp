// Refusals through the real system calls: what a user gets for a missing node,
// a file that is not a port, an unknown value, a node they may not open, and
// direct I/O without the raw-I/O capability. None of these may touch an I/O
// port, and none may end on the simulated port.
#include "ChildProcess.h"
#include "select/PortSelect.h"
#include "sim/SimPort.h"

#include <cstdlib>
#include <fcntl.h>
#include <glob.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

bool SimExists(const std::string& name)
{
    return access(lpt::SimPort::FileOf(name).c_str(), F_OK) == 0;
}

bool AnyParportNode()
{
    glob_t found{};
    const bool any = glob("/dev/parport*", 0, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

class RealRefusal : public ::testing::Test {
protected:
    RealRefusal()
    {
        char pattern[] = "/tmp/lpt-refusal-XXXXXX";
        dir_ = mkdtemp(pattern);
        sys.defaultSim = "refusal-" + std::to_string(getpid());
        lpt::SimPort::Unlink(sys.defaultSim);
    }
    ~RealRefusal() override
    {
        lpt::SimPort::Unlink(sys.defaultSim);
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    std::string makeFile(const std::string& name, mode_t mode)
    {
        const std::string path = dir_ + "/" + name;
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, "x", 1), 1);
        close(fd);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }

    std::string dir_;
    lpt::PortSystem sys; // the real system calls
};

TEST_F(RealRefusal, NodesThatAreNotUsablePortsAreRefusedWithTheReason)
{
    const std::string file = makeFile("parport0", 0644);
    struct Case {
        std::string value;
        std::string message;
    };
    const Case cases[] = {
        {"/dev/nonexistent", "LPT port: LPT_PORT=/dev/nonexistent cannot be used: open(/dev/nonexistent): No such "
                             "file or directory — no such device"},
        {"/dev/parport77", "LPT port: LPT_PORT=/dev/parport77 cannot be used: open(/dev/parport77): No such file or "
                           "directory — no such device; load the drivers (modprobe parport_pc ppdev)"},
        {file, "LPT port: LPT_PORT=" + file + " cannot be used: " + file + " is not a parallel port (it is a regular file)"},
        {"/dev/null", "LPT port: LPT_PORT=/dev/null cannot be used: /dev/null is not a parallel port (character "
                      "device 1:3; parallel ports are /dev/parportN, major 99)"},
        {dir_, "LPT port: LPT_PORT=" + dir_ + " cannot be used: open(" + dir_ + "): Is a directory — not a parallel port"},
        {"lpt1", "LPT port: LPT_PORT='lpt1' is not a port this program knows"},
        {"io:0x60", "LPT port: LPT_PORT=io:0x60 cannot be used: 0x060 belongs to the system board's own devices"},
    };
    for (const Case& c : cases) {
        lpt::PortChoice choice = lpt::ChoosePort(c.value.c_str(), sys);
        EXPECT_FALSE(choice.port) << c.value;
        EXPECT_THAT(choice.message.English(), StartsWith(c.message));
    }
    EXPECT_FALSE(SimExists(sys.defaultSim));
    struct stat st{};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 1) << "the file given as a port is left as it was";
}

// The real system calls, with one path passed off as a ppdev node by stat so
// that a plain file can stand for a node the user may not open.
class PretendPpdevNode : public lpt::PpdevSys {
public:
    explicit PretendPpdevNode(std::string path) : path_(std::move(path)) {}
    int Open(const std::string& path) override { return real_.Open(path); }
    int Fstat(int fd, struct stat* st) override { return real_.Fstat(fd, st); }
    int Stat(const std::string& path, struct stat* st) override
    {
        const int result = real_.Stat(path, st);
        if (result == 0 && path == path_) {
            st->st_mode = S_IFCHR | (st->st_mode & 07777);
            st->st_rdev = makedev(99, 0);
        }
        return result;
    }
    int Ioctl(int fd, unsigned long request, void* arg) override { return real_.Ioctl(fd, request, arg); }
    int Close(int fd) override { return real_.Close(fd); }
    std::string GroupName(gid_t gid) override { return real_.GroupName(gid); }

private:
    std::string path_;
    lpt::PpdevSys& real_ = lpt::RealPpdevSys();
};

TEST_F(RealRefusal, ANodeTheUserMayNotOpenNamesTheGroupToJoin)
{
    // The group the node belongs to: lp where it exists and we may give the file to it.
    const std::string node = makeFile("parport0", 0000);
    const group* lp = getgrnam("lp");
    if (geteuid() == 0 && lp) {
        ASSERT_EQ(chown(node.c_str(), 65534, lp->gr_gid), 0);
    }
    struct stat st{};
    ASSERT_EQ(stat(node.c_str(), &st), 0);
    const group* owner = getgrgid(st.st_gid);
    ASSERT_TRUE(owner);
    const std::string groupName = owner->gr_name;

    PretendPpdevNode pretend(node);
    sys.ppdev = &pretend;
    const ChildResult child = RunInChild([&] {
        // Root opens anything; without these it is held to the mode bits like anyone else.
        if (!DropCapabilities({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})) _exit(ChildSetupFailed);
        lpt::PortChoice choice = lpt::ChoosePort(node.c_str(), sys);
        return std::string(choice.port ? "OPENED " : "") + choice.message.English();
    });
    ASSERT_EQ(child.exitCode, 0) << child.output;
    if (st.st_gid == 0) {
        EXPECT_THAT(child.output, HasSubstr("Permission denied — only root may open it"));
    } else {
        EXPECT_EQ(child.output, "LPT port: LPT_PORT=" + node + " cannot be used: open(" + node +
                                    "): Permission denied — add yourself to the group '" + groupName +
                                    "' and log in again");
    }
}

// Every open of `path` after construction, as the kernel reports it.
class OpenWatch {
public:
    explicit OpenWatch(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(inotify_add_watch(fd_, path.c_str(), IN_OPEN), 0) << path;
    }
    ~OpenWatch() { close(fd_); }
    int Opens() const
    {
        alignas(inotify_event) char buffer[4096];
        int opens = 0;
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                opens += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
        return opens;
    }

private:
    int fd_;
};

TEST_F(RealRefusal, AFileOrATerminalGivenAsThePortIsNeverOpened)
{
    // Opening some devices acts by itself (a terminal may become the
    // controlling one, a tape rewinds): what is not a port is refused unopened.
    const std::string file = makeFile("port", 0666);
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    struct stat tty{};
    ASSERT_EQ(stat(terminal.c_str(), &tty), 0);
    const std::string ttyNumbers = std::to_string(major(tty.st_rdev)) + ":" + std::to_string(minor(tty.st_rdev));
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {file, "LPT port: LPT_PORT=" + file + " cannot be used: " + file + " is not a parallel port (it is a regular file)"},
        {terminal, "LPT port: LPT_PORT=" + terminal + " cannot be used: " + terminal +
                       " is not a parallel port (character device " + ttyNumbers +
                       "; parallel ports are /dev/parportN, major 99)"},
    };
    for (const Case& c : cases) {
        OpenWatch watch(c.path);
        lpt::PortChoice choice = lpt::ChoosePort(c.path.c_str(), sys);
        EXPECT_FALSE(choice.port) << c.path;
        EXPECT_EQ(choice.message.English(), c.message);
        EXPECT_EQ(watch.Opens(), 0) << c.path << " was opened";
    }
    close(master);
}

TEST_F(RealRefusal, DirectIoWithoutTheRawIoCapabilityIsRefused)
{
    // As root with the capability the grant would succeed: only a process that
    // has given the capability up for good may ask, and it never uses the port.
    const ChildResult child = RunInChild([&] {
        if (!DropCapabilities({CAP_SYS_RAWIO})) _exit(ChildSetupFailed);
        lpt::PortChoice choice = lpt::ChoosePort("io", sys);
        if (choice.port) {
            choice.port.release(); // never destroyed, never used: no register is touched
            return "OPENED " + choice.message.English();
        }
        return choice.message.English();
    });
    ASSERT_EQ(child.exitCode, 0) << "child could not drop CAP_SYS_RAWIO or crashed: " << child.output;
    EXPECT_THAT(child.output, StartsWith("LPT port: LPT_PORT=io cannot be used: ioperm(0x378, 3, 1): "));
    // Where the kernel offers ioperm the capability is what is missing; some
    // kernels (this test machine's among them) offer no direct port I/O at all.
    EXPECT_THAT(child.output, AnyOf(HasSubstr("Operation not permitted — direct port I/O needs the raw-I/O "
                                              "capability CAP_SYS_RAWIO"),
                                    HasSubstr("Function not implemented — this system offers no direct port I/O")));
    EXPECT_FALSE(SimExists(sys.defaultSim));
}

TEST_F(RealRefusal, UnsetOnAMachineWithoutParallelPortsUsesTheSimulatedPort)
{
    // A claim would set a real port's control lines: only where there is none.
    if (AnyParportNode()) GTEST_SKIP() << "this machine has /dev/parport nodes";
    lpt::PortChoice choice = lpt::ChoosePort(nullptr, sys);
    ASSERT_TRUE(choice.port) << choice.message.English();
    EXPECT_EQ(choice.message.English(), "LPT port: " + choice.port->Describe() +
                                  " (LPT_PORT is not set and there is no parallel port device /dev/parportN)");
    EXPECT_TRUE(SimExists(sys.defaultSim));
}

} // namespace
