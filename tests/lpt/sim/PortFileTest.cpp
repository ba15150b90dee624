// A simulated port whose file is removed or replaced under the program: the port
// notices, and joins the new file when asked.
#include "CtrlBitLPT.h"
#include "PrivatePort.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using lpt::PortFileState;
using lpt::Register;
using lpt::SimPort;

TEST(PortFile, ARemovedOrReplacedFileIsNoticedAndANewOneJoined)
{
    PrivatePort port;
    SimPort& mine = port.Port();
    mine.Write(Register::Data, 0x11);
    EXPECT_EQ(lpt::CheckPortFile(), PortFileState::Same);
    EXPECT_FALSE(lpt::RejoinPortFile());

    ASSERT_EQ(unlink(mine.File().c_str()), 0);
    EXPECT_EQ(lpt::CheckPortFile(), PortFileState::Removed);
    EXPECT_FALSE(lpt::RejoinPortFile()) << "nothing new to join";
    mine.Write(Register::Data, 0x22); // on the old copy, alone
    EXPECT_EQ(PortRead(DataPort), 0x22);

    SimPort other(port.Name()); // a new port file at the same place
    other.Set(Register::Status, 0x55);
    EXPECT_EQ(lpt::CheckPortFile(), PortFileState::Replaced);
    EXPECT_EQ(PortRead(StatusPort), SimPort::IdleStatus) << "still on the old copy";

    EXPECT_TRUE(lpt::RejoinPortFile());
    EXPECT_EQ(lpt::CheckPortFile(), PortFileState::Same);
    EXPECT_EQ(PortRead(StatusPort), 0x55);
    EXPECT_EQ(PortRead(DataPort), SimPort::IdleData);
    PortWrite(DataPort, 0x33);
    EXPECT_EQ(other.Read(Register::Data), 0x33);
    EXPECT_EQ(port.Writes(Register::Data), std::vector<uint8_t>{0x33});
}

TEST(PortFile, AFileOfAnotherUserAtThePlaceIsNotJoined)
{
    if (geteuid() != 0) GTEST_SKIP() << "planting another user's file takes root";
    PrivatePort port;
    const std::string file = port.Port().File();
    ASSERT_EQ(unlink(file.c_str()), 0);
    { SimPort planted(port.Name()); }
    ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
    EXPECT_EQ(lpt::CheckPortFile(), PortFileState::Replaced);
    EXPECT_FALSE(lpt::RejoinPortFile());
    PortWrite(DataPort, 0x44); // the old copy goes on working
    EXPECT_EQ(PortRead(DataPort), 0x44);
}

// A port file shrunk under the program (truncated, or cut short by a full /dev/shm):
// every operation goes on, on a blank copy (an idle port) from when one touches what
// is gone or the port notices the size, and the port says it is damaged. Run in a
// child, which the fault would otherwise end.
TEST(PortFile, AFileShrunkUnderTheProgramIsDamagedAndNothingEndsIt)
{
    // To nothing, and to a page: the registers and counters are still in the file then.
    for (const off_t size : {off_t(0), off_t(4096)}) {
        SCOPED_TRACE("shrunk to " + std::to_string(size) + " bytes");
        PrivatePort port;
        port.Port().Write(Register::Data, 0x11);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SimPort mine(port.Name());
            int failed = 0;
            const auto expect = [&failed](bool ok, int bit) { failed |= ok ? 0 : 1 << bit; };
            expect(mine.CheckFile() == PortFileState::Same, 0);
            expect(truncate(mine.File().c_str(), size) == 0, 1);
            mine.Write(Register::Data, 0x22); // faults past the end, or is made before the port looks
            expect(mine.CheckFile() == PortFileState::Damaged, 2);
            mine.Write(Register::Data, 0x33);
            expect(mine.Read(Register::Data) == 0x33, 3);
            expect(mine.Read(Register::Status) == SimPort::IdleStatus, 4); // an idle port, not all lines low
            lpt::JournalCursor cursor = mine.JournalStart();
            uint64_t seen = 0;
            mine.ReadJournal(cursor, [&](const lpt::JournalEntry&) { ++seen; });
            expect(seen <= 2, 5);
            expect(mine.CheckFile() == PortFileState::Damaged, 6);
            expect(mine.FileNotice(PortFileState::Damaged).find(mine.File() + " is damaged") != std::string::npos, 7);
            _exit(failed);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "checks failed, as bits: " << WEXITSTATUS(status);
    }
}
