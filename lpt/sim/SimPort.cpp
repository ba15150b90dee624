#include "SimPort.h"

#include "Clock.h"
#include "QuoteArg.h"
#include "ShrinkGuard.h"
#include "SimPortFile.h"
#include "SimShared.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <fstream>
#include <linux/futex.h>
#include <csignal>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <unistd.h>

namespace lpt {

namespace {
constexpr uint64_t Magic = SimMagic;
constexpr uint64_t MagicFamily = 0x4c505453494d0000ull; // "LPTSIM" and two digits: any version's port file
// The lock is held for a few nanoseconds at a time: a second means its holder has stopped.
constexpr time_t LockWaitSeconds = 1;

// The architecture this build is for, as `uname -m` names it: another one lays the
// port out differently (its lock has another size).
#if defined(__x86_64__)
constexpr char Arch[] = "x86_64";
#elif defined(__aarch64__)
constexpr char Arch[] = "aarch64";
#elif defined(__i386__)
constexpr char Arch[] = "i686";
#elif defined(__arm__)
constexpr char Arch[] = "armv7l";
#elif defined(__riscv) && __riscv_xlen == 64
constexpr char Arch[] = "riscv64";
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr char Arch[] = "ppc64le";
#elif defined(__s390x__)
constexpr char Arch[] = "s390x";
#else
constexpr char Arch[] = "unknown";
#endif
static_assert(sizeof Arch <= sizeof SimHeader::arch);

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
    std::memcpy(s->header.arch, Arch, sizeof Arch);
    s->header.layoutSize = sizeof(SimShared);
    s->regs.store(PackRegisters({SimPort::IdleData, SimPort::IdleStatus, SimPort::IdleControl}));
    s->count.store(0);
    s->start.store(0);
    s->life.store(0);
    s->header.magic.store(Magic, std::memory_order_release);
}

// The blank copy a program goes on with once its port file shrank under it (from
// the SIGBUS handler: plain stores): an idle port, every input line high, as a new
// port file starts. Its lock's zeros are a free lock, private to this program.
void setUpBlankCopy(void* mem)
{
    SimShared* s = static_cast<SimShared*>(mem);
    std::memcpy(s->header.arch, Arch, sizeof Arch);
    s->header.layoutSize = sizeof(SimShared);
    s->regs.store(PackRegisters({SimPort::IdleData, SimPort::IdleStatus, SimPort::IdleControl}), std::memory_order_relaxed);
    s->header.magic.store(Magic, std::memory_order_release);
}

// Why a file of another size at the port's name cannot be used: its header says
// what made it, when it is one of the suite's port files at all.
std::string whyNotThisSize(int fd)
{
    SimHeader h; // read as plain bytes: it may come from another architecture
    uint64_t magic = 0;
    if (pread(fd, &h, sizeof h, 0) != ssize_t(sizeof h)) return {};
    std::memcpy(&magic, &h.magic, sizeof magic);
    if ((magic & 0xFFFFFFFFFFFF0000ull) != MagicFamily) return {};
    const std::string arch(h.arch, strnlen(h.arch, sizeof h.arch));
    if (magic == Magic && arch != Arch)
        return "made by a program built for another architecture (" + arch + "), whose port files differ from this one's (" +
               Arch + ")";
    if (magic != Magic) return "made by another version of the LPT suite";
    return {};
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

// A holder that died inside a reset left it half done (finish it), and one that died
// inside a journal write left its entry sealed but not counted (count it and set its
// register: the write is whole) or unsealed (the write did not happen).
void repairAfterDeadHolder(SimShared& s)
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

// The lock could not be had: the outage began when the wait for it did.
struct LockRefused : PortError {
    LockRefused(const std::string& what, uint64_t sinceNs) : PortError(what), sinceNs(sinceNs) {}
    uint64_t sinceNs;
};

// The lock word as a look without taking the lock finds it (glibc's: 0 when free).
int lockWord(const SimShared& s) { return __atomic_load_n(&s.lock.__data.__lock, __ATOMIC_RELAXED); }
} // namespace

// The port's lock, held for one write. Every wait is bounded and every failure is
// a LockRefused that names the port and the way out.
class SimPort::Lock {
public:
    // Waits up to the bound; with `wait` false, only tries (the caller has waited).
    explicit Lock(const SimPort& port, bool wait = true) : s_(*port.shared_)
    {
        // The lock is nearly always free: only a wait needs its deadline.
        int rc = pthread_mutex_trylock(&s_.lock);
        uint64_t sinceNs = 0;
        if (rc == EBUSY && wait) {
            timespec deadline{};
            clock_gettime(CLOCK_MONOTONIC, &deadline);
            sinceNs = uint64_t(deadline.tv_sec) * 1000000000u + uint64_t(deadline.tv_nsec);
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
        if (sinceNs == 0) sinceNs = platform::MonotonicNs();
        if (rc == ETIMEDOUT || rc == EBUSY)
            throw LockRefused("simulated port " + file + ": its lock has been held for over a second" +
                                  describeHolder(s_, file),
                              sinceNs);
        throw LockRefused("simulated port " + file + " is damaged (its lock: " + std::strerror(rc) + "); remove " + file,
                          sinceNs);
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
    open();
}

void SimPort::open()
{
    const std::string file = File();
    const PortFile opened = OpenPortFile(file, sizeof(SimShared), whyNotThisSize);
    struct stat st{};
    const bool known = fstat(opened.fd, &st) == 0;
    // Populated up front: a page fault in the middle of a timed run would stall an edge.
    void* mem = mmap(nullptr, sizeof(SimShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, opened.fd, 0);
    const std::string mmapError = !known ? sysError("fstat(" + file + ")") : mem == MAP_FAILED ? sysError("mmap(" + file + ")") : "";
    const std::string why = mem == MAP_FAILED || opened.created ? "" : whyNotThisSize(opened.fd);
    close(opened.fd);
    if (!mmapError.empty()) {
        if (mem != MAP_FAILED) munmap(mem, sizeof(SimShared));
        if (opened.created) unlink(file.c_str());
        throw PortError(mmapError);
    }
    shared_ = static_cast<SimShared*>(mem);
    // Before the first look at it: a file shrunk from here on is a damaged port, not a SIGBUS.
    guard_ = GuardMapping(mem, sizeof(SimShared), setUpBlankCopy);
    fileDev_ = st.st_dev;
    fileIno_ = st.st_ino;
    fileState_ = PortFileState::Same;
    if (opened.created) {
        initialise(shared_);
        return;
    }
    try {
        for (int i = 0; i < 200 && shared_->header.magic.load(std::memory_order_acquire) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const uint64_t magic = shared_->header.magic.load(std::memory_order_acquire);
        const uint64_t layoutSize = shared_->header.layoutSize;
        // A maker stores the layout's size first and the magic last: a header with
        // neither the suite's magic nor, while unset, the layout's size is no maker's.
        if (why.empty() && (magic & 0xFFFFFFFFFFFF0000ull) != MagicFamily && (magic != 0 || layoutSize != sizeof(SimShared)))
            throw PortError("simulated port " + file + " is not a port file, or is damaged; remove " + file);
        if (!why.empty() || (magic != 0 && magic != Magic) || layoutSize != sizeof(SimShared))
            throw PortError("simulated port " + file + " was " + (why.empty() ? "made by another build" : why) +
                            "; remove it, or pick another sim:NAME");
        if (magic != Magic) throw PortError("simulated port " + file + " was never set up; remove " + file);
        probeLock();
    } catch (const PortError&) {
        UnguardMapping(guard_);
        munmap(shared_, sizeof(SimShared));
        shared_ = nullptr;
        guard_ = -1;
        throw;
    }
}

PortFileState SimPort::CheckFile()
{
    // A link or anything else put at the name is not this port's file either.
    struct stat st{};
    PortFileState now = PortFileState::Replaced;
    if (lstat(File().c_str(), &st) != 0)
        now = PortFileState::Removed;
    else if (st.st_dev == fileDev_ && st.st_ino == fileIno_)
        now = MappingDamaged(guard_) ? PortFileState::Damaged : PortFileState::Same;
    // Shrunk, and nothing has reached past its end yet: onto the blank copy now,
    // before some access does, so that the program is never part on each.
    if (now == PortFileState::Same && size_t(st.st_size) < sizeof(SimShared)) {
        BlankMapping(guard_);
        if (MappingDamaged(guard_)) now = PortFileState::Damaged;
    }
    if (fileState_.exchange(now) != now && now != PortFileState::Same)
        std::fprintf(stderr, "LPT port: %s\n", FileNotice(now).c_str());
    return now;
}

std::string SimPort::FileNotice(PortFileState state) const
{
    switch (state) {
    case PortFileState::Same: return "";
    case PortFileState::Removed:
        return "simulated port " + File() + " was removed: this program is left alone on its old copy";
    case PortFileState::Replaced:
        return "simulated port " + File() + " is a new file: this program is still on the old one";
    case PortFileState::Damaged:
        return "simulated port " + File() + " is damaged: it shrank under this program, which goes on alone on a blank copy; remove " +
               File();
    }
    return "";
}

void SimPort::noticeFile()
{
    // From the operations, at most every 250 ms: a coarse clock costs a few nanoseconds.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const uint64_t ns = uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
    uint64_t due = nextFileCheckNs_.load(std::memory_order_relaxed);
    if (ns < due || !nextFileCheckNs_.compare_exchange_strong(due, ns + FileCheckEveryNs)) return;
    CheckFile();
}

void SimPort::Rejoin()
{
    SimShared* const old = shared_;
    const dev_t oldDev = fileDev_;
    const ino_t oldIno = fileIno_;
    const int oldGuard = guard_;
    try {
        open();
    } catch (const PortError&) {
        shared_ = old;
        fileDev_ = oldDev;
        fileIno_ = oldIno;
        guard_ = oldGuard;
        throw;
    }
    UnguardMapping(oldGuard);
    munmap(old, sizeof(SimShared));
    std::fprintf(stderr, "LPT port: joined the new simulated port %s\n", File().c_str());
}

void SimPort::probeLock() const
{
    // A damaged or stuck lock stops the program now, not mid-run; the probe looks
    // without taking the lock while it is free, so that a program stopped here
    // cannot hold up the writers.
    for (int i = 0; i < 1000; ++i) {
        const int word = lockWord(*shared_);
        if (word == 0) return;
        if (word & FUTEX_OWNER_DIED) break; // its holder died: taking it now repairs the port
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Lock probe(*this, false);
}

SimPort::~SimPort()
{
    UnguardMapping(guard_);
    if (shared_) munmap(shared_, sizeof(SimShared));
}

void SimPort::Unlink(const std::string& name) { unlink(FileOf(name).c_str()); }

std::string SimPort::FileOf(const std::string& name) { return "/dev/shm/lptsim." + std::to_string(getuid()) + "." + name; }

std::string SimPort::File() const { return FileOf(name_); }

std::string SimPort::Describe() const { return "simulated port '" + name_ + "' (shared memory " + File() + ")"; }

void SimPort::SetJournalWriteHook(void (*hook)(JournalWriteStage)) { writeHook.store(hook); }

void SimPort::store(Register r, uint8_t value, uint64_t timeNs, bool wait)
{
    bool changed = false;
    {
        Lock lock(*this, wait);
        changed = journal(r, value, timeNs);
    }
    // Outside the lock: lptwire, woken, reads the journal without it anyway.
    if (changed && r != Register::Status) wakeWire();
}

bool SimPort::journal(Register r, uint8_t value, uint64_t timeNs)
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

namespace {
std::atomic<uint64_t> wireWakeCalls{0};

long futex(std::atomic<uint32_t>& word, int op, uint32_t value, const timespec* deadline)
{
    // The word lives in memory other processes map: the futex must not be private.
    return syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), op, value, deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
}

bool processGone(int pid) { return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH; }

std::string realOf(const SimWire& w)
{
    // Rewritten only while no lptwire wires the port; the epoch tells a copy made
    // across a rewrite.
    for (int i = 0; i < 100; ++i) {
        const uint32_t epoch = w.epoch.load(std::memory_order_acquire);
        char copy[sizeof w.real];
        std::memcpy(copy, w.real, sizeof copy);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (!(epoch & 1) && w.epoch.load(std::memory_order_relaxed) == epoch) return std::string(copy, strnlen(copy, sizeof copy));
    }
    return "a real port";
}
} // namespace

void SimPort::wakeWire()
{
    // With no lptwire this is the only cost a write pays: one load.
    SimWire& w = shared_->wire;
    if (w.holder.load(std::memory_order_relaxed) == 0) return;
    w.wake.fetch_add(1, std::memory_order_seq_cst);
    // Only a sleeping lptwire needs the kernel, and only one writer wakes it.
    if (w.sleeping.load(std::memory_order_seq_cst) == 0 || w.sleeping.exchange(0) == 0) return;
    futex(w.wake, FUTEX_WAKE, 1, nullptr);
    wireWakeCalls.fetch_add(1, std::memory_order_relaxed);
}

uint64_t SimPort::WireWakeCalls() { return wireWakeCalls.load(); }

uint32_t SimPort::WireChanges() const { return shared_->wire.wake.load(std::memory_order_seq_cst); }

void SimPort::WaitForChange(uint32_t changes, uint64_t deadlineNs)
{
    SimWire& w = shared_->wire;
    // Sleeping first, then the look at the word: a writer either finds lptwire
    // asleep (and wakes it), or bumped the word before this look (no sleep: its
    // entry came after the journal was read), or after it, and the wait returns at once.
    // Identical rewrites do not bump it: they change nothing on the wire.
    w.sleeping.store(1, std::memory_order_seq_cst);
    if (w.wake.load(std::memory_order_seq_cst) == changes) {
        const timespec deadline{time_t(deadlineNs / 1000000000u), long(deadlineNs % 1000000000u)};
        futex(w.wake, FUTEX_WAIT_BITSET, changes, &deadline);
    }
    w.sleeping.store(0, std::memory_order_relaxed);
}

void SimPort::ClaimWire(const std::string& real)
{
    Lock lock(*this);
    SimWire& w = shared_->wire;
    const int holder = w.holder.load(std::memory_order_relaxed);
    const uint64_t beat = w.heartbeatNs.load(std::memory_order_relaxed);
    if (holder != 0 && !processGone(holder) && platform::MonotonicNs() - beat < WireSilenceNs)
        throw PortError("the simulated port '" + name_ + "' is wired already, by lptwire (pid " + std::to_string(holder) +
                        ") to " + realOf(w) + "; end that one first, or pick another shared port with --port NAME");
    const uint32_t epoch = w.epoch.load(std::memory_order_relaxed);
    w.epoch.store(epoch | 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    std::memset(w.real, 0, sizeof w.real);
    std::memcpy(w.real, real.data(), std::min(real.size(), sizeof w.real - 1));
    w.epoch.store((epoch | 1) + 1, std::memory_order_release);
    w.lagNs.store(0, std::memory_order_relaxed);
    w.lagPeakNs.store(0, std::memory_order_relaxed);
    w.heartbeatNs.store(platform::MonotonicNs(), std::memory_order_relaxed);
    w.holder.store(getpid(), std::memory_order_release);
}

void SimPort::WireBeat(uint64_t nowNs, uint64_t lagNs, uint64_t lagPeakNs)
{
    SimWire& w = shared_->wire;
    w.lagNs.store(lagNs, std::memory_order_relaxed);
    w.lagPeakNs.store(lagPeakNs, std::memory_order_relaxed);
    w.heartbeatNs.store(nowNs, std::memory_order_release);
}

void SimPort::ReleaseWire()
{
    SimWire& w = shared_->wire;
    int me = getpid();
    w.holder.compare_exchange_strong(me, 0);
}

WireStatus SimPort::Wire()
{
    const SimWire& w = shared_->wire;
    WireStatus now;
    now.pid = w.holder.load(std::memory_order_acquire);
    if (now.pid != 0) {
        now.real = realOf(w);
        now.lagNs = w.lagNs.load(std::memory_order_relaxed);
        now.lagPeakNs = w.lagPeakNs.load(std::memory_order_relaxed);
        const uint64_t beat = w.heartbeatNs.load(std::memory_order_acquire);
        const uint64_t nowNs = platform::MonotonicNs();
        const bool silent = nowNs > beat && nowNs - beat >= WireSilenceNs;
        now.state = silent || processGone(now.pid) ? WireStatus::Lost : WireStatus::Wired;
    }
    std::lock_guard<std::mutex> guard(wireMutex_);
    if (now.state == WireStatus::Unwired && wireSeen_.state != WireStatus::Unwired) {
        // It was wired when this program last looked: lptwire ended.
        now = wireSeen_;
        now.state = WireStatus::Lost;
        now.ended = true;
    }
    // The first look is said by the start-up line.
    const bool news = std::exchange(wireLooked_, true) &&
                      (now.state != wireSeen_.state || now.pid != wireSeen_.pid || now.ended != wireSeen_.ended);
    if (news && !(now.state == WireStatus::Unwired)) std::fprintf(stderr, "LPT port: %s\n", WireNotice(now).c_str());
    // Lost stays Lost until a wire comes back: the user must not miss it.
    if (!(now.state == WireStatus::Unwired && wireSeen_.state == WireStatus::Lost)) wireSeen_ = now;
    return now;
}

std::string SimPort::WireNotice(const WireStatus& w) const
{
    const std::string who = "lptwire (pid " + std::to_string(w.pid) + ")";
    switch (w.state) {
    case WireStatus::Unwired: return "";
    case WireStatus::Wired: return "the simulated port '" + name_ + "' is wired by " + who + " to " + w.real;
    case WireStatus::Lost:
        return "the simulated port '" + name_ + "' is no longer wired to " + w.real + ": " + who +
               (w.ended ? " ended" : " stopped answering") + "; writes reach no pin";
    }
    return "";
}

void SimPort::outageBegins(const PortError& e, uint64_t sinceNs)
{
    ++dropped_;
    uint64_t none = 0;
    // Said once an outage: the callers cannot be told, and a thousand lines a second help nobody.
    if (!outageSinceNs_.compare_exchange_strong(none, sinceNs)) return;
    std::fprintf(stderr, "LPT port: %s (writes are dropped until it answers)\n", e.what());
}

void SimPort::outageEnds()
{
    const uint64_t since = outageSinceNs_.exchange(0);
    if (since == 0) return;
    const uint64_t lengthNs = platform::MonotonicNs() - since;
    const uint64_t dropped = dropped_.exchange(0);
    std::fprintf(stderr, "LPT port: simulated port %s answers again after %.3f s; %llu %s dropped\n", File().c_str(),
                 double(lengthNs) / 1e9, (unsigned long long)dropped, dropped == 1 ? "write was" : "writes were");
}

void SimPort::Write(Register r, uint8_t value)
{
    noticeFile();
    // The status lines are inputs: a program cannot drive them.
    if (r == Register::Status) return;
    try {
        store(r, value);
    } catch (const LockRefused& e) {
        outageBegins(e, e.sinceNs);
        return;
    }
    if (outageSinceNs_.load(std::memory_order_relaxed) != 0) outageEnds();
}

uint8_t SimPort::Read(Register r)
{
    noticeFile();
    return Registers()[static_cast<int>(r)];
}

RegisterValues SimPort::Registers() const { return UnpackRegisters(shared_->regs.load(std::memory_order_acquire)); }

void SimPort::Set(Register r, uint8_t value, uint64_t timeNs) { store(r, value, timeNs); }

void SimPort::TrySet(Register r, uint8_t value) { store(r, value, 0, false); }

void SimPort::Reset()
{
    Lock lock(*this);
    SimShared& s = *shared_;
    // An odd life tells readers a reset is under way; the journal starts again at its end.
    const uint64_t life = s.life.load(std::memory_order_relaxed);
    s.life.store(life + 1, std::memory_order_release);
    std::atomic_thread_fence(std::memory_order_release);
    s.regs.store(PackRegisters({IdleData, IdleStatus, IdleControl}), std::memory_order_relaxed);
    s.start.store(s.count.load(std::memory_order_relaxed), std::memory_order_relaxed);
    s.life.store(life + 2, std::memory_order_release);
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
