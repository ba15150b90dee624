#include "SimPort.h"

#include "Clock.h"
#include "QuoteArg.h"
#include "SimPortFile.h"
#include "SimShared.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace lpt {

namespace {
constexpr uint64_t Magic = 0x4c505453494d3032ull; // "LPTSIM02"
// The lock is held for a few nanoseconds at a time: a second means its holder has stopped.
constexpr time_t LockWaitSeconds = 1;

std::atomic<void (*)(JournalWriteStage)> writeHook{nullptr};

std::string sysError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

void atStage(JournalWriteStage stage)
{
    // A compiler fence: a writer killed at this point has made exactly the stores before it.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (auto hook = writeHook.load(std::memory_order_relaxed)) hook(stage);
}

void initialise(SimShared* s)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&s->lock, &attr);
    pthread_mutexattr_destroy(&attr);
    s->regs[0] = SimPort::IdleData;
    s->regs[1] = SimPort::IdleStatus;
    s->regs[2] = SimPort::IdleControl;
    s->count = 0;
    s->start = 0;
    s->generation = 1;
    s->magic.store(Magic, std::memory_order_release);
}

uint64_t oldestKept(const SimShared& s)
{
    return std::max(s.start, s.count > SimPort::JournalCapacity ? s.count - SimPort::JournalCapacity : 0);
}

bool sealed(const SimShared& s, uint64_t index)
{
    return s.journal[index % SimPort::JournalCapacity].seal.load(std::memory_order_acquire) == index + 1;
}

// A holder that died inside a journal write left its entry sealed but not counted
// (count it: its register was set) or unsealed (readers pass over it).
void repairAfterDeadHolder(SimShared& s)
{
    if (sealed(s, s.count)) ++s.count;
}

// Who holds the lock past the bound, and what the user can do about it.
std::string describeHolder(const SimShared& s, const std::string& file)
{
    const int tid = s.lock.__data.__owner; // glibc keeps the holder's thread id here
    if (tid <= 0) return "; end the program that holds it, or remove " + file;
    std::ifstream stat("/proc/" + std::to_string(tid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return " by thread " + std::to_string(tid) + ", which no longer exists: the port is damaged; remove " + file;
    const auto close = line.rfind(')');
    const char state = close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
    if (state == 'T' || state == 't')
        return " by thread " + std::to_string(tid) + ", which is stopped; resume it (fg) or end it";
    return " by thread " + std::to_string(tid) + "; end the program that holds it, or remove " + file;
}
} // namespace

// The port's lock, held for one operation. Every wait is bounded and every
// failure is a PortError that names the port and the way out.
class SimPort::Lock {
public:
    explicit Lock(const SimPort& port) : s_(*port.shared_)
    {
        // The lock is nearly always free: only a wait needs its deadline.
        int rc = pthread_mutex_trylock(&s_.lock);
        if (rc == EBUSY) {
            timespec deadline{};
            clock_gettime(CLOCK_MONOTONIC, &deadline);
            deadline.tv_sec += LockWaitSeconds;
            rc = pthread_mutex_clocklock(&s_.lock, CLOCK_MONOTONIC, &deadline);
        }
        if (rc == EOWNERDEAD) {
            repairAfterDeadHolder(s_);
            rc = pthread_mutex_consistent(&s_.lock);
            if (rc != 0) pthread_mutex_unlock(&s_.lock);
        }
        if (rc == 0) return;
        const std::string file = port.File();
        if (rc == ETIMEDOUT)
            throw PortError("simulated port " + file + ": its lock has been held for over a second" +
                            describeHolder(s_, file));
        throw PortError("simulated port " + file + " is damaged (its lock: " + std::strerror(rc) + "); remove " + file);
    }
    ~Lock() { pthread_mutex_unlock(&s_.lock); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SimShared& s_;
};

bool SimPort::ValidName(const std::string& name)
{
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

SimPort::SimPort(const std::string& name) : name_(name)
{
    if (!ValidName(name))
        throw PortError("simulated port name " + QuoteArg(name) + ": use 1 to 64 letters, digits, - or _");
    const std::string file = FileOf(name);
    const PortFile opened = OpenPortFile(file, sizeof(SimShared));
    // Populated up front: a page fault in the middle of a timed run would stall an edge.
    void* mem = mmap(nullptr, sizeof(SimShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, opened.fd, 0);
    const std::string mmapError = mem == MAP_FAILED ? sysError("mmap(" + file + ")") : "";
    close(opened.fd);
    if (mem == MAP_FAILED) {
        if (opened.created) unlink(file.c_str());
        throw PortError(mmapError);
    }
    shared_ = static_cast<SimShared*>(mem);
    if (opened.created) {
        initialise(shared_);
        return;
    }
    for (int i = 0; i < 200 && shared_->magic.load(std::memory_order_acquire) != Magic; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    try {
        if (shared_->magic.load(std::memory_order_acquire) != Magic)
            throw PortError("simulated port " + File() + " was never set up; remove " + File());
        Lock probe(*this); // a damaged or stuck lock stops the program now, not mid-run
    } catch (const PortError&) {
        munmap(shared_, sizeof(SimShared));
        shared_ = nullptr;
        throw;
    }
}

SimPort::~SimPort()
{
    if (shared_) munmap(shared_, sizeof(SimShared));
}

void SimPort::Unlink(const std::string& name) { unlink(FileOf(name).c_str()); }

std::string SimPort::FileOf(const std::string& name) { return "/dev/shm/lptsim." + std::to_string(getuid()) + "." + name; }

std::string SimPort::File() const { return FileOf(name_); }

std::string SimPort::Describe() const { return "simulated port '" + name_ + "' (shared memory " + File() + ")"; }

void SimPort::SetJournalWriteHook(void (*hook)(JournalWriteStage)) { writeHook.store(hook); }

void SimPort::store(Register r, uint8_t value, bool journal)
{
    Lock lock(*this);
    SimShared& s = *shared_;
    s.regs[static_cast<int>(r)] = value;
    if (!journal) return;
    // Unseal, fill, seal, count: a writer killed anywhere in between leaves either a
    // whole entry or one that readers see is not.
    const uint64_t index = s.count;
    JournalSlot& slot = s.journal[index % JournalCapacity];
    slot.seal.store(0, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.entry = {platform::MonotonicNs(), r, value};
    atStage(JournalWriteStage::Filled);
    slot.seal.store(index + 1, std::memory_order_release);
    atStage(JournalWriteStage::Sealed);
    s.count = index + 1;
}

void SimPort::reportFailure(const PortError& e)
{
    // The callers cannot be told; say it once rather than a thousand times a second.
    if (failureReported_.exchange(true)) return;
    std::fprintf(stderr, "LPT port: %s (further failures are not reported)\n", e.what());
}

void SimPort::Write(Register r, uint8_t value)
{
    // The status lines are inputs: a program cannot drive them.
    if (r == Register::Status) return;
    try {
        store(r, value, true);
    } catch (const PortError& e) {
        reportFailure(e);
    }
}

uint8_t SimPort::Read(Register r)
{
    try {
        Lock lock(*this);
        return shared_->regs[static_cast<int>(r)];
    } catch (const PortError& e) {
        reportFailure(e);
        return 0xFF; // as floating lines
    }
}

std::array<uint8_t, 3> SimPort::Registers() const
{
    Lock lock(*this);
    return {shared_->regs[0], shared_->regs[1], shared_->regs[2]};
}

void SimPort::Set(Register r, uint8_t value) { store(r, value, true); }

void SimPort::Reset()
{
    Lock lock(*this);
    SimShared& s = *shared_;
    s.regs[0] = IdleData;
    s.regs[1] = IdleStatus;
    s.regs[2] = IdleControl;
    s.start = s.count;
    ++s.generation;
}

uint64_t SimPort::JournalEnd() const
{
    Lock lock(*this);
    return shared_->count - shared_->start;
}

JournalCursor SimPort::JournalStart() const
{
    Lock lock(*this);
    const SimShared& s = *shared_;
    uint64_t first = oldestKept(s);
    while (first < s.count && !sealed(s, first)) ++first;
    return {s.generation, first};
}

JournalCursor SimPort::JournalNow() const
{
    Lock lock(*this);
    return {shared_->generation, shared_->count};
}

JournalBatch SimPort::ReadJournal(JournalCursor& cursor, const std::function<void(const JournalEntry&)>& visit,
                                  uint64_t maxEntries) const
{
    // Copy out under the lock in small batches, visit outside it, so a slow reader
    // never holds up the writers.
    constexpr size_t Batch = 4096;
    JournalEntry buffer[Batch];
    JournalBatch batch;
    uint64_t end = 0;
    bool first = true;
    for (;;) {
        size_t n = 0;
        bool stop = false;
        uint64_t next = cursor.next;
        {
            Lock lock(*this);
            const SimShared& s = *shared_;
            if (first) {
                if (cursor.generation == 0) {
                    cursor.generation = s.generation;
                    next = oldestKept(s);
                } else if (cursor.generation != s.generation) {
                    batch.reset = true;
                    cursor.generation = s.generation;
                    next = s.start;
                }
                end = s.count;
                first = false;
            } else if (cursor.generation != s.generation) {
                break; // reset under this call: the next one reports it
            }
            next = std::min(next, s.count);
            const uint64_t oldest = oldestKept(s);
            if (next < oldest) {
                if (batch.visited > 0) break; // lapped part-way: the next call reports the loss
                batch.lost += oldest - next;
                next = oldest;
            }
            const uint64_t limit = std::min(end, next + std::min<uint64_t>(maxEntries - batch.visited, Batch));
            for (; next < limit; ++next) {
                if (!sealed(s, next)) {
                    // Left half-made by a writer that died: gone like an overwritten entry.
                    if (batch.visited + n > 0) {
                        stop = true;
                        break;
                    }
                    ++batch.lost;
                    continue;
                }
                buffer[n++] = s.journal[next % JournalCapacity].entry;
            }
        }
        for (size_t i = 0; i < n; ++i) visit(buffer[i]);
        cursor.next = next;
        batch.visited += n;
        if (stop || next >= end || batch.visited >= maxEntries) break;
    }
    return batch;
}

} // namespace lpt
