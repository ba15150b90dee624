#include "PortFeed.h"

#include "Clock.h"
#include "JournalFeed.h"
#include "SampledFeed.h"

namespace lab {

namespace {
// A real port is read this often: fast enough for a hand-driven or slow stepping
// signal, while the reads stay a small load on the port and the machine.
constexpr int SampleHz = 1000;
} // namespace

uint64_t PortFeed::NowNs() const { return platform::MonotonicNs(); }

void AddEntry(const lpt::JournalEntry& e, LaneModel& lanes, MotorModel& motor)
{
    lanes.Add(e);
    if (e.reg == lpt::Register::Data) motor.Feed(e.timeNs, e.value);
}

std::unique_ptr<PortFeed> MakeFeed(std::unique_ptr<lpt::PortBackend> port)
{
    if (auto* sim = dynamic_cast<lpt::SimPort*>(port.get())) {
        port.release();
        return std::make_unique<JournalFeed>(std::unique_ptr<lpt::SimPort>(sim));
    }
    return std::make_unique<SampledFeed>(std::move(port), SampleHz);
}

} // namespace lab
