#pragma once
// What the bench learns from the port, once a frame: the register values now
// and what happened since the last frame, handed to the lane and motor models.
// The simulated port has an exact journal; a real port is only sampled.
#include "PortBackend.h"
#include "Text.h"
#include "capture/LaneModel.h"
#include "capture/MotorModel.h"

#include <memory>
#include <string>

namespace lab {

class PortFeed {
public:
    virtual ~PortFeed() = default;
    // Starts the models at the port's present state.
    virtual void Begin(LaneModel& lanes, MotorModel& motor) = 0;
    // Adds everything since the last call; returns the entries added.
    virtual uint64_t Pump(LaneModel& lanes, MotorModel& motor) = 0;
    virtual lpt::RegisterValues Now() = 0;
    // What the outside world or the user puts on a register (the inputs on a
    // simulated port; data and control on a real one).
    virtual void Put(lpt::Register r, uint8_t value) = 0;
    // Put, tried without waiting for a port that is busy: raises at once where
    // Put would wait out the port's lock bound. The window retries this way
    // while the port is out, so that it never stops for a retry.
    virtual void TryPut(lpt::Register r, uint8_t value) { Put(r, value); }
    // True when the trace is made of samples rather than of every write.
    virtual bool Sampled() const = 0;
    // What the feed is: the port's file or device, or the saved capture's path;
    // a key for the session beside it, so the same in every language.
    virtual std::string Describe() const = 0;
    // The same for a person to read, in the port layer's words.
    virtual lpt::Text Description() const { return lpt::Text::Verbatim(Describe()); }
    // The name the window's title gives it ("sim:anna", "/dev/parport0", a file's path),
    // for telling benches apart at a glance.
    virtual std::string ShortName() const { return Describe(); }
    // What the user must know about the port beyond its description (its file
    // removed under the program), or none. Its sentences are in the context
    // "lab::JournalFeed", the port's own in "lpt".
    virtual lpt::Text Notice() const { return {}; }
    // For a shared port that lptwire wires to a real one: what to, and lptwire's
    // lag from a write's journal time to the wire; none when not wired.
    virtual lpt::Text Wire() const { return {}; }
    // False for a saved capture: no port behind it, nothing to put, nothing new to come.
    virtual bool Live() const { return true; }
    // The time the lanes are known up to: the clock's now for a port.
    virtual uint64_t NowNs() const;
};

// Journal entries handed on to both models.
void AddEntry(const lpt::JournalEntry& e, LaneModel& lanes, MotorModel& motor);

// The feed for a chosen port: the journal for a simulated one, samples for a real one.
std::unique_ptr<PortFeed> MakeFeed(std::unique_ptr<lpt::PortBackend> port);

} // namespace lab
