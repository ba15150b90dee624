// The journal: each write kept with its time, sealed so that readers, who take no
// lock, can tell a whole entry; read in order from a cursor; repaired after a writer
// that died in the middle of one.
#include "SimLock.h"
#include "SimPort.h"
#include "SimShared.h"

#include "Clock.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <tuple>

namespace lpt {

namespace {
std::atomic<void (*)(JournalWriteStage)> writeHook{nullptr};

void atStage(JournalWriteStage stage)
{
    // A compiler fence: a writer killed at this point has made exactly the stores before it.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (auto hook = writeHook.load(std::memory_order_relaxed)) hook(stage);
}

// The journal's life as one reader sees it at one moment, read without the lock.
struct Life {
    uint64_t generation; // 1 + resets so far: tells a reader the journal started over
    uint64_t start;      // index of the first entry since the last reset
    uint64_t count;      // entries ever journalled
};

Life lifeOf(const SimShared& s)
{
    for (;;) {
        const uint64_t life = s.life.load(std::memory_order_acquire);
        const uint64_t count = s.count.load(std::memory_order_acquire);
        // A reset under way (its writer holds the lock, so no entry comes meanwhile)
        // starts the journal again where it ends now.
        const uint64_t start = life & 1 ? count : s.start.load(std::memory_order_acquire);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (s.life.load(std::memory_order_relaxed) == life) return {(life + 1) / 2 + 1, start, count};
    }
}

uint64_t oldestKept(const Life& l)
{
    return std::max(l.start, l.count > SimPort::JournalCapacity ? l.count - SimPort::JournalCapacity : 0);
}

// One entry and the registers just before it, copied out of its slot.
struct Copy {
    JournalEntry entry;
    RegisterValues before;
};

// Whether a slot's fields are what a writer stores: a register there is, nothing
// beyond the packed registers, and a time already past (`notAfterNs`). The file is
// anyone's of this user to write to, so a slot sealed whole may still hold anything.
bool inRange(uint64_t timeNs, uint64_t change, uint64_t notAfterNs)
{
    constexpr uint64_t RegisterCount = std::tuple_size_v<RegisterValues>;
    constexpr uint64_t Packed = (uint64_t(1) << 40) - 1; // register, value, the three registers before
    return (change & 0xFF) < RegisterCount && (change & ~Packed) == 0 && timeNs <= notAfterNs;
}

// The entry at `index`, when it is whole: its seal the same before and after the
// copy, so no writer touched it in between, and its fields in range (a damaged
// entry is passed over as a lost one is). `notAfterNs`: a time read after the entry
// was counted.
std::optional<Copy> copyOut(const SimShared& s, uint64_t index, uint64_t notAfterNs)
{
    const JournalSlot& slot = s.journal[index % SimPort::JournalCapacity];
    if (slot.seal.load(std::memory_order_acquire) != index + 1) return std::nullopt;
    const uint64_t timeNs = slot.timeNs.load(std::memory_order_relaxed);
    const uint64_t change = slot.change.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (slot.seal.load(std::memory_order_relaxed) != index + 1) return std::nullopt;
    if (!inRange(timeNs, change, notAfterNs)) return std::nullopt;
    return Copy{{timeNs, ChangedRegister(change), ChangedValue(change)}, RegistersBefore(change)};
}

// A slot a reader can use (sealed for `index` and in range).
bool sealed(const SimShared& s, uint64_t index, uint64_t notAfterNs)
{
    return copyOut(s, index, notAfterNs).has_value();
}

// The registers just before entry `index`: from its slot once it is written,
// otherwise as they stand (a writer stores them after sealing its entry).
RegisterValues levelsAt(const SimShared& s, uint64_t index)
{
    if (const auto c = copyOut(s, index, UINT64_MAX)) return c->before;
    const RegisterValues now = UnpackRegisters(s.regs.load(std::memory_order_acquire));
    if (const auto c = copyOut(s, index, UINT64_MAX)) return c->before;
    return now;
}
} // namespace

void RepairAfterDeadHolder(SimShared& s)
{
    const uint64_t life = s.life.load(std::memory_order_relaxed);
    if (life & 1) {
        s.regs.store(PackRegisters({SimPort::IdleData, SimPort::IdleStatus, SimPort::IdleControl}));
        s.start.store(s.count.load());
        s.life.store(life + 1, std::memory_order_release);
    }
    const uint64_t count = s.count.load(std::memory_order_relaxed);
    if (const auto c = copyOut(s, count, platform::MonotonicNs())) {
        RegisterValues after = c->before;
        after[static_cast<int>(c->entry.reg)] = c->entry.value;
        s.regs.store(PackRegisters(after), std::memory_order_release);
        s.count.store(count + 1, std::memory_order_release);
    }
}

void SimPort::SetJournalWriteHook(void (*hook)(JournalWriteStage)) { writeHook.store(hook); }

bool SimPort::journal(Register r, uint8_t value, uint64_t& timeNs)
{
    SimShared& s = *shared_;
    // Unseal, fill, seal, set the register, count: a writer killed anywhere in between
    // leaves either a whole entry or one that readers see is not; a reader copying the
    // slot meanwhile sees its seal change and drops the copy.
    const uint64_t index = s.count.load(std::memory_order_relaxed);
    const RegisterValues before = UnpackRegisters(s.regs.load(std::memory_order_relaxed));
    JournalSlot& slot = s.journal[index % JournalCapacity];
    slot.seal.store(0, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    if (timeNs == 0) {
        timeNs = platform::MonotonicNs();
    } else if (index > s.start.load(std::memory_order_relaxed)) {
        // An event stamped before the entry ahead of it took its place behind it.
        timeNs = std::max(timeNs, s.journal[(index - 1) % JournalCapacity].timeNs.load(std::memory_order_relaxed));
    }
    slot.timeNs.store(timeNs, std::memory_order_relaxed);
    slot.change.store(PackChange(r, value, before), std::memory_order_relaxed);
    atStage(JournalWriteStage::Filled);
    slot.seal.store(index + 1, std::memory_order_release);
    atStage(JournalWriteStage::Sealed);
    RegisterValues after = before;
    after[static_cast<int>(r)] = value;
    s.regs.store(PackRegisters(after), std::memory_order_release);
    s.count.store(index + 1, std::memory_order_release);
    return after != before;
}

uint64_t SimPort::JournalEnd() const
{
    const Life l = lifeOf(*shared_);
    return l.count - l.start;
}

JournalCursor SimPort::JournalStart() const
{
    const Life l = lifeOf(*shared_);
    const uint64_t nowNs = platform::MonotonicNs(); // after every entry counted in `l`
    uint64_t first = oldestKept(l);
    while (first < l.count && !sealed(*shared_, first, nowNs)) ++first;
    return {l.generation, first};
}

JournalCursor SimPort::JournalNow() const
{
    const Life l = lifeOf(*shared_);
    return {l.generation, l.count};
}

JournalBatch SimPort::ReadJournal(JournalCursor& cursor, const std::function<void(const JournalEntry&)>& visit,
                                  uint64_t maxEntries) const
{
    // No lock: each entry is copied out and kept only when its seal shows no writer
    // touched it meanwhile; one that did was overwritten (the journal lapped this
    // reader) or left half-made by a writer that died, and is counted as lost.
    const SimShared& s = *shared_;
    JournalBatch batch;
    const Life life = lifeOf(s);
    const uint64_t nowNs = platform::MonotonicNs(); // after every entry counted in `life`
    uint64_t next = cursor.next;
    if (cursor.generation == 0) {
        cursor.generation = life.generation;
        next = oldestKept(life);
    } else if (cursor.generation != life.generation) {
        batch.reset = true;
        cursor.generation = life.generation;
        next = life.start;
    }
    const uint64_t end = life.count; // the end as it stood when the call began
    next = std::min(next, end);
    while (next < end && batch.visited < maxEntries) {
        const auto copy = copyOut(s, next, nowNs);
        if (copy) {
            if (batch.visited == 0) batch.levels = copy->before;
            visit(copy->entry);
            ++batch.visited;
            ++next;
            continue;
        }
        // Lost entries lie before the first one a call visits: a call lapped part-way
        // stops, and the next call reports the loss. A reset under the call likewise.
        const Life now = lifeOf(s);
        if (batch.visited > 0 || now.generation != life.generation) break;
        const uint64_t oldest = oldestKept(now);
        const uint64_t skip = next < oldest ? oldest - next : 1;
        batch.lost += std::min(skip, end - next);
        next = std::min(next + skip, end);
    }
    cursor.next = next;
    if (batch.visited == 0) batch.levels = levelsAt(s, next);
    return batch;
}

} // namespace lpt
