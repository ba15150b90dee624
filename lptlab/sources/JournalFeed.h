#pragma once
// The simulated port's feed: every write, read from the port's journal with its
// own cursor, so the trace has the writers' exact times. When the journal laps
// the cursor the loss is handed to the lanes, which show a gap there until the
// first entry after it, where the port says the levels again.
#include "PortFeed.h"
#include "sim/SimPort.h"

#include <vector>

namespace lab {

class JournalFeed : public PortFeed {
public:
    explicit JournalFeed(std::unique_ptr<lpt::SimPort> port);

    void Begin(LaneModel& lanes, MotorModel& motor) override;
    uint64_t Pump(LaneModel& lanes, MotorModel& motor) override;
    lpt::RegisterValues Now() override;
    void Put(lpt::Register r, uint8_t value) override;
    void TryPut(lpt::Register r, uint8_t value) override;
    bool Sampled() const override { return false; }
    std::string Describe() const override { return port_->Describe(); }
    lpt::Text Description() const override { return port_->Description(); }
    std::string ShortName() const override { return port_->ShortName(); }
    lpt::Text Notice() const override;
    lpt::Text Wire() const override { return wire_; }

private:
    // Every 250 ms: the port's file removed (said) or replaced (joined at once:
    // the trace goes on from the new port's state after a gap), the wire, and
    // the programs that write one register at once.
    void checkFile(LaneModel& lanes);
    void checkWire();

    std::unique_ptr<lpt::SimPort> port_;
    lpt::JournalCursor cursor_;
    std::vector<lpt::JournalEntry> batch_;
    bool resync_ = false; // a gap whose levels after it are not in the lanes yet
    uint64_t nextFileCheckNs_ = 0;
    lpt::Text notice_;
    bool noticed_ = false;   // notice_ says something
    lpt::Text wire_;         // wired: to what, and the lag
    lpt::Text wireNotice_;   // no longer wired: the status line says so
    lpt::Text clash_;        // two programs or more write one register at once
};

} // namespace lab
