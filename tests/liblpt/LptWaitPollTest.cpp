// lpt_wait on a port without a journal (a parallel port, direct I/O, a GPIO chip):
// the register is read every millisecond until it changes or time runs out.
// A recording backend stands in for the hardware.
#include "LptPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

namespace {

// Status reads 0x7F until the read numbered `changeAt`, then 0x3F; counts the reads.
class PolledPort : public lpt::PortBackend {
public:
    explicit PolledPort(int changeAt, std::atomic<int>& reads) : changeAt_(changeAt), reads_(reads) {}
    void Write(lpt::Register, uint8_t) override {}
    uint8_t Read(lpt::Register r) override
    {
        if (r != lpt::Register::Status) return 0;
        return ++reads_ >= changeAt_ ? 0x3F : 0x7F;
    }
    std::string Describe() const override { return "polled"; }

private:
    int changeAt_;
    std::atomic<int>& reads_;
};

lpt_port* polledPort(int changeAt, std::atomic<int>& reads)
{
    return lpt::OpenPortOver(std::make_unique<PolledPort>(changeAt, reads), "LPT port: polled");
}

} // namespace

TEST(LptWaitPolled, ReadsUntilTheRegisterChanges)
{
    std::atomic<int> reads{0};
    lpt_port* port = polledPort(20, reads);
    EXPECT_EQ(lpt_wait(port, LPT_STATUS, -1, 10'000), 0x3F);
    // The port's reading thread goes on reading until close, so a read or more
    // may follow the one that saw the change; none may be missing before it.
    EXPECT_GE(reads, 20);
    EXPECT_STREQ(lpt_describe(port), "LPT port: polled");
    lpt_close(port);
}

// About a read a millisecond: neither a single look nor a processor spent spinning.
TEST(LptWaitPolled, ReadsAboutEveryMillisecondUntilTheTimeOut)
{
    std::atomic<int> reads{0};
    lpt_port* port = polledPort(1'000'000, reads);
    errno = 0;
    EXPECT_EQ(lpt_wait(port, LPT_STATUS, -1, 100), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_GE(reads, 3);   // a loaded machine may let it look less often
    EXPECT_LE(reads, 150); // 100 ms at one read a millisecond, and the first and last looks
    lpt_close(port);
}
