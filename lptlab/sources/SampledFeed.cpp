/*
 * Polls the port on a thread and turns differences between successive readings into journal
 * entries. Begin takes the first reading and starts the thread, which then appends to pending_
 * until Pump empties it into the models on the caller's thread. One lock covers the port's reads
 * and writes, last_ and pending_.
 */
#include "SampledFeed.h"

#include "Clock.h"

namespace lab {

// A rate below 1 counts as 1, so the division holds; 1000 gives 1,000,000 ns.
SampledFeed::SampledFeed(std::unique_ptr<lpt::PortBackend> port, int sampleHz)
    : port_(std::move(port)), periodNs_(1'000'000'000ull / uint64_t(std::max(sampleHz, 1)))
{
}

SampledFeed::~SampledFeed()
{
    // The thread sees this once its sleep ends; without Begin there is none to join.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

lpt::RegisterValues SampledFeed::readAll()
{
    return {port_->Read(lpt::Register::Data), port_->Read(lpt::Register::Status), port_->Read(lpt::Register::Control)};
}

void SampledFeed::Begin(LaneModel& lanes, MotorModel& motor)
{
    {
        std::lock_guard<std::mutex> g(lock_);
        last_ = readAll();
        lanes.Start(platform::MonotonicNs(), last_);
    }
    motor.Reset();
    motor.Feed(lanes.LastNs(), last_[0]);
    if (!thread_.joinable()) thread_ = std::thread([this] { sample(); });
}

void SampledFeed::sample()
{
    // Absolute deadlines: a late sample does not push the later ones back.
    uint64_t deadline = platform::MonotonicNs();
    while (!stop_) {
        deadline += periodNs_;
        platform::SleepUntilNs(deadline);
        std::lock_guard<std::mutex> g(lock_);
        const uint64_t t = platform::MonotonicNs();
        const lpt::RegisterValues now = readAll();
        // Changes found in one reading share its time; a pulse that comes and goes between two
        // readings leaves no entry.
        for (int r = 0; r < 3; ++r)
            if (now[r] != last_[r]) pending_.push_back({t, static_cast<lpt::Register>(r), now[r]});
        last_ = now;
    }
}

uint64_t SampledFeed::Pump(LaneModel& lanes, MotorModel& motor)
{
    std::vector<lpt::JournalEntry> batch;
    {
        std::lock_guard<std::mutex> g(lock_);
        // Swapped out so that the models work without the lock and do not hold up sampling.
        batch.swap(pending_);
    }
    for (const auto& e : batch) AddEntry(e, lanes, motor);
    return batch.size();
}

lpt::RegisterValues SampledFeed::Now()
{
    std::lock_guard<std::mutex> g(lock_);
    return last_;
}

void SampledFeed::Put(lpt::Register r, uint8_t value)
{
    // last_ is left alone: the write reaches the trace when a later reading differs.
    std::lock_guard<std::mutex> g(lock_);
    port_->Write(r, value);
}

std::string SampledFeed::Describe() const { return port_->Describe(); }

lpt::Text SampledFeed::Description() const { return port_->Description(); }

std::string SampledFeed::ShortName() const { return port_->ShortName(); }

} // namespace lab
