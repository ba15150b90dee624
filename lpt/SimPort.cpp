#include "SimPort.h"

#include "Clock.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lpt {

namespace {
constexpr uint64_t Magic = 0x4c505453494d3031ull; // "LPTSIM01"

std::string shmPath(const std::string& name)
{
    return "/lptsim." + std::to_string(getuid()) + "." + name;
}

std::string sysError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}
} // namespace

struct SimShared {
    std::atomic<uint64_t> magic;
    pthread_mutex_t lock; // process-shared and robust: a crashed writer does not wedge the port
    uint8_t regs[3];
    uint64_t count; // writes ever journalled
    JournalEntry journal[SimPort::JournalCapacity];
};

namespace {
class Guard {
public:
    explicit Guard(pthread_mutex_t* m) : m_(m)
    {
        if (pthread_mutex_lock(m_) == EOWNERDEAD) pthread_mutex_consistent(m_);
    }
    ~Guard() { pthread_mutex_unlock(m_); }

private:
    pthread_mutex_t* m_;
};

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
    s->magic.store(Magic, std::memory_order_release);
}
} // namespace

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
        throw PortError("simulated port name '" + name + "': use 1 to 64 letters, digits, - or _");
    const std::string path = shmPath(name);
    bool created = true;
    int fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = shm_open(path.c_str(), O_RDWR, 0600);
    }
    if (fd < 0) throw PortError(sysError("shm_open(" + path + ")"));
    if (created && ftruncate(fd, sizeof(SimShared)) != 0) {
        const std::string e = sysError("ftruncate(" + path + ")");
        close(fd);
        shm_unlink(path.c_str());
        throw PortError(e);
    }
    // Another process may still be sizing a port it has just made.
    struct stat st{};
    for (int i = 0; i < 200 && fstat(fd, &st) == 0 && size_t(st.st_size) < sizeof(SimShared); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (size_t(st.st_size) < sizeof(SimShared)) {
        close(fd);
        throw PortError("simulated port " + path + " is damaged; remove /dev/shm" + path);
    }
    // Populated up front: a page fault in the middle of a timed run would stall an edge.
    void* mem = mmap(nullptr, sizeof(SimShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
    const std::string mmapError = mem == MAP_FAILED ? sysError("mmap(" + path + ")") : "";
    close(fd);
    if (mem == MAP_FAILED) throw PortError(mmapError);
    shared_ = static_cast<SimShared*>(mem);
    if (created) {
        initialise(shared_);
        return;
    }
    for (int i = 0; i < 200 && shared_->magic.load(std::memory_order_acquire) != Magic; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (shared_->magic.load(std::memory_order_acquire) != Magic) {
        munmap(shared_, sizeof(SimShared));
        shared_ = nullptr;
        throw PortError("simulated port " + path + " was never set up; remove /dev/shm" + path);
    }
}

SimPort::~SimPort()
{
    if (shared_) munmap(shared_, sizeof(SimShared));
}

void SimPort::Unlink(const std::string& name) { shm_unlink(shmPath(name).c_str()); }

std::string SimPort::Describe() const { return "simulated port '" + name_ + "' (shared memory " + shmPath(name_) + ")"; }

void SimPort::store(Register r, uint8_t value, bool journal)
{
    Guard g(&shared_->lock);
    shared_->regs[static_cast<int>(r)] = value;
    if (journal) {
        JournalEntry& e = shared_->journal[shared_->count % JournalCapacity];
        e.timeNs = platform::MonotonicNs();
        e.reg = r;
        e.value = value;
        ++shared_->count;
    }
}

void SimPort::Write(Register r, uint8_t value)
{
    // The status lines are inputs: a program cannot drive them.
    if (r == Register::Status) return;
    store(r, value, true);
}

uint8_t SimPort::Read(Register r)
{
    Guard g(&shared_->lock);
    return shared_->regs[static_cast<int>(r)];
}

void SimPort::Set(Register r, uint8_t value) { store(r, value, true); }

void SimPort::Reset()
{
    Guard g(&shared_->lock);
    shared_->regs[0] = IdleData;
    shared_->regs[1] = IdleStatus;
    shared_->regs[2] = IdleControl;
    shared_->count = 0;
}

uint64_t SimPort::JournalEnd() const
{
    Guard g(&shared_->lock);
    return shared_->count;
}

uint64_t SimPort::ReadJournal(uint64_t from, const std::function<void(const JournalEntry&)>& visit) const
{
    // Copy out under the lock in small batches, visit outside it, so a slow reader
    // never holds up the writers.
    constexpr uint64_t Batch = 4096;
    JournalEntry buffer[Batch];
    for (;;) {
        uint64_t n = 0;
        {
            Guard g(&shared_->lock);
            const uint64_t end = shared_->count;
            if (from > end) from = end; // the journal was reset
            if (end - from > JournalCapacity) from = end - JournalCapacity;
            n = std::min(Batch, end - from);
            for (uint64_t i = 0; i < n; ++i) buffer[i] = shared_->journal[(from + i) % JournalCapacity];
        }
        if (n == 0) return from;
        for (uint64_t i = 0; i < n; ++i) visit(buffer[i]);
        from += n;
    }
}

} // namespace lpt
