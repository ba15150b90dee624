// Refusals through the real system calls: what a user gets for a missing node,
// a file that is not a port, an unknown value, a node they may not open, and
// direct I/O without the raw-I/O capability. None of these may touch an I/O
// port, and none may end on the simulated port.
#include "ChildProcess.h"
#include "PortSelect.h"
#include "SimPort.h"

#include <cstdlib>
#include <fcntl.h>
#include <glob.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

bool SimExists(const std::string& name)
{
    return access(("/dev/shm/lptsim." + std::to_string(getuid()) + "." + name).c_str(), F_OK) == 0;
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
        EXPECT_THAT(choice.message, StartsWith(c.message));
    }
    EXPECT_FALSE(SimExists(sys.defaultSim));
    struct stat st{};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 1) << "the file given as a port is left as it was";
}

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

    const ChildResult child = RunInChild([&] {
        // Root opens anything; without these it is held to the mode bits like anyone else.
        if (!DropCapabilities({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})) _exit(ChildSetupFailed);
        lpt::PortChoice choice = lpt::ChoosePort(node.c_str(), sys);
        return std::string(choice.port ? "OPENED " : "") + choice.message;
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

TEST_F(RealRefusal, DirectIoWithoutTheRawIoCapabilityIsRefused)
{
    // As root with the capability the grant would succeed: only a process that
    // has given the capability up for good may ask, and it never uses the port.
    const ChildResult child = RunInChild([&] {
        if (!DropCapabilities({CAP_SYS_RAWIO})) _exit(ChildSetupFailed);
        lpt::PortChoice choice = lpt::ChoosePort("io", sys);
        if (choice.port) {
            choice.port.release(); // never destroyed, never used: no register is touched
            return "OPENED " + choice.message;
        }
        return choice.message;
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
    ASSERT_TRUE(choice.port) << choice.message;
    EXPECT_EQ(choice.message, "LPT port: " + choice.port->Describe() +
                                  " (LPT_PORT is not set and there is no parallel port device /dev/parportN)");
    EXPECT_TRUE(SimExists(sys.defaultSim));
}

} // namespace
