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
#include <vector>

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

// A program attached to the port, as its table of programs lists it.
struct PortProgram {
    int pid = 0;
    std::string name;
    std::array<uint64_t, 3> wroteNs{}; // per register, about when it last wrote it (CLOCK_MONOTONIC); 0: never
    bool Writing(uint64_t nowNs) const; // wrote any register within the last second
};

// Two programs or more writing one register within the same second.
struct PortClash {
    Register reg;
    std::vector<PortProgram> programs; // one per process, by slot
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

    // How many programs the port's table lists; more still use the port, unlisted.
    static constexpr uint32_t ProgramSlots = 16;
    // A writer's stamp in the table is at most this old while it writes a register:
    // a write changes shared memory beyond the journal only this often.
    static constexpr uint64_t StampEveryNs = 250'000'000;
    // A program that has not written a register for this long (and the stamp's
    // lateness) no longer drives it.
    static constexpr uint64_t QuietNs = 1'000'000'000;

    // Whether a handle is listed in the port's table of programs. A tool that only
    // looks (lptsim) stays out of it.
    enum class Attach { Listed, Unlisted };

    // Opens (creating when needed) the port NAME; raises PortError with the reason.
    explicit SimPort(const std::string& name = "default", Attach attach = Attach::Listed);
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
    // Sleeps until the journal moves past `cursor` (an entry, or a reset), the
    // monotonic clock reaches `deadlineNs` (UINT64_MAX: no limit), WakeEntryWaiters
    // is called, or a signal's handler runs (then false). The first call makes this
    // handle a listener, whom every write from then on wakes while it sleeps.
    // `stop`, when given, is looked at once the wake is armed, so that a stop set
    // before WakeEntryWaiters is never slept through (then false).
    bool WaitForEntries(const JournalCursor& cursor, uint64_t deadlineNs, const std::atomic<bool>* stop = nullptr);
    // Wakes every sleeper in WaitForEntries on this port, in every process.
    void WakeEntryWaiters();
    // How many times the writers of this process woke lptwire (each one system call).
    static uint64_t WireWakeCalls();
    // lptwire's heartbeat older than this: it has stopped answering.
    static constexpr uint64_t WireSilenceNs = 500'000'000;

    // The table of programs: the live ones attached, oldest slot first; the slots of
    // processes that are gone are freed on the way. A few system calls a slot.
    std::vector<PortProgram> Programs();
    // Whether this handle has a slot in the table (false once it is full).
    bool Listed() const { return slot_ >= 0; }
    // Other live programs writing a register this handle wrote, both within the
    // last second; nothing at all while this one writes nothing.
    std::vector<PortRival> Rivals() override;
    // Every register that two programs or more write within the same second.
    std::vector<PortClash> Clashes();
    // The clashes said in one line (for lptlab's status line); empty when none.
    static Text ClashNoticeText(const std::vector<PortClash>& clashes);

    std::string ShortName() const override { return "sim:" + name_; }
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
    void attach();
    void detach();
    void stamp(Register r, uint64_t timeNs);
    void stampSlot(Register r, uint64_t timeNs);
    void noticeFile();
    void store(Register r, uint8_t value, uint64_t timeNs = 0, bool wait = true);
    bool journal(Register r, uint8_t value, uint64_t& timeNs); // inside the lock; true when the value changed; the time it took
    void wakeWire();
    void wakeListeners();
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
    Attach attach_;
    std::atomic<bool> listening_{false}; // counted in the port's listeners
    int slot_ = -1;   // this handle's slot in the table of programs; -1: none
    int slotPid_ = 0; // the process that claimed it (a forked child is not it)
    // When this handle last stamped its slot for each register: a write compares, and
    // touches the table only when the stamp is StampEveryNs old.
    std::array<std::atomic<uint64_t>, 3> stampedNs_{};
};

} // namespace lpt
