#pragma once
// A real port has no journal: a thread of its own reads the three registers at
// a steady rate and keeps each change with its time. The user's writes go
// through the same lock, since a backend serves one caller at a time.
#include "PortFeed.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace lab {

class SampledFeed : public PortFeed {
public:
    SampledFeed(std::unique_ptr<lpt::PortBackend> port, int sampleHz);
    ~SampledFeed() override;

    void Begin(LaneModel& lanes, MotorModel& motor) override;
    uint64_t Pump(LaneModel& lanes, MotorModel& motor) override;
    lpt::RegisterValues Now() override;
    void Put(lpt::Register r, uint8_t value) override;
    bool Sampled() const override { return true; }
    std::string Describe() const override;
    lpt::Text Description() const override;
    std::string ShortName() const override;

private:
    void sample();
    lpt::RegisterValues readAll(); // the lock held

    std::unique_ptr<lpt::PortBackend> port_;
    uint64_t periodNs_;
    std::mutex lock_;
    lpt::RegisterValues last_{};
    std::vector<lpt::JournalEntry> pending_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace lab
