// lptwire's mirror over a recording port: the safe state at start and at the end,
// every change of value on the wire in the journal's order, the status lines
// into the journal, what the writers pay, refusals, and what the programs on the
// shared port see when the wire goes.
#include "Clock.h"
#include "PrivateSimPort.h"
#include "RecordingPort.h"
#include "sim/SimPort.h"
#include "sim/SimShared.h"
#include "wire/PortWire.h"
#include "wire/WireClaim.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using lpt::PortWire;
using lpt::Register;
using lpt::SimPort;
using lpt::WireStatus;
using ::testing::HasSubstr;
using Written = RecordingPort::Written;

namespace {

constexpr uint64_t Never = 3'600'000'000'000ull; // an hour: only a writer's wake ends a wait

void noAction(int) {}

// The mirror's loop on a thread of its own, as lptwire runs it.
class Running {
public:
    explicit Running(PortWire& wire) : wire_(wire)
    {
        struct sigaction action{};
        action.sa_handler = noAction; // no SA_RESTART: a wait ends at once
        sigaction(SIGUSR1, &action, nullptr);
        thread_ = std::thread([this] {
            while (!stop_) {
                wire_.Pass();
                if (!stop_) wire_.Wait();
            }
            finished_ = true;
        });
    }
    ~Running()
    {
        stop_ = true;
        while (!done()) {
            pthread_kill(thread_.native_handle(), SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        thread_.join();
    }

private:
    bool done()
    {
        // The thread, told to stop, ends within a pass; a signal ends its wait.
        for (int i = 0; i < 10; ++i) {
            if (finished_.load()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return finished_.load();
    }

    PortWire& wire_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

// Waits up to 10 s for `pred`.
template <class Pred> bool eventually(Pred pred)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

// The data and control entries of the journal from `from` on, each register's
// identical rewrites dropped: what the wire must carry, in this order.
std::vector<Written> changesIn(const SimPort& port, lpt::JournalCursor from, lpt::RegisterValues levels)
{
    std::vector<Written> changes;
    port.ReadJournal(from, [&](const lpt::JournalEntry& e) {
        if (e.reg == Register::Status || levels[int(e.reg)] == e.value) return;
        levels[int(e.reg)] = e.value;
        changes.push_back({e.reg, e.value, 0});
    });
    return changes;
}

class WireTest : public ::testing::Test {
protected:
    PrivatePort shared;
    RecordingPort real;
};

TEST_F(WireTest, StartPutsTheSafeStateOnTheWireThenOnTheSharedPortAndMirrorsOnlyWhatFollows)
{
    SimPort program(shared.Name());
    program.Write(Register::Data, 0x5A);
    program.Write(Register::Control, 0x0B);
    real.status = 0x3F;
    PortWire wire(shared.Port(), real);
    wire.Start("a recording test port");
    EXPECT_EQ(real.Writes(), (std::vector<Written>{{Register::Data, 0x00, 0}, {Register::Control, 0x00, 0}}));
    // Everyone sees the safe state as writes in the journal, and the real inputs.
    EXPECT_EQ(program.Registers(), (lpt::RegisterValues{0x00, 0x3F, 0x00}));
    EXPECT_THAT(shared.Writes(Register::Data), ::testing::ElementsAre(0x5A, 0x00));
    EXPECT_THAT(shared.Writes(Register::Control), ::testing::ElementsAre(0x0B, 0x00));
    // What was written before lptwire came never reaches the wire.
    wire.Pass();
    EXPECT_EQ(real.Writes().size(), 2u);
    program.Write(Register::Data, 0x01);
    wire.Pass();
    EXPECT_EQ(real.Writes().back(), (Written{Register::Data, 0x01, 0}));
}

TEST_F(WireTest, EveryChangeReachesTheWireInTheJournalsOrderNoneMerged)
{
    // Progress only through the writers' wakes: a wake lost would stall the test.
    PortWire wire(shared.Port(), real, {.statusPollNs = Never, .pollStatus = true, .onLag = {}});
    wire.Start("a recording test port");
    real.Clear();
    const lpt::JournalCursor from = shared.Port().JournalNow();
    constexpr int Steps = 20000;
    {
        Running running(wire);
        // Two programs: a stepper's phases on data, each written twice (a pass that
        // changed nothing), and a strobe on control.
        std::thread stepper([&] {
            SimPort program(shared.Name());
            const uint8_t phases[] = {1, 2, 4, 8};
            for (int i = 0; i < Steps; ++i) {
                program.Write(Register::Data, phases[i % 4]);
                program.Write(Register::Data, phases[i % 4]);
            }
        });
        std::thread strobe([&] {
            SimPort program(shared.Name());
            for (int i = 0; i < Steps / 10; ++i) program.Write(Register::Control, uint8_t(i & 1));
        });
        stepper.join();
        strobe.join();
        const std::vector<Written> expected = changesIn(shared.Port(), from, {0, 0x7F, 0});
        ASSERT_GT(expected.size(), size_t(Steps));
        EXPECT_TRUE(eventually([&] { return real.Writes().size() >= expected.size(); }))
            << real.Writes().size() << " of " << expected.size() << " changes reached the wire";
        EXPECT_EQ(real.Writes(), expected);
        EXPECT_EQ(wire.Counts().lost, 0u);
        EXPECT_GE(wire.Counts().identical, uint64_t(Steps));
    }
}

TEST_F(WireTest, AWriterCallsTheKernelOnlyToWakeTheSleepingWireOnAChangeOfValue)
{
    SimPort program(shared.Name());
    // No lptwire: writes cost what they did, no call to the kernel at all.
    uint64_t calls = SimPort::WireWakeCalls();
    for (int i = 0; i < 1000; ++i) program.Write(Register::Data, uint8_t(i));
    EXPECT_EQ(SimPort::WireWakeCalls(), calls);

    PortWire wire(shared.Port(), real, {.statusPollNs = Never, .pollStatus = true, .onLag = {}});
    wire.Start("a recording test port");
    Running running(wire);
    program.Write(Register::Data, 0x11);
    ASSERT_TRUE(eventually([&] { return real.Writes().back().value == 0x11; }));
    // A program that rewrites its value every pass (stepdrive) makes no call.
    calls = SimPort::WireWakeCalls();
    for (int i = 0; i < 5000; ++i) program.Write(Register::Data, 0x11);
    EXPECT_EQ(SimPort::WireWakeCalls(), calls);
    // At most one per change, and the wire follows.
    constexpr int Changes = 500;
    for (int i = 0; i < Changes; ++i) program.Write(Register::Data, uint8_t(0x20 + (i & 1)));
    EXPECT_LE(SimPort::WireWakeCalls() - calls, uint64_t(Changes));
    EXPECT_TRUE(eventually([&] { return real.Writes().back().value == 0x21; }));
}

TEST_F(WireTest, TheStatusLinesAreWrittenIntoTheSharedPortAsJournalEntriesWhenTheyChange)
{
    PortWire wire(shared.Port(), real, {.statusPollNs = 0, .pollStatus = true, .onLag = {}});
    wire.Start("a recording test port");
    const uint64_t entries = shared.Port().JournalEnd();
    wire.Pass();
    EXPECT_EQ(shared.Port().JournalEnd(), entries) << "an unchanged input adds nothing";
    real.status = 0x5F;
    wire.Pass();
    real.status = 0x4F;
    wire.Pass();
    wire.Pass();
    EXPECT_EQ(shared.Port().Registers()[int(Register::Status)], 0x4F);
    EXPECT_THAT(shared.Writes(Register::Status), ::testing::ElementsAre(0x7F, 0x5F, 0x4F));
    EXPECT_EQ(real.Writes().size(), 2u) << "the inputs are never written to the wire";
}

TEST_F(WireTest, AnInputEdgeIsJournalledAtItsOwnTimeNeverBeforeTheEntryAheadOfIt)
{
    shared.Port().Write(Register::Data, 0x01);
    lpt::JournalCursor from = shared.Port().JournalNow();
    const uint64_t t = platform::MonotonicNs();
    shared.Port().Set(Register::Status, 0x77, t);
    shared.Port().Set(Register::Status, 0x7F, t - 1'000'000); // an edge stamped before the entry ahead of it
    shared.Port().Set(Register::Status, 0x3F, t + 5);
    std::vector<uint64_t> times;
    shared.Port().ReadJournal(from, [&](const lpt::JournalEntry& e) { times.push_back(e.timeNs); });
    EXPECT_THAT(times, ::testing::ElementsAre(t, t, t + 5));
}

// Following a writer, the wire reads the status lines on a writer's wake in the
// last quarter before a read is due, rather than wake again for its timer; never
// earlier than that.
TEST_F(WireTest, AWritersWakeNearTheNextReadOfTheStatusLinesReadsThemThen)
{
    constexpr uint64_t Period = 800'000'000;
    PortWire wire(shared.Port(), real, {.statusPollNs = Period, .pollStatus = true, .onLag = {}});
    const uint64_t started = platform::MonotonicNs();
    wire.Start("a recording test port");
    real.status = 0x5F;
    shared.Port().Write(Register::Data, 0x01);
    wire.Pass();
    ASSERT_LT(platform::MonotonicNs() - started, Period * 3 / 4) << "this machine is too slow for the case";
    EXPECT_EQ(shared.Port().Registers()[int(Register::Status)], 0x7F) << "a wake in the first three quarters reads nothing";
    std::this_thread::sleep_for(std::chrono::nanoseconds(Period * 3 / 4 + 50'000'000 - (platform::MonotonicNs() - started)));
    shared.Port().Write(Register::Data, 0x02);
    wire.Pass();
    EXPECT_EQ(shared.Port().Registers()[int(Register::Status)], 0x5F) << "a wake in the last quarter reads the lines";
}

TEST_F(WireTest, WhereThePortReportsItsInputsTheWireDoesNotReadThem)
{
    PortWire wire(shared.Port(), real, {.statusPollNs = 0, .pollStatus = false, .onLag = {}});
    wire.Start("a recording test port");
    real.status = 0x3F;
    wire.Pass();
    wire.Pass();
    EXPECT_EQ(shared.Port().Registers()[int(Register::Status)], 0x7F) << "read, not left to the port's edges";
}

TEST_F(WireTest, AResetOfTheSharedPortOrWritesLostToTheJournalLeaveTheWireAtTheLevelsAfterThem)
{
    SimPort program(shared.Name());
    PortWire wire(shared.Port(), real);
    wire.Start("a recording test port");
    program.Write(Register::Data, 0x0F);
    program.Write(Register::Control, 0x05);
    wire.Pass();
    shared.Port().Reset(); // lptsim reset: idle, the journal emptied
    wire.Pass();
    EXPECT_EQ(real.Read(Register::Data), SimPort::IdleData);
    EXPECT_EQ(real.Read(Register::Control), SimPort::IdleControl);
    // More writes than the journal keeps, before the wire reads any: the levels after them.
    for (uint32_t i = 0; i <= SimPort::JournalCapacity; ++i) program.Write(Register::Data, uint8_t(i));
    program.Write(Register::Control, 0x0A);
    ::testing::internal::CaptureStderr();
    wire.Pass();
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("writes were overwritten in the journal"));
    EXPECT_GT(wire.Counts().lost, 0u);
    EXPECT_EQ(real.Read(Register::Data), uint8_t(SimPort::JournalCapacity));
    EXPECT_EQ(real.Read(Register::Control), 0x0A);
}

TEST_F(WireTest, StopPutsTheSafeStateOnTheWireAndTheProgramsSayTheWireIsGone)
{
    SimPort program(shared.Name());
    EXPECT_EQ(program.Wire().state, WireStatus::Unwired);
    PortWire wire(shared.Port(), real);
    wire.Start("a recording test port");
    const WireStatus on = program.Wire();
    EXPECT_EQ(on.state, WireStatus::Wired);
    EXPECT_EQ(on.pid, getpid());
    EXPECT_EQ(on.real, "a recording test port");
    program.Write(Register::Data, 0x0F);
    program.Write(Register::Control, 0x05);
    wire.Pass();
    wire.Stop();
    const std::vector<Written> w = real.Writes();
    ASSERT_GE(w.size(), 2u);
    EXPECT_EQ(std::vector<Written>(w.end() - 2, w.end()),
              (std::vector<Written>{{Register::Data, 0x00, 0}, {Register::Control, 0x00, 0}}));
    ::testing::internal::CaptureStderr();
    const WireStatus off = program.Wire();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(off.state, WireStatus::Lost);
    EXPECT_TRUE(off.ended);
    EXPECT_THAT(said, HasSubstr("is no longer wired to a recording test port: lptwire (pid " + std::to_string(getpid()) +
                                ") ended"));
    ::testing::internal::CaptureStderr();
    program.Wire();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said once";
}

TEST_F(WireTest, ASecondWireOnTheSameSharedPortIsRefusedNamingTheFirst)
{
    PortWire first(shared.Port(), real);
    first.Start("the first real port");
    SimPort again(shared.Name());
    RecordingPort other;
    PortWire second(again, other);
    try {
        second.Start("another real port");
        FAIL() << "a second wire was let in";
    } catch (const lpt::PortError& e) {
        EXPECT_THAT(e.what(), HasSubstr("wired already, by lptwire (pid " + std::to_string(getpid()) +
                                        ") to the first real port"));
    }
    EXPECT_TRUE(other.Writes().empty()) << "the refused wire touched its port";
}

// A child that wires the port and beats until it is killed or stopped.
pid_t wiringChild(const std::string& name)
{
    const pid_t pid = fork();
    if (pid != 0) return pid;
    SimPort port(name);
    port.ClaimWire("the child's port");
    for (;;) {
        port.WireBeat(platform::MonotonicNs(), 0, 0);
        usleep(20'000);
    }
}

TEST_F(WireTest, ProgramsSayWhenTheWireDiesOrStopsAnswering)
{
    for (const int sig : {SIGKILL, SIGSTOP}) {
        const pid_t child = wiringChild(shared.Name());
        ASSERT_GT(child, 0);
        SimPort program(shared.Name());
        ASSERT_TRUE(eventually([&] { return program.Wire().state == WireStatus::Wired; }));
        EXPECT_EQ(program.Wire().pid, child);
        ::testing::internal::CaptureStderr();
        kill(child, sig);
        if (sig == SIGKILL) waitpid(child, nullptr, 0);
        EXPECT_TRUE(eventually([&] { return program.Wire().state == WireStatus::Lost; })) << strsignal(sig);
        EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                    HasSubstr("is no longer wired to the child's port: lptwire (pid " + std::to_string(child) +
                              ") stopped answering; writes reach no pin"));
        if (sig == SIGSTOP) {
            // A new lptwire may take over from one that stopped answering.
            PortWire wire(shared.Port(), real);
            EXPECT_NO_THROW(wire.Start("a recording test port"));
            EXPECT_EQ(program.Wire().state, WireStatus::Wired);
            wire.Stop();
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
}

class WireClaimTest : public ::testing::Test {
protected:
    const std::string key = "test:" + std::to_string(getpid());
    ~WireClaimTest() override { unlink(lpt::WireClaim::FileOf(key).c_str()); }
};

TEST_F(WireClaimTest, AClaimNamesItsHolderWhileItLivesAndRefusesASecond)
{
    EXPECT_FALSE(lpt::FindWireHolder(key));
    {
        lpt::WireClaim claim(key, "lab", "parallel port /dev/parport0 (ppdev)");
        const auto h = lpt::FindWireHolder(key);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->pid, getpid());
        EXPECT_EQ(h->shared, "lab");
        EXPECT_EQ(h->real, "parallel port /dev/parport0 (ppdev)");
        EXPECT_THAT(lpt::HeldByWire(*h).English(), HasSubstr("lptwire (pid " + std::to_string(getpid()) +
                                                   "), which wires it to the simulated port 'lab'; to share the port, "
                                                   "set LPT_PORT=sim:lab"));
        try {
            lpt::WireClaim second(key, "other", "x");
            FAIL() << "a second claim was let in";
        } catch (const lpt::PortError& e) {
            EXPECT_THAT(e.what(), HasSubstr("held already by lptwire (pid " + std::to_string(getpid()) + ")"));
        }
    }
    EXPECT_FALSE(lpt::FindWireHolder(key)) << "gone with its holder";
}

TEST_F(WireClaimTest, AFileNobodyLocksOrAnotherCouldHaveWrittenSpeaksForNoLptwire)
{
    const std::string file = lpt::WireClaim::FileOf(key);
    for (const mode_t mode : {0600, 0644}) {
        unlink(file.c_str());
        const int fd = open(file.c_str(), O_CREAT | O_RDWR, mode);
        ASSERT_GE(fd, 0);
        fchmod(fd, mode);
        const std::string text = "1\nlab\nparallel port /dev/parport0 (ppdev)\n";
        ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
        // Locked by this process through another open file: held, were it trusted.
        ASSERT_EQ(flock(fd, LOCK_EX), 0);
        EXPECT_EQ(lpt::FindWireHolder(key).has_value(), mode == 0600) << std::oct << mode;
        flock(fd, LOCK_UN);
        EXPECT_FALSE(lpt::FindWireHolder(key)) << "left by a killed lptwire: holds nothing";
        close(fd);
    }
    EXPECT_THROW(lpt::WireClaim(key, "lab", "x"), lpt::PortError) << "a file others may write is refused";
}

} // namespace
