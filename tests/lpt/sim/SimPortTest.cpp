/*
 * Writes to a simulated port on one side and checks on the other what its registers and its
 * journal of writes show. ReadJournal takes a cursor from JournalStart and hands the entries one
 * by one to a callback, where the tests collect or count them. The journal counts are exact, so
 * those tests rely on a PrivatePort of their own whose journal starts empty.
 */
#include "PrivateSimPort.h"
#include "sim/SimPort.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using lpt::Register;
using lpt::SimPort;

TEST(SimPort, TwoProcessesSeeEachOthersWrites)
{
    PrivatePort port;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the port by its name instead of using the inherited object, so the two
        // sides meet only through the shared port.
        SimPort other(port.Name());
        other.Write(Register::Data, 0x5A);
        // Wait for the parent's answer on the control register.
        for (int i = 0; i < 2000 && other.Read(Register::Control) != 0xC3; ++i) usleep(1000);
        // _exit skips the destructors and exit handlers the child inherited with the fork; the
        // result travels in the exit code.
        _exit(other.Read(Register::Control) == 0xC3 ? 0 : 1);
    }
    for (int i = 0; i < 2000 && port.Port().Read(Register::Data) != 0x5A; ++i) usleep(1000);
    EXPECT_EQ(port.Port().Read(Register::Data), 0x5A);
    // Written even if the expected value never came, so the child is not left polling to its
    // limit.
    port.Port().Write(Register::Control, 0xC3);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SimPort, JournalKeepsEveryWriteInOrderWithRisingTimes)
{
    PrivatePort port;
    for (int i = 0; i < 1000; ++i) port.Port().Write(i % 2 ? Register::Control : Register::Data, uint8_t(i));
    std::vector<lpt::JournalEntry> seen;
    lpt::JournalCursor cursor = port.Port().JournalStart();
    port.Port().ReadJournal(cursor, [&](const lpt::JournalEntry& e) { seen.push_back(e); });
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(seen[i].value, uint8_t(i));
        EXPECT_EQ(seen[i].reg, i % 2 ? Register::Control : Register::Data);
        EXPECT_GE(seen[i].timeNs, seen[i ? i - 1 : 0].timeNs);
    }
}

TEST(SimPort, JournalKeepsTheNewestEntriesWhenItWrapsAndAcrossThreads)
{
    PrivatePort port;
    // Each thread writes half the journal and 1000 more, so together they overrun it and the
    // oldest entries have to go.
    const int perThread = SimPort::JournalCapacity / 2 + 1000;
    auto writer = [&](Register r) {
        for (int i = 0; i < perThread; ++i) port.Port().Write(r, uint8_t(i));
    };
    std::thread a(writer, Register::Data), b(writer, Register::Control);
    a.join();
    b.join();
    EXPECT_EQ(port.Port().JournalEnd(), uint64_t(2 * perThread));
    uint64_t n = 0, lastTime = 0;
    bool ordered = true;
    lpt::JournalCursor cursor = port.Port().JournalStart();
    port.Port().ReadJournal(cursor, [&](const lpt::JournalEntry& e) {
        ordered = ordered && e.timeNs >= lastTime;
        lastTime = e.timeNs;
        ++n;
    });
    EXPECT_EQ(n, SimPort::JournalCapacity);
    EXPECT_TRUE(ordered);
    // Only one thread writes Data, so its last value stands however the two interleaved.
    EXPECT_EQ(port.Port().Read(Register::Data), uint8_t(perThread - 1));
}

TEST(SimPort, ResetReturnsToIdleAndEmptiesTheJournal)
{
    PrivatePort port;
    port.Port().Write(Register::Data, 9);
    port.Port().Set(Register::Status, 0);
    port.Port().Reset();
    EXPECT_EQ(port.Port().Read(Register::Data), 0);
    EXPECT_EQ(port.Port().Read(Register::Status), 0x7F);
    EXPECT_EQ(port.Port().JournalEnd(), 0u);
}

TEST(SimPort, NamesThatCouldEscapeTheirPlaceAreRefused)
{
    for (const char* bad : {"", "../x", "a/b", "a b", ".", "x\n", "анна"}) {
        try {
            SimPort refused{bad};
            ADD_FAILURE() << bad << " was taken";
        } catch (const lpt::PortError& e) {
            // "letters" alone would promise Cyrillic ones too.
            EXPECT_NE(e.Message().English().find(": use 1 to 64 Latin letters, digits, - or _"), std::string::npos)
                << e.Message().English();
        }
    }
}
