// The printer row on what a sender of our own hands a printer: examples/send_text, written with
// the C library, run on a private simulated port while the bench's journal feed records it. Set-up
// and strobe are judged by the journal's own times; the sender sleeps at least what the standard
// asks, so a loaded machine only makes them longer.
#include "capture/Decoders.h"
#include "sources/JournalFeed.h"
#include "PrivateSimPort.h"

#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <gtest/gtest.h>

using namespace lab;
using lpt::Register;

namespace {

constexpr uint8_t PrinterReady = 0xDF; // Busy low, nAck high, paper in, selected, no error

struct SenderRun {
    int exitCode;
    std::string said; // its standard output and error
};

SenderRun sendText(const std::string& port, const std::string& args)
{
    const std::string command = "LPT_PORT=sim:" + port + " " SEND_TEXT_BIN " " + args + " 2>&1";
    FILE* out = popen(command.c_str(), "r");
    SenderRun r{-1, {}};
    if (!out) return r;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, out)) r.said += buffer;
    const int status = pclose(out);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The port's journal from now on, as the bench records it.
struct Recording {
    explicit Recording(PrivatePort& port)
        : feed(std::make_unique<lpt::SimPort>(port.Name(), lpt::SimPort::Attach::Unlisted))
    {
        feed.Begin(lanes, motor);
    }
    std::vector<PrinterByte> bytes()
    {
        feed.Pump(lanes, motor);
        EXPECT_EQ(lanes.LostTotal(), 0u) << "entries lost from the journal";
        return PrinterBytes(lanes, lanes.FirstNs(), lanes.LastNs() + 1, 1000);
    }
    LaneModel lanes;
    MotorModel motor;
    JournalFeed feed;
};

std::string textOf(const std::vector<PrinterByte>& bytes)
{
    std::string text;
    for (const PrinterByte& b : bytes) text += b.value ? char(*b.value) : '?';
    return text;
}

TEST(SenderCapture, ThePrinterRowReadsHelloWithEveryByteWithinTheHandshake)
{
    PrivatePort port;
    port.Port().Set(Register::Status, PrinterReady);
    Recording recording(port);
    const SenderRun run = sendText(port.Name(), "HELLO");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    const std::vector<PrinterByte> bytes = recording.bytes();
    EXPECT_EQ(textOf(bytes), "HELLO");
    for (const PrinterByte& b : bytes) {
        EXPECT_EQ(int(b.faults), 0) << "byte at " << b.strobeNs;
        ASSERT_TRUE(b.setUpNs && b.strobeEndNs);
        EXPECT_GE(*b.setUpNs, PrinterSetUpNs);
        EXPECT_GE(*b.strobeEndNs - b.strobeNs, PrinterStrobeNs);
        EXPECT_EQ(b.busy, false);
    }
    // The sender leaves nStrobe high and the data low.
    EXPECT_TRUE(recording.lanes.LaneOf(lpt::Line::nStrobe).Level());
    EXPECT_EQ(port.Port().Registers()[0], 0x00);
}

TEST(SenderCapture, BytesForcedOutWhileBusyIsHighAreFlagged)
{
    PrivatePort port; // nothing on the status pins: Busy floats high
    Recording recording(port);
    const SenderRun run = sendText(port.Name(), "-f HI");
    ASSERT_EQ(run.exitCode, 0) << run.said;
    const std::vector<PrinterByte> bytes = recording.bytes();
    EXPECT_EQ(textOf(bytes), "HI");
    for (const PrinterByte& b : bytes) EXPECT_EQ(int(b.faults), int(WhileBusy)) << "byte at " << b.strobeNs;
}

TEST(SenderCapture, ASenderFacingABusyPrinterGivesUpWithoutAStrobe)
{
    PrivatePort port;
    Recording recording(port);
    const SenderRun run = sendText(port.Name(), "HI");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.said.find("busy (pin 11 high)"), std::string::npos) << run.said;
    EXPECT_TRUE(recording.bytes().empty());
}

} // namespace
