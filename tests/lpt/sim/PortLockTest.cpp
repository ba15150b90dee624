// The simulated port's lock: every wait bounded to a second, every way it can be
// broken a clear refusal, never a write done without it; readers never need it.
#include "LptsimRun.h"
#include "PrivatePort.h"
#include "sim/SimShared.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <regex>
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

// A child that opens the port and stops inside a write, holding the lock.
pid_t stoppedHolder(const std::string& name)
{
    const pid_t child = fork();
    if (child == 0) {
        SimPort mine(name);
        SimPort::SetJournalWriteHook(stopHere);
        mine.Write(Register::Data, 0xEE);
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) return -1;
    return child;
}

// What this process writes on standard error while it lives.
class StandardError {
public:
    StandardError() : saved_(dup(2))
    {
        FILE* f = std::tmpfile();
        file_ = f ? dup(fileno(f)) : -1;
        if (f) std::fclose(f);
        std::fflush(stderr);
        dup2(file_, 2);
    }
    ~StandardError()
    {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        close(file_);
    }
    std::string Text() const
    {
        std::fflush(stderr);
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        for (off_t at = 0; (n = pread(file_, buffer, sizeof buffer, at)) > 0; at += n) text.append(buffer, size_t(n));
        return text;
    }

private:
    int saved_, file_;
};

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

TEST(PortLock, AWriterSaysEachOutageWhenItStartsAndWhenItEndsWithItsLength)
{
    PrivatePort port;
    StandardError err;
    struct Outage {
        int writes; // tried while the lock is held
        const char* end;
    };
    std::string expected;
    std::vector<double> lengths; // at least, in seconds
    for (const Outage o : {Outage{2, "2 writes were dropped"}, Outage{1, "1 write was dropped"}}) {
        const pid_t holder = stoppedHolder(port.Name());
        ASSERT_GT(holder, 0);
        for (int k = 0; k < o.writes; ++k) port.Port().Write(Register::Control, 1);
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
        port.Port().Write(Register::Control, 2);
        expected += "LPT port: simulated port " + port.Port().File() + ": its lock has been held for over a second by thread " +
                    std::to_string(holder) + ", which is stopped; resume it (fg) or end it (writes are dropped until it answers)\n";
        expected += "LPT port: simulated port " + port.Port().File() + " answers again after # s; " + o.end + "\n";
        lengths.push_back(o.writes);
    }
    // Each length, in seconds to the millisecond, is at least the second each write waited.
    std::string said = err.Text();
    const std::regex length(" after ([0-9]+\\.[0-9]{3}) s; ");
    std::vector<double> saidLengths;
    for (std::smatch m; std::regex_search(said, m, length);) {
        saidLengths.push_back(std::stod(m[1]));
        said.replace(size_t(m.position(1)), size_t(m.length(1)), "#");
    }
    EXPECT_EQ(said, expected);
    ASSERT_EQ(saidLengths.size(), lengths.size());
    for (size_t k = 0; k < lengths.size(); ++k) EXPECT_GE(saidLengths[k], lengths[k]);
    EXPECT_EQ(port.Writes(Register::Control), (std::vector<uint8_t>{2, 2}));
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
