// A simulated port whose file is removed or replaced under the program: the port
// notices, and joins the new file when asked.
#include "CtrlBitLPT.h"
#include "PrivatePort.h"

#include <gtest/gtest.h>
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
