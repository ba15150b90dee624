#pragma once
// lptwire's work: a shared simulated port made the mirror of a real one. Every
// data and control write in the shared port's journal is put on the real port in
// the journal's order, each change of value (an identical rewrite is dropped: the
// lines are already there); the real status lines are read and written into the
// shared port as journal entries whenever they change. Writers wake the mirror
// through the shared port only when they change a value while it sleeps.
#include "PortBackend.h"
#include "sim/SimPort.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lpt {

struct WireOptions {
    // How often the status lines are read: 200 times a second, twenty times as
    // often as stepdrive looks at them (every 100 ms), at well under 1 % of a core.
    uint64_t statusPollNs = 5'000'000;
    // False where the real port reports its inputs' edges itself (a GPIO chip's
    // edge events, written into the shared port by another thread): no reads then.
    bool pollStatus = true;
    // Called with each applied write's lag, from its journal time to the return of
    // the real port's write (benchmarks); may be empty.
    std::function<void(uint64_t lagNs)> onLag;
};

// What the wire has done since it started.
struct WireCounts {
    uint64_t applied = 0;   // writes put on the real port
    uint64_t identical = 0; // journal entries that changed nothing on the wire, dropped
    uint64_t lost = 0;      // entries overwritten before they were read (the journal lapped the wire)
    uint64_t inputs = 0;    // status changes written into the shared port
};

class PortWire {
public:
    // The safe state: what is on the wire at start and after a signal.
    static constexpr uint8_t SafeData = SimPort::IdleData;
    static constexpr uint8_t SafeControl = SimPort::IdleControl;

    PortWire(SimPort& shared, PortBackend& real, WireOptions options = {});
    // Claims the shared port (PortError naming the lptwire that wires it already),
    // puts the safe state on the wire and, as journal writes everyone sees, on the
    // shared port, writes the status lines into it, and only then follows the journal.
    void Start(const std::string& realDescription);
    // Applies every journal entry since the last pass, in order, reads the status
    // lines when due, and says the wire is alive.
    void Pass();
    // Sleeps until a writer changes a value, the next read of the status lines is
    // due, or a signal comes.
    void Wait();
    // The safe state on the wire; the shared port is no longer wired.
    void Stop();

    const WireCounts& Counts() const { return counts_; }

private:
    void apply(Register r, uint8_t value, uint64_t journalNs);
    void pollStatus(uint64_t nowNs);

    SimPort& shared_;
    PortBackend& real_;
    WireOptions options_;
    JournalCursor cursor_;
    std::array<uint8_t, 3> onWire_{}; // what the real port's outputs hold, as written last
    uint8_t status_ = 0;              // the real status lines as last read
    uint64_t nextPollNs_ = 0;
    uint64_t nextWakeNs_ = 0; // the next poll, or the next sign of life when nothing is polled
    uint32_t changes_ = 0; // the shared port's count of changes when the last pass began
    uint64_t lagNs_ = 0, peakNs_ = 0, lastPeakNs_ = 0, peakSince_ = 0;
    std::vector<JournalEntry> batch_;
    WireCounts counts_;
    bool started_ = false;
};

} // namespace lpt
