// The simulated port's lock: every wait bounded to a second, every way it can be
// broken a clear refusal, never a write done without it; readers never need it.
#include "LptsimRun.h"
#include "PrivatePort.h"
#include "SimShared.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using lpt::Register;
using lpt::SimPort;
using lpt::SimShared;

namespace {
// The port's memory as a test reaches into it to break it.
class Mapped {
public:
    explicit Mapped(const std::string& file)
    {
        const int fd = open(file.c_str(), O_RDWR);
        if (fd < 0) return;
        void* m = mmap(nullptr, sizeof(SimShared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (m != MAP_FAILED) s_ = static_cast<SimShared*>(m);
    }
    ~Mapped()
    {
        if (s_) munmap(s_, sizeof(SimShared));
    }
    SimShared* operator->() const { return s_; }
    explicit operator bool() const { return s_ != nullptr; }

private:
    SimShared* s_ = nullptr;
};

void stopHere(lpt::JournalWriteStage stage)
{
    if (stage == lpt::JournalWriteStage::Filled) raise(SIGSTOP);
}

// Every way the port can be asked for, when its lock cannot be had: opening it and
// writing refused with `said` within the bound, nothing written without the lock;
// a port already open reads on (data 0x5A, written before the lock was lost).
void expectRefusedEverywhere(PrivatePort& port, const std::string& said)
{
    const ToolRun show = lptsim(port.Name(), {"show"});
    ASSERT_NE(show.exitCode, -1) << "lptsim show waits for ever";
    EXPECT_EQ(show.exitCode, 1) << "lptsim show did not give up: " << show.err.toStdString();
    EXPECT_TRUE(show.err.contains(QString::fromStdString(said))) << show.err.toStdString();
    EXPECT_TRUE(show.err.contains(QString::fromStdString(port.Port().File()))) << show.err.toStdString();
    EXPECT_EQ(show.out, "");

    try {
        SimPort again(port.Name());
        ADD_FAILURE() << "opened over a lock it cannot have";
    } catch (const lpt::PortError& e) {
        EXPECT_NE(std::string(e.what()).find(said), std::string::npos) << e.what();
    }
    EXPECT_THROW(port.Port().Set(Register::Status, 0), lpt::PortError);
    EXPECT_EQ(port.Port().Read(Register::Data), 0x5A);
    EXPECT_EQ(port.Writes(Register::Data), std::vector<uint8_t>{0x5A});
}
} // namespace

TEST(PortLock, AHolderStoppedInsideAWriteIsNamedAndWaitedForAtMostASecond)
{
    PrivatePort port;
    port.Port().Write(Register::Data, 0x5A);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SimPort mine(port.Name());
        SimPort::SetJournalWriteHook(stopHere);
        mine.Write(Register::Data, 0xEE);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status));

    expectRefusedEverywhere(port, "held for over a second by thread " + std::to_string(child) + ", which is stopped");

    // Its end frees the port; the write it left half-made is not in the journal.
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    port.Port().Write(Register::Control, 5);
    EXPECT_EQ(port.Writes(Register::Control), std::vector<uint8_t>{5});
    EXPECT_EQ(port.Writes(Register::Data), std::vector<uint8_t>{0x5A});
}

TEST(PortLock, ALockMarkedAsHeldByAThreadThatIsGoneIsADamagedPort)
{
    PrivatePort port;
    port.Port().Write(Register::Data, 0x5A);
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    {
        Mapped m(port.Port().File());
        ASSERT_TRUE(m);
        m->lock.__data.__lock = gone; // held, with no sign that its holder died
        m->lock.__data.__owner = gone;
    }
    expectRefusedEverywhere(port, "by thread " + std::to_string(gone) + ", which no longer exists: the port is damaged; remove " +
                                      port.Port().File());
}

TEST(PortLock, AGarbageLockIsADamagedPort)
{
    PrivatePort port;
    port.Port().Write(Register::Data, 0x5A);
    {
        Mapped m(port.Port().File());
        ASSERT_TRUE(m);
        memset(static_cast<void*>(&m->lock), 0xA5, sizeof m->lock);
    }
    expectRefusedEverywhere(port, "is damaged (its lock: ");
}
