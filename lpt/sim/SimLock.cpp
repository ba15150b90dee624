// The port's lock: its bounded wait, what a refusal says of its holder, and the
// look at it a program takes at start.
#include "SimLock.h"

#include "Clock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <linux/futex.h>
#include <thread>

namespace lpt {

namespace {
// The lock is held for a few nanoseconds at a time: a second means its holder has stopped.
constexpr time_t LockWaitSeconds = 1;

// Who holds the lock past the bound, and what the user can do about it.
Text heldTooLong(const SimShared& s, const std::string& file)
{
    const int tid = s.lock.__data.__owner; // glibc keeps the holder's thread id here
    if (tid <= 0)
        return Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1: its lock has been held for over a second; end the "
                                             "program that holds it, or remove %1"),
                    {file});
    const std::string thread = std::to_string(tid);
    std::ifstream stat("/proc/" + thread + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1: its lock has been held for over a second by thread %2, "
                                             "which no longer exists: the port is damaged; remove %1"),
                    {file, thread});
    const auto close = line.rfind(')');
    const char state = close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
    if (state == 'T' || state == 't')
        return Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1: its lock has been held for over a second by thread %2, "
                                             "which is stopped; resume it (fg) or end it"),
                    {file, thread});
    return Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1: its lock has been held for over a second by thread %2; end "
                                         "the program that holds it, or remove %1"),
                {file, thread});
}

// The lock word as a look without taking the lock finds it (glibc's: 0 when free).
int lockWord(const SimShared& s) { return __atomic_load_n(&s.lock.__data.__lock, __ATOMIC_RELAXED); }
} // namespace

SimPort::Lock::Lock(const SimPort& port, bool wait) : s_(*port.shared_)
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
        RepairAfterDeadHolder(s_);
        rc = pthread_mutex_consistent(&s_.lock);
        if (rc != 0) pthread_mutex_unlock(&s_.lock);
    }
    if (rc == 0) return;
    const std::string file = port.File();
    if (sinceNs == 0) sinceNs = platform::MonotonicNs();
    if (rc == ETIMEDOUT || rc == EBUSY)
        throw LockRefused(heldTooLong(s_, file), sinceNs);
    throw LockRefused(Text(QT_TRANSLATE_NOOP("lpt", "simulated port %1 is damaged (its lock: %2); remove %1"),
                           {file, std::strerror(rc)}),
                      sinceNs);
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

} // namespace lpt
