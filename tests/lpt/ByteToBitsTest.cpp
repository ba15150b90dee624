/*
 * Checks how a byte splits into eight flags, and how PortWrite and PortRead reach the registers of
 * the port in use. Each port test first makes a PrivatePort; the free functions and port.Port()
 * then work on the same registers, so one side can check the other.
 */
#include "CtrlBitLPT.h"
#include "PrivateSimPort.h"

#include <gtest/gtest.h>

TEST(ByteToBits, FlagKHoldsBitK)
{
    // 0xF7 clears only bit 3, so f[3] must be 0 and the other flags 1; a reversed order would put
    // the zero in f[4].
    for (int v : {0, 1, 0x7F, 0x80, 0xA5, 0xF7, 0xEF, 0xDF, 0xBF, 0xFF}) {
        const TBitFlags f = ByteToBits(v);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(f[k], (v >> k) & 1) << "value " << v << " bit " << k;
    }
}

TEST(PortBinding, AddressesReachTheirRegistersAndValuesKeepTheLowEightBits)
{
    PrivatePort port;
    // 300 is 0x12C and keeps 0x2C, which is 44; -1 has all its bits set and keeps 0xFF.
    const struct { int address; int value; lpt::Register reg; int stored; } cases[] = {
        {DataPort, 5, lpt::Register::Data, 5},
        {ControlPort, 255, lpt::Register::Control, 255},
        {DataPort, 300, lpt::Register::Data, 300 & 0xFF},
        {DataPort, -1, lpt::Register::Data, 0xFF},
        {ControlPort, 0x1234, lpt::Register::Control, 0x34},
    };
    for (const auto& c : cases) {
        PortWrite(c.address, c.value);
        EXPECT_EQ(port.Port().Read(c.reg), c.stored) << c.value;
        EXPECT_EQ(PortRead(c.address), c.stored) << c.value;
    }
}

TEST(PortBinding, StatusLinesAreInputsAndIdleHigh)
{
    PrivatePort port;
    EXPECT_EQ(PortRead(StatusPort), 0x7F);
    PortWrite(StatusPort, 0);
    EXPECT_EQ(PortRead(StatusPort), 0x7F);
    // Set changes the input lines from the device's side, which PortWrite cannot do.
    port.Port().Set(lpt::Register::Status, 0xF7);
    EXPECT_EQ(PortRead(StatusPort), 0xF7);
}
