// The simulated port itself: its name and file, opening and checking what is
// there, and the writes, each under the lock and into the journal; an outage of
// the lock is said when it starts and when it ends.
#include "SimPort.h"

#include "Clock.h"
#include "QuoteArg.h"
#include "ShrinkGuard.h"
#include "SimLock.h"
#include "SimPortFile.h"
#include "SimShared.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lpt {

namespace {
constexpr uint64_t Magic = SimMagic;
constexpr uint64_t MagicFamily = 0x4c505453494d0000ull; // "LPTSIM" and two digits: any version's port file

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
Text whyNotThisSize(int fd)
{
    SimHeader h; // read as plain bytes: it may come from another architecture
    uint64_t magic = 0;
    if (pread(fd, &h, sizeof h, 0) != ssize_t(sizeof h)) return {};
    std::memcpy(&magic, &h.magic, sizeof magic);
    if ((magic & 0xFFFFFFFFFFFF0000ull) != MagicFamily) return {};
    const std::string arch(h.arch, strnlen(h.arch, sizeof h.arch));
    if (magic == Magic && arch != Arch)
        return Text(QT_TRANSLATE_NOOP("lpt", "made by a program built for another architecture (%1), whose port files "
                                             "differ from this one's (%2)"),
                    {arch, Arch});
    if (magic != Magic) return Text(QT_TRANSLATE_NOOP("lpt", "made by another version of the LPT suite"));
    return {};
}
} // namespace

bool SimPort::ValidName(const std::string& name)
{
    if (name.empty() || name.size() > 64) return false;
    // By ASCII, not the locale's classes: a tool reading its locale must accept the same names.
    for (char c : name) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!(letterOrDigit || c == '-' || c == '_')) return false;
    }
    return true;
}

SimPort::SimPort(const std::string& name, Attach attach) : name_(name), attach_(attach)
{
    if (!ValidName(name))
        throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "simulated port name %1: use 1 to 64 Latin letters, digits, - or _"),
                             {QuoteArg(name)}));
    open();
    this->attach();
}

void SimPort::open()
{
    const std::string file = File();
    const PortFile opened = OpenPortFile(file, sizeof(SimShared), whyNotThisSize);
    struct stat st{};
    const bool known = fstat(opened.fd, &st) == 0;
    // Populated up front: a page fault in the middle of a timed run would stall an edge.
    void* mem = mmap(nullptr, sizeof(SimShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, opened.fd, 0);
    const int err = errno;
    const Text mmapError = !known ? SystemError("fstat(" + file + ")", err)
                           : mem == MAP_FAILED ? SystemError("mmap(" + file + ")", err)
                                               : Text();
    const Text why = mem == MAP_FAILED || opened.created ? Text() : whyNotThisSize(opened.fd);
    close(opened.fd);
    if (!known || mem == MAP_FAILED) {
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
        if (why.Empty() && (magic & 0xFFFFFFFFFFFF0000ull) != MagicFamily && (magic != 0 || layoutSize != sizeof(SimShared)))
            throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1 is not a port file, or is damaged; remove %1"),
                                 {file}));
        if (!why.Empty() || (magic != 0 && magic != Magic) || layoutSize != sizeof(SimShared))
            throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1 was %2; remove it, or pick another sim:NAME"),
                                 {file, why.Empty() ? Text(QT_TRANSLATE_NOOP("lpt", "made by another build")) : why}));
        if (magic != Magic)
            throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1 was never set up; remove %1"), {file}));
        probeLock();
    } catch (const PortError&) {
        UnguardMapping(guard_);
        munmap(shared_, sizeof(SimShared));
        shared_ = nullptr;
        guard_ = -1;
        throw;
    }
}

SimPort::~SimPort()
{
    if (listening_ && shared_) shared_->waiters.listeners.fetch_sub(1, std::memory_order_relaxed);
    detach();
    UnguardMapping(guard_);
    if (shared_) munmap(shared_, sizeof(SimShared));
}

void SimPort::Unlink(const std::string& name) { unlink(FileOf(name).c_str()); }

std::string SimPort::FileOf(const std::string& name) { return "/dev/shm/lptsim." + std::to_string(getuid()) + "." + name; }

std::string SimPort::File() const { return FileOf(name_); }

Text SimPort::Description() const
{
    return Text(QT_TRANSLATE_NOOP("lpt", "simulated port '%1' (shared memory %2)"), {name_, File()});
}

void SimPort::store(Register r, uint8_t value, uint64_t timeNs, bool wait)
{
    bool changed = false;
    {
        Lock lock(*this, wait);
        changed = journal(r, value, timeNs);
    }
    // Outside the lock: lptwire, woken, reads the journal without it anyway.
    if (changed && r != Register::Status) wakeWire();
    wakeListeners();
    stamp(r, timeNs);
}

void SimPort::stamp(Register r, uint64_t timeNs)
{
    // The journal's own time, against this handle's note: the table in shared memory
    // is touched a few times a second, however fast the writes come.
    std::atomic<uint64_t>& note = stampedNs_[static_cast<int>(r)];
    if (timeNs < note.load(std::memory_order_relaxed) + StampEveryNs) return;
    note.store(timeNs, std::memory_order_relaxed);
    stampSlot(r, timeNs);
}

void SimPort::outageBegins(const PortError& e, uint64_t sinceNs)
{
    ++dropped_;
    uint64_t none = 0;
    // Said once an outage: the callers cannot be told, and a thousand lines a second help nobody.
    if (!outageSinceNs_.compare_exchange_strong(none, sinceNs)) return;
    Notice(Text(QT_TRANSLATE_NOOP("lpt", "%1 (writes are dropped until it answers)"), {e.Message()}));
}

void SimPort::outageEnds()
{
    const uint64_t since = outageSinceNs_.exchange(0);
    if (since == 0) return;
    const uint64_t lengthNs = platform::MonotonicNs() - since;
    const uint64_t dropped = dropped_.exchange(0);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", double(lengthNs) / 1e9);
    // English tells one from many; a catalogue picks its own forms from the count.
    const int count = int(std::min<uint64_t>(dropped, INT32_MAX));
    Notice(dropped == 1 ? Text(QT_TRANSLATE_N_NOOP("lpt", "simulated port %1 answers again after %2 s; %n write was dropped"),
                               {File(), seconds}, count)
                        : Text(QT_TRANSLATE_N_NOOP("lpt", "simulated port %1 answers again after %2 s; %n writes were dropped"),
                               {File(), seconds}, count));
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
    wakeListeners();
}

} // namespace lpt
