// lptsim log: a snapshot that ends however fast the writers go, and --follow that
// says on standard error whenever the journal lapped it or was reset under it.
#include "LptsimRun.h"
#include "PrivatePort.h"
#include "sim/SimShared.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <cstring>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using lpt::Register;
using lpt::SimPort;

namespace {
constexpr uint64_t Capacity = SimPort::JournalCapacity;
using Clock = std::chrono::steady_clock;

// A running lptsim whose output the test reads at its own pace (or not at all,
// which stops it once the pipe is full). Standard error goes to the same pipe, so
// each notice is seen where lptsim put it among the entries.
class Lptsim {
public:
    Lptsim(const std::string& port, std::vector<std::string> args)
    {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> env{"LPT_PORT=sim:" + port};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "LPT_PORT=", 9) != 0) env.push_back(*e);
        args.insert(args.begin(), LPTSIM_BIN);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_adddup2(&fa, out[1], 2);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        if (posix_spawn(&pid_, LPTSIM_BIN, &fa, nullptr, pointers(args).data(), pointers(env).data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        outFd_ = out[0];
        fcntl(outFd_, F_SETFL, O_NONBLOCK);
    }
    ~Lptsim()
    {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(outFd_);
    }
    bool Started() const { return pid_ > 0; }

    // Stopped on a full pipe: the test can now write while lptsim cannot read.
    bool WaitBlocked()
    {
        const int capacity = fcntl(outFd_, F_GETPIPE_SZ);
        for (auto giveUp = Clock::now() + std::chrono::seconds(10); Clock::now() < giveUp;) {
            int queued = 0;
            if (ioctl(outFd_, FIONREAD, &queued) == 0 && queued >= capacity) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Reads at most `most` bytes of what is there, waiting up to `ms` for some.
    void Pump(int ms, size_t most = SIZE_MAX)
    {
        pollfd fd{outFd_, POLLIN, 0};
        if (poll(&fd, 1, ms) <= 0) return;
        char buffer[1 << 16];
        for (ssize_t n; most > 0 && (n = read(outFd_, buffer, std::min(sizeof buffer, most))) > 0;) {
            Out.append(buffer, size_t(n));
            most -= size_t(n);
        }
    }
    size_t Lines() const { return size_t(std::count(Out.begin(), Out.end(), '\n')); }
    // Pumps until `done` holds or `seconds` pass.
    bool PumpUntil(const std::function<bool()>& done, int seconds)
    {
        for (auto giveUp = Clock::now() + std::chrono::seconds(seconds); !done();) {
            if (Clock::now() > giveUp) return false;
            Pump(20);
        }
        return true;
    }
    bool Exited()
    {
        if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
        return exited_;
    }
    int Status() const { return status_; } // waitpid's, once Exited()

    std::string Out;

private:
    static std::vector<char*> pointers(std::vector<std::string>& v)
    {
        std::vector<char*> p;
        for (auto& s : v) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    }
    pid_t pid_ = -1;
    int outFd_ = -1;
    bool exited_ = false;
    int status_ = 0;
};

// What lptsim printed: the entries, and the notices among them.
struct Log {
    struct Line {
        Register reg;
        uint8_t value;
    };
    std::vector<Line> lines;
    uint64_t lost = 0; // entries the notices said were lost
    int lossNotices = 0, resetNotices = 0;
    std::string gapsWrong; // where the values skip other than the notices say

    std::vector<Line> Of(Register r) const
    {
        std::vector<Line> only;
        for (const Line& l : lines)
            if (l.reg == r) only.push_back(l);
        return only;
    }
};

// Reads the output; the values written count on by one (mod 256), so each gap must
// skip exactly what the notice before it said was lost.
Log parse(const std::string& out)
{
    Log log;
    std::istringstream in(out);
    uint64_t pending = 0;
    for (std::string text; std::getline(in, text);) {
        unsigned long long n = 0;
        if (std::sscanf(text.c_str(), "lptsim: %llu entries lost", &n) == 1) {
            pending += n;
            log.lost += n;
            ++log.lossNotices;
            continue;
        }
        if (text.rfind("lptsim: the journal was reset", 0) == 0) {
            ++log.resetNotices;
            continue;
        }
        char reg[16] = {};
        unsigned value = 0;
        if (std::sscanf(text.c_str(), "%*u.%*u %15s 0x%x", reg, &value) != 2) {
            log.gapsWrong += "unexpected line: " + text + "\n";
            continue;
        }
        const Log::Line line{std::strcmp(reg, "data") == 0 ? Register::Data : Register::Control, uint8_t(value)};
        if (!log.lines.empty() && log.lines.back().reg == line.reg &&
            uint8_t(line.value - log.lines.back().value) != uint8_t(1 + pending))
            log.gapsWrong += "after line " + std::to_string(log.lines.size()) + " the values skip " +
                             std::to_string(uint8_t(line.value - log.lines.back().value - 1)) + ", not " +
                             std::to_string(pending) + "\n";
        pending = 0;
        log.lines.push_back(line);
    }
    return log;
}

void writeCounting(SimPort& port, uint64_t n, uint64_t first = 0, Register r = Register::Data)
{
    for (uint64_t i = 0; i < n; ++i) port.Write(r, uint8_t(first + i));
}

} // namespace

TEST(LptsimLog, PrintsTheJournalAsItStoodAndEndsWhileAFasterWriterRuns)
{
    PrivatePort port;
    writeCounting(port.Port(), Capacity);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (uint64_t i = Capacity; !stop; ++i) port.Port().Write(Register::Data, uint8_t(i));
    });
    Lptsim lptsim(port.Name(), {"log"});
    ASSERT_TRUE(lptsim.Started());
    // Read slower than the writer writes: a log that chased the end would never end.
    const auto giveUp = Clock::now() + std::chrono::seconds(30);
    while (!lptsim.Exited() && Clock::now() < giveUp) {
        lptsim.Pump(1, 4096);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const bool endedWhileWriting = lptsim.Exited();
    stop = true;
    writer.join();
    ASSERT_TRUE(endedWhileWriting);
    lptsim.Pump(0); // what it wrote before it ended

    // Printed or said lost: a reader takes no lock, so a writer this fast may lap all of
    // it while the reader waits for a processor.
    const Log log = parse(lptsim.Out);
    EXPECT_GT(log.lines.size() + log.lost, 0u);
    EXPECT_LE(log.lines.size() + log.lost, Capacity);
    EXPECT_EQ(log.gapsWrong, "");
}

namespace {
lpt::JournalWriteStage killAt;
void killHere(lpt::JournalWriteStage stage)
{
    if (stage == killAt) raise(SIGKILL);
}

// A writer of the port that is killed inside a write, at `stage`.
void killedInsideAWrite(const std::string& name, lpt::JournalWriteStage stage)
{
    const pid_t child = fork();
    if (child == 0) {
        SimPort mine(name);
        killAt = stage;
        SimPort::SetJournalWriteHook(killHere);
        mine.Write(Register::Data, 0xEE);
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}
} // namespace

// A snapshot of a quiet port loses nothing, whatever the journal went through before.
TEST(LptsimLog, AQuietPortsSnapshotSaysNothingIsLost)
{
    struct Case {
        const char* what;
        std::function<void(PrivatePort&)> before;
        uint64_t entries; // printed, after three more writes
    };
    const Case cases[] = {
        {"a fresh port", [](PrivatePort&) {}, 3},
        {"a journal one short of full", [](PrivatePort& p) { writeCounting(p.Port(), Capacity - 4); }, Capacity - 1},
        {"a full journal", [](PrivatePort& p) { writeCounting(p.Port(), Capacity); }, Capacity},
        {"a journal lapped twice", [](PrivatePort& p) { writeCounting(p.Port(), 2 * Capacity + 7); }, Capacity},
        {"a reset after a lap",
         [](PrivatePort& p) {
             writeCounting(p.Port(), Capacity + 7);
             p.Port().Reset();
         },
         3},
        {"a writer killed with its entry half-made",
         [](PrivatePort& p) {
             writeCounting(p.Port(), Capacity + 7);
             killedInsideAWrite(p.Name(), lpt::JournalWriteStage::Filled);
         },
         Capacity},
        {"a writer killed with its entry sealed but not counted",
         [](PrivatePort& p) {
             writeCounting(p.Port(), Capacity + 7);
             killedInsideAWrite(p.Name(), lpt::JournalWriteStage::Sealed);
         },
         Capacity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivatePort port;
        c.before(port);
        for (int k = 0; k < 3; ++k) ASSERT_EQ(lptsim(port.Name(), {"set", "data", QString::number(k)}).exitCode, 0);
        const ToolRun log = lptsim(port.Name(), {"log"});
        EXPECT_EQ(log.exitCode, 0);
        EXPECT_EQ(log.err, "");
        const QStringList lines = log.out.split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(uint64_t(lines.size()), c.entries);
        ASSERT_GE(lines.size(), 3);
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(lines[lines.size() - 3 + k].endsWith("data 0x0" + QString::number(k)));
    }
}

// A follower that has printed part of 20,000 entries and is held up on its full pipe.
class StalledFollower : public ::testing::Test {
protected:
    PrivatePort port;
    std::optional<Lptsim> running;
    void SetUp() override
    {
        writeCounting(port.Port(), 20000);
        running.emplace(port.Name(), std::vector<std::string>{"log", "--follow"});
        ASSERT_TRUE(running->Started());
        ASSERT_TRUE(running->WaitBlocked());
    }
};

TEST_F(StalledFollower, SaysHowManyEntriesItLostWhenTheWritersLapIt)
{
    Lptsim& follow = *running;
    writeCounting(port.Port(), Capacity + 1000, 20000);

    const uint64_t total = 20000 + Capacity + 1000;
    // At least the newest Capacity entries come out; only then can the sum be complete.
    follow.PumpUntil([&] { return follow.Lines() >= Capacity && follow.Lines() + parse(follow.Out).lost >= total; },
                     30);
    const Log log = parse(follow.Out);
    EXPECT_EQ(log.lossNotices, 1);
    EXPECT_GE(log.lost, 1000u);
    EXPECT_EQ(log.lines.size() + log.lost, total);
    EXPECT_EQ(log.gapsWrong, "");
}

TEST_F(StalledFollower, SaysTheJournalWasResetAndPrintsEveryEntryAfterIt)
{
    Lptsim& follow = *running;
    port.Port().Reset();
    writeCounting(port.Port(), 5000, 0, Register::Control);

    // Everything the stopped follower still had to say, then what came after the reset.
    follow.PumpUntil([&] { return parse(follow.Out).Of(Register::Control).size() >= 5000; }, 30);
    const Log log = parse(follow.Out);
    EXPECT_EQ(log.resetNotices, 1);
    EXPECT_EQ(log.lost, 0u);
    EXPECT_EQ(log.gapsWrong, "");
    const std::vector<Log::Line> after = log.Of(Register::Control);
    ASSERT_EQ(after.size(), 5000u);
    EXPECT_EQ(after.front().value, 0);
    EXPECT_EQ(log.lines.back().reg, Register::Control);
}

// An entry damaged in the port file (its register byte beyond the three registers,
// its seal whole) is told as a lost entry by every form of the log, never used.
TEST(LptsimLog, ADamagedEntryIsToldAsLostAndTheLogGoesOn)
{
    for (const unsigned reg : {3u, 8u, 64u, 120u, 255u}) {
        SCOPED_TRACE("register byte " + std::to_string(reg));
        PrivatePort port;
        for (int k = 1; k <= 5; ++k) ASSERT_EQ(lptsim(port.Name(), {"set", "data", QString::number(k)}).exitCode, 0);
        {
            const int fd = open(port.Port().File().c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            void* m = mmap(nullptr, sizeof(lpt::SimShared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            close(fd);
            ASSERT_NE(m, MAP_FAILED);
            lpt::JournalSlot& slot = static_cast<lpt::SimShared*>(m)->journal[2];
            slot.change.store((slot.change.load() & ~uint64_t(0xFF)) | reg);
            munmap(m, sizeof(lpt::SimShared));
        }
        const ToolRun text = lptsim(port.Name(), {"log"});
        EXPECT_EQ(text.exitCode, 0);
        EXPECT_TRUE(text.err.contains("lptsim: 1 entries lost")) << text.err.toStdString();
        const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(lines[i].endsWith("data 0x0" + QString::number(i < 2 ? i + 1 : i + 2)));

        // The dump shows the lines unknown from the last entry read up to the next one
        // (each entry was written by an lptsim of its own, milliseconds apart).
        const ToolRun vcd = lptsim(port.Name(), {"log", "--vcd", "--timescale", "1us"});
        EXPECT_EQ(vcd.exitCode, 0) << vcd.err.toStdString();
        EXPECT_EQ(vcd.err, "");
        EXPECT_TRUE(vcd.out.contains("\nxA\n")) << vcd.out.toStdString();
        EXPECT_TRUE(vcd.out.contains("$enddefinitions")) << vcd.out.toStdString();
    }
}

// The port file shrunk (truncated by hand, a full /dev/shm) under a follower: it
// survives, says the file is damaged, and ends with an error.
TEST(LptsimLog, AFollowerSurvivesThePortFileShrinkingAndSaysItIsDamaged)
{
    for (const off_t size : {off_t(0), off_t(100), off_t(8192)}) {
        SCOPED_TRACE("shrunk to " + std::to_string(size) + " bytes");
        PrivatePort port;
        writeCounting(port.Port(), 3);
        Lptsim follow(port.Name(), {"log", "--follow"});
        ASSERT_TRUE(follow.Started());
        ASSERT_TRUE(follow.PumpUntil([&] { return follow.Lines() >= 3; }, 10));
        ASSERT_EQ(truncate(port.Port().File().c_str(), size), 0);
        ASSERT_TRUE(follow.PumpUntil([&] { return follow.Exited(); }, 10)) << follow.Out;
        follow.Pump(100);
        EXPECT_TRUE(WIFEXITED(follow.Status())) << "ended by signal " << WTERMSIG(follow.Status());
        EXPECT_EQ(WEXITSTATUS(follow.Status()), 1);
        EXPECT_NE(follow.Out.find("simulated port " + port.Port().File() + " is damaged"), std::string::npos)
            << follow.Out;
    }
}
