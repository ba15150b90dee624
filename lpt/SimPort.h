#pragma once
// The simulated port: registers in shared memory, one per user and name, so every
// program of the suite (and lptsim) sees the same port. Each write is also kept,
// with its monotonic time, in a bounded journal in the same memory.
#include "PortBackend.h"
#include "PortError.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace lpt {

struct SimShared; // the layout in shared memory

struct JournalEntry {
    uint64_t timeNs;  // CLOCK_MONOTONIC
    Register reg;
    uint8_t value;
};

// Where one reader of the journal stands. A default cursor reads from the oldest
// entry still kept.
struct JournalCursor {
    uint64_t generation = 0; // which life of the journal (a reset starts a new one)
    uint64_t next = 0;       // index of the next entry to read
    bool operator==(const JournalCursor&) const = default;
};

struct JournalBatch {
    uint64_t visited = 0; // entries handed to the visitor in this call
    uint64_t lost = 0;    // entries overwritten before this reader got to them (the journal lapped it)
    bool reset = false;   // the journal was reset since the cursor was taken; reading went on from its new start
    // The registers just before the first entry visited (where the cursor stands when
    // none was): always known, after a loss or a reset too.
    RegisterValues levels{};
};

// Points inside a journal write where a test may stop or kill the writer.
enum class JournalWriteStage {
    Filled, // the entry is written but not yet sealed nor counted
    Sealed, // the entry is sealed but not yet counted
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

    // Readers (Read, Registers and the journal's calls) take no lock: nothing a reader
    // does or suffers, stopped or killed mid-read, can hold up a writer. Write never
    // raises: each outage of the port's lock (held for over a second, or damaged) is
    // said on standard error when it starts, naming its holder, and when it ends, with
    // its length; the writes in between are dropped. Set and Reset raise PortError.

    // Data, status and control, read together.
    RegisterValues Registers() const;
    // What the outside world puts on a register, the status lines included.
    void Set(Register r, uint8_t value);
    // Set, but only tries the lock: raises at once while another holds it, where
    // Set waits out the lock's bound first. For retries during an outage, which
    // must not hold up a window for a second each.
    void TrySet(Register r, uint8_t value);
    // Back to idle with an empty journal.
    void Reset();

    // Writes journalled since the last reset; entries older than the capacity are gone.
    uint64_t JournalEnd() const;

    JournalCursor JournalStart() const; // at the oldest entry still kept
    JournalCursor JournalNow() const;   // at the current end: only later writes will be read
    // Visits complete entries in order from `cursor` up to the end as it stood when the call
    // began, at most maxEntries of them, and advances the cursor. Lost entries always lie
    // before the first entry visited in this call (a call that finds itself lapped part-way
    // stops there; the next call reports the loss).
    JournalBatch ReadJournal(JournalCursor& cursor, const std::function<void(const JournalEntry&)>& visit,
                             uint64_t maxEntries = UINT64_MAX) const;

    // Called, when set, at each stage of every journal write, inside the lock (tests only).
    static void SetJournalWriteHook(void (*hook)(JournalWriteStage));

    // Whether the file at the port's place is still the one this program has mapped
    // (compared by device and inode): one lstat. A change is said once on standard
    // error. Read and Write check by themselves at most every 250 ms.
    PortFileState CheckFile() override;
    // Maps the file now at the port's place (made when there is none) instead; only
    // while no other thread uses this port. Raises PortError as opening does, and
    // then stays on the old file.
    void Rejoin() override;
    // What to tell the user about a state of the file; empty for Same.
    std::string FileNotice(PortFileState state) const;

    const std::string& Name() const { return name_; }
    std::string File() const; // where the port lives: /dev/shm/lptsim.<uid>.<name>
    static std::string FileOf(const std::string& name);
    // Removes the named port's shared memory (tests clean up after themselves).
    static void Unlink(const std::string& name);
    static bool ValidName(const std::string& name);

private:
    class Lock;
    static constexpr uint64_t FileCheckEveryNs = 250'000'000;
    void open();
    void noticeFile();
    void store(Register r, uint8_t value, bool wait = true);
    void probeLock() const;
    void outageBegins(const PortError& e, uint64_t sinceNs);
    void outageEnds();

    std::string name_;
    SimShared* shared_ = nullptr;
    std::atomic<uint64_t> outageSinceNs_{0}; // when the lock stopped answering this program's writes; 0: it answers
    std::atomic<uint64_t> dropped_{0};       // writes dropped in the present outage
    dev_t fileDev_ = 0; // the mapped file, as its path named it when opened
    ino_t fileIno_ = 0;
    std::atomic<PortFileState> fileState_{PortFileState::Same};
    std::atomic<uint64_t> nextFileCheckNs_{0};
};

} // namespace lpt
