// The port's table of programs: two writers in two processes name each other, a
// watcher is no writer, a writer gone quiet or dead is named no more, a slot of a
// process that is gone is taken again, and a full table leaves a program unlisted
// but working. Times are judged by the journal's own and the monotonic clock.
#include "Clock.h"
#include "PrivateSimPort.h"
#include "sim/SimPort.h"
#include "sim/SimShared.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

using lpt::Register;
using lpt::SimPort;

namespace {

constexpr uint64_t Ms = 1'000'000;
// What a loaded machine may add to a bound of the port's own.
constexpr uint64_t Tolerance = 2000 * Ms;

// A child process on the same port, told what to do through a word of shared memory,
// and killed at the end if still there.
class Child {
public:
    enum Order : int { Write = 1, Quiet = 2, Leave = 3 };

    explicit Child(const std::string& port, const std::function<void(SimPort&, volatile int& order)>& body)
    {
        order_ = static_cast<volatile int*>(mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        *order_ = Write;
        pid_ = fork();
        if (pid_ == 0) {
            {
                SimPort mine(port);
                body(mine, *order_);
            }
            _exit(0);
        }
    }
    ~Child()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        munmap(const_cast<int*>(order_), 4096);
    }
    pid_t Pid() const { return pid_; }
    void Tell(Order o) { *order_ = o; }
    // Killed without closing its port: its slot stays as it was.
    void Kill()
    {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    volatile int* order_ = nullptr;
};

// Writes data every 2 ms while told to, then only waits.
void writer(SimPort& port, volatile int& order)
{
    for (int level = 0; order != Child::Leave; level ^= 1) {
        if (order == Child::Write) port.Write(Register::Data, uint8_t(level));
        usleep(2000);
    }
}

void watcher(SimPort& port, volatile int& order)
{
    while (order != Child::Leave) {
        port.Read(Register::Data);
        usleep(2000);
    }
}

bool names(const std::vector<lpt::PortRival>& rivals, pid_t pid)
{
    return std::any_of(rivals.begin(), rivals.end(), [&](const lpt::PortRival& r) { return r.pid == pid; });
}

// Writes data on `port` every 2 ms until `done` or `ns` have passed; the time it ended.
uint64_t writeUntil(SimPort& port, const std::function<bool()>& done, uint64_t ns)
{
    const uint64_t end = platform::MonotonicNs() + ns;
    for (int level = 0; platform::MonotonicNs() < end; level ^= 1) {
        port.Write(Register::Data, uint8_t(level));
        if (done()) break;
        usleep(2000);
    }
    return platform::MonotonicNs();
}

// The journal's newest entry's time: a test reads it while only the child writes.
uint64_t lastEntryNs(const SimPort& port)
{
    uint64_t last = 0;
    lpt::JournalCursor from;
    port.ReadJournal(from, [&](const lpt::JournalEntry& e) { last = e.timeNs; });
    return last;
}

TEST(ProgramTable, TwoWritersInTwoProcessesNameEachOtherWithinASecond)
{
    PrivatePort port;
    int seen[2] = {-1, -1}; // from the child: whether it named the parent
    ASSERT_EQ(pipe(seen), 0);
    const pid_t parent = getpid();
    Child child(port.Name(), [&](SimPort& mine, volatile int& order) {
        const uint64_t end = platform::MonotonicNs() + 5000 * Ms;
        bool named = false;
        for (int level = 0; !named && platform::MonotonicNs() < end; level ^= 1) {
            mine.Write(Register::Data, uint8_t(level));
            named = names(mine.Rivals(), parent);
            usleep(2000);
        }
        const char said = named ? 'y' : 'n';
        (void)!write(seen[1], &said, 1);
        writer(mine, order);
    });
    // The child's first write, by the journal's clock.
    uint64_t childFirstNs = 0;
    for (int i = 0; i < 5000 && childFirstNs == 0; ++i) {
        childFirstNs = lastEntryNs(port.Port());
        usleep(1000);
    }
    ASSERT_NE(childFirstNs, 0u) << "the child never wrote";
    const uint64_t namedNs = writeUntil(port.Port(), [&] { return names(port.Port().Rivals(), child.Pid()); }, 5000 * Ms);
    const std::vector<lpt::PortRival> rivals = port.Port().Rivals();
    ASSERT_TRUE(names(rivals, child.Pid())) << "the parent never named the child";
    EXPECT_LT(namedNs - childFirstNs, 1000 * Ms + Tolerance);
    char said = 0;
    ASSERT_EQ(read(seen[0], &said, 1), 1);
    EXPECT_EQ(said, 'y') << "the child never named the parent";
    EXPECT_EQ(rivals.size(), 1u);
    EXPECT_EQ(rivals[0].name, "sim_port_tests");

    // It exits: named no more at once.
    child.Kill();
    port.Port().Write(Register::Data, 1);
    EXPECT_TRUE(port.Port().Rivals().empty());
    close(seen[0]);
    close(seen[1]);
}

TEST(ProgramTable, AWatcherIsNoWriterAndAWriterGoneQuietForASecondIsNamedNoMore)
{
    PrivatePort port;
    Child looks(port.Name(), watcher);
    Child writes(port.Name(), writer);
    writeUntil(port.Port(), [&] { return names(port.Port().Rivals(), writes.Pid()); }, 5000 * Ms);
    ASSERT_TRUE(names(port.Port().Rivals(), writes.Pid()));
    EXPECT_FALSE(names(port.Port().Rivals(), looks.Pid())) << "a program that only reads drives nothing";
    // Both are listed, the watcher as such (once it has opened the port).
    std::vector<lpt::PortProgram> programs;
    for (int i = 0; i < 2000; ++i, usleep(1000)) {
        programs = port.Port().Programs();
        if (programs.size() == 3) break;
    }
    const uint64_t now = platform::MonotonicNs();
    ASSERT_EQ(programs.size(), 3u);
    for (const lpt::PortProgram& p : programs)
        EXPECT_EQ(p.Writing(now), p.pid != looks.Pid()) << p.pid << " " << p.name;

    // Quiet: the child's last write by the journal's clock, the parent's title check after.
    writes.Tell(Child::Quiet);
    usleep(50 * 1000);
    const uint64_t quietFromNs = lastEntryNs(port.Port());
    port.Port().Write(Register::Data, 7);
    const uint64_t clearedNs =
        writeUntil(port.Port(), [&] { return !names(port.Port().Rivals(), writes.Pid()); }, 1250 * Ms + Tolerance + 1000 * Ms);
    EXPECT_FALSE(names(port.Port().Rivals(), writes.Pid())) << "still named after a quiet second";
    EXPECT_GE(clearedNs - quietFromNs, SimPort::QuietNs) << "named no more before it was quiet for a second";
    EXPECT_LT(clearedNs - quietFromNs, SimPort::QuietNs + SimPort::StampEveryNs + Tolerance);

    // Writing again: named again.
    writes.Tell(Child::Write);
    writeUntil(port.Port(), [&] { return names(port.Port().Rivals(), writes.Pid()); }, 5000 * Ms);
    EXPECT_TRUE(names(port.Port().Rivals(), writes.Pid()));
}

// A slot left by a process that is gone is free again: one that died without closing
// the port, a zombie, and a pid used again by another process (this one, started later).
TEST(ProgramTable, ASlotOfAProcessThatIsGoneIsNotListedAndIsFreed)
{
    PrivatePort port;
    lpt::SimShared& shared = *reinterpret_cast<lpt::SimShared*>(
        mmap(nullptr, sizeof(lpt::SimShared), PROT_READ | PROT_WRITE, MAP_SHARED, [&] {
            return open(port.Port().File().c_str(), O_RDWR);
        }(), 0));
    const pid_t reaped = fork();
    if (reaped == 0) _exit(0);
    waitpid(reaped, nullptr, 0);
    const pid_t zombie = fork();
    if (zombie == 0) _exit(0);
    for (int i = 0; i < 1000 && access(("/proc/" + std::to_string(zombie) + "/stat").c_str(), F_OK) == 0; ++i) {
        std::string state(512, '\0');
        FILE* f = fopen(("/proc/" + std::to_string(zombie) + "/stat").c_str(), "r");
        const size_t n = f ? fread(state.data(), 1, state.size(), f) : 0;
        if (f) fclose(f);
        if (state.substr(0, n).find(") Z") != std::string::npos) break;
        usleep(1000);
    }
    struct Case {
        const char* what;
        int pid;
        uint64_t startTicks;
    };
    const Case cases[] = {
        {"a process that ended without closing the port", reaped, 0},
        {"a zombie", zombie, 0},
        {"a pid used again", getpid(), 1},
    };
    for (const Case& c : cases) {
        lpt::ProgramSlot& slot = shared.programs[SimPort::ProgramSlots - 1];
        std::memcpy(slot.name, "gone", 5);
        slot.startTicks.store(c.startTicks);
        slot.wroteNs[0].store(platform::MonotonicNs());
        slot.pid.store(c.pid);
        port.Port().Write(Register::Data, 1);
        EXPECT_TRUE(port.Port().Rivals().empty()) << c.what;
        const auto programs = port.Port().Programs();
        ASSERT_EQ(programs.size(), 1u) << c.what;
        EXPECT_EQ(programs[0].pid, getpid()) << c.what;
        EXPECT_EQ(slot.pid.load(), 0) << c.what << ": its slot is free again";
    }
    waitpid(zombie, nullptr, 0);
    munmap(&shared, sizeof shared);
}

// More programs than slots: the last one is unlisted, says so once, writes as ever and
// still sees who else drives its register; a slot of a killed writer is taken again.
TEST(ProgramTable, AFullTableLeavesAProgramUnlistedButWorkingAndADeadWritersSlotIsTakenAgain)
{
    PrivatePort port;
    Child other(port.Name(), writer);
    std::vector<std::unique_ptr<SimPort>> more;
    for (int i = 0; i < 2000 && port.Port().Programs().size() < 2; ++i) usleep(1000);
    ASSERT_EQ(port.Port().Programs().size(), 2u);
    for (uint32_t i = 2; i < SimPort::ProgramSlots; ++i) more.push_back(std::make_unique<SimPort>(port.Name()));
    ASSERT_TRUE(more.back()->Listed());

    ::testing::internal::CaptureStderr();
    SimPort unlisted(port.Name());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(unlisted.Listed());
    EXPECT_NE(err.find("simulated port " + port.Port().File() + " lists 16 programs already, as many as it can: this "
                       "one works as usual, unlisted, and the others do not see it write"),
              std::string::npos)
        << err;
    const uint64_t before = unlisted.JournalEnd();
    writeUntil(unlisted, [&] { return names(unlisted.Rivals(), other.Pid()); }, 5000 * Ms);
    EXPECT_TRUE(names(unlisted.Rivals(), other.Pid())) << "an unlisted writer still sees the others";
    EXPECT_GT(unlisted.JournalEnd(), before);
    EXPECT_EQ(port.Port().Programs().size(), SimPort::ProgramSlots);

    other.Kill();
    SimPort next(port.Name());
    EXPECT_TRUE(next.Listed()) << "the killed writer's slot is taken again";
    // A handle closed frees its slot.
    more.pop_back();
    SimPort after(port.Name());
    EXPECT_TRUE(after.Listed());
}

} // namespace
