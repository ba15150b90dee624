// A real port has no journal: the sampled feed reads the registers on its own
// thread and hands each change on with its time; the user's writes reach the port.
#include "sources/SampledFeed.h"

#include "Clock.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using lpt::Register;

namespace {

// Registers in memory, as a real port's lines would read.
class MemoryPort : public lpt::PortBackend {
public:
    std::atomic<uint8_t> regs[3] = {0x00, 0x7F, 0x00};
    void Write(Register r, uint8_t v) override
    {
        if (r != Register::Status) regs[int(r)] = v;
    }
    uint8_t Read(Register r) override { return regs[int(r)]; }
    std::string Describe() const override { return "memory port"; }
};

// Pumps until `done` holds, for at most two seconds.
template <typename F>
bool pumpUntil(lab::SampledFeed& feed, lab::LaneModel& lanes, lab::MotorModel& motor, F done)
{
    for (int k = 0; k < 200 && !done(); ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        feed.Pump(lanes, motor);
    }
    return done();
}

TEST(SampledFeed, ChangesOnTheLinesBecomeEdgesAndWritesReachThePort)
{
    auto owned = std::make_unique<MemoryPort>();
    MemoryPort& port = *owned;
    lab::SampledFeed feed(std::move(owned), 1000);
    EXPECT_TRUE(feed.Sampled());
    lab::LaneModel lanes;
    lab::MotorModel motor;
    feed.Begin(lanes, motor);

    const uint64_t before = platform::MonotonicNs();
    port.regs[int(Register::Status)] = 0x77; // someone grounds pin 15
    ASSERT_TRUE(pumpUntil(feed, lanes, motor, [&] { return !lanes.LaneOf(lpt::Line::nError).Edges().empty(); }));
    EXPECT_FALSE(lanes.LaneOf(lpt::Line::nError).Level());
    EXPECT_GE(lanes.LaneOf(lpt::Line::nError).Edges()[0], before);

    feed.Put(Register::Data, 0x01);
    EXPECT_EQ(port.regs[int(Register::Data)], 0x01);
    ASSERT_TRUE(pumpUntil(feed, lanes, motor, [&] { return lanes.LaneOf(lpt::Line::D0).Level(); }));
    EXPECT_EQ(motor.Coils(), 0x01);
    EXPECT_EQ(feed.Now()[int(Register::Data)], 0x01);
}

} // namespace
