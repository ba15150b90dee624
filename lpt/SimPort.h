#pragma once
// The simulated port: registers in shared memory, one per user and name, so every
// program of the suite (and lptsim) sees the same port. Each write is also kept,
// with its monotonic time, in a bounded journal in the same memory.
#include "PortBackend.h"
#include "PortError.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lpt {

struct SimShared; // the layout in shared memory

struct JournalEntry {
    uint64_t timeNs;  // CLOCK_MONOTONIC
    Register reg;
    uint8_t value;
};

class SimPort : public PortBackend {
public:
    static constexpr uint8_t IdleData = 0x00;
    static constexpr uint8_t IdleStatus = 0x7F; // every input line high
    static constexpr uint8_t IdleControl = 0x00;
    static constexpr uint32_t JournalCapacity = 1u << 18;

    // Opens (creating when needed) the port NAME; raises PortError with the reason.
    explicit SimPort(const std::string& name = "default");
    ~SimPort() override;
    SimPort(const SimPort&) = delete;
    SimPort& operator=(const SimPort&) = delete;

    void Write(Register r, uint8_t value) override;
    uint8_t Read(Register r) override;
    std::string Describe() const override;

    // What the outside world puts on a register, the status lines included.
    void Set(Register r, uint8_t value);
    // Back to idle with an empty journal.
    void Reset();

    // Total writes ever journalled; entries older than the capacity are gone.
    uint64_t JournalEnd() const;
    // Visits the entries from index `from` (clamped to what is still kept) up to
    // JournalEnd; returns the index after the last one visited.
    uint64_t ReadJournal(uint64_t from, const std::function<void(const JournalEntry&)>& visit) const;

    const std::string& Name() const { return name_; }
    // Removes the named port's shared memory (tests clean up after themselves).
    static void Unlink(const std::string& name);
    static bool ValidName(const std::string& name);

private:
    void store(Register r, uint8_t value, bool journal);

    std::string name_;
    SimShared* shared_ = nullptr;
};

} // namespace lpt
