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
#include <mutex>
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
    std::string Describe() const override { return Description().English(); }
    Text Description() const override;

    // Readers (Read, Registers and the journal's calls) take no lock: nothing a reader
    // does or suffers, stopped or killed mid-read, can hold up a writer. Write never
    // raises: each outage of the port's lock (held for over a second, or damaged) is
    // said on standard error when it starts, naming its holder, and when it ends, with
    // its length; the writes in between are dropped. Set and Reset raise PortError.

    // Data, status and control, read together.
    RegisterValues Registers() const;
    // What the outside world puts on a register, the status lines included; with
    // `timeNs`, when it happened on the journal's clock (an edge's time from the
    // kernel), kept in order: never before the entry ahead of it.
    void Set(Register r, uint8_t value, uint64_t timeNs = 0);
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
    // (compared by device and inode): one lstat; Damaged once the file shrank under
    // the mapping. A change is said once on standard error. Read and Write check by
    // themselves at most every 250 ms.
    PortFileState CheckFile() override;
    // Maps the file now at the port's place (made when there is none) instead; only
    // while no other thread uses this port. Raises PortError as opening does, and
    // then stays on the old file.
    void Rejoin() override;
    // What to tell the user about a state of the file; empty for Same (its English: FileNotice).
    Text FileNoticeText(PortFileState state) const;
    std::string FileNotice(PortFileState state) const { return FileNoticeText(state).English(); }

    // Whether lptwire wires this port to a real one: a few loads. A change from
    // Wired is said once on standard error when this call sees it.
    WireStatus Wire() override;
    // The line that says a wire's state, for a start-up line or a title; empty when unwired.
    Text WireNoticeText(const WireStatus& w) const;
    std::string WireNotice(const WireStatus& w) const { return WireNoticeText(w).English(); }
    // lptwire's side. Marks the port as wired by this process to `real`; raises
    // PortError naming the lptwire (and its pid) that wires it already.
    void ClaimWire(const std::string& real);
    // lptwire's sign of life, with its latest lag and the last second's peak.
    void WireBeat(uint64_t nowNs, uint64_t lagNs, uint64_t lagPeakNs);
    // The port is no longer wired (lptwire ends).
    void ReleaseWire();
    // The count of writes that changed data or control while wired, as it stands:
    // read before the journal, it is what WaitForChange waits past.
    uint32_t WireChanges() const;
    // Sleeps until a write changes data or control (at once when one did since
    // `changes` was read), a signal comes, or the monotonic clock reaches `deadlineNs`.
    void WaitForChange(uint32_t changes, uint64_t deadlineNs);
    // How many times the writers of this process woke lptwire (each one system call).
    static uint64_t WireWakeCalls();
    // lptwire's heartbeat older than this: it has stopped answering.
    static constexpr uint64_t WireSilenceNs = 500'000'000;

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
    void store(Register r, uint8_t value, uint64_t timeNs = 0, bool wait = true);
    bool journal(Register r, uint8_t value, uint64_t timeNs); // inside the lock; true when the value changed
    void wakeWire();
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
    int guard_ = -1; // the mapping's guard against the file shrinking (lpt/sim/ShrinkGuard)
    std::mutex wireMutex_;   // Wire() from any thread
    WireStatus wireSeen_;    // as Wire() last found it
    bool wireLooked_ = false;
};

} // namespace lpt
