// lptwire's block in the port: a writer's wake of a sleeping lptwire, lptwire's
// claim, heartbeat and wait, and what every program reads of the wire's state.
#include "SimLock.h"
#include "SimPort.h"
#include "SimShared.h"

#include "Clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <linux/futex.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace lpt {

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
    return "a real port"; // as lptwire writes its description there: in English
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
        throw PortError(Text(QT_TRANSLATE_NOOP("lpt", "the simulated port '%1' is wired already, by lptwire (pid %2) to "
                                                      "%3; end that one first, or pick another shared port with --port NAME"),
                             {name_, std::to_string(holder), realOf(w)}));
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
    if (news && !(now.state == WireStatus::Unwired)) Notice(WireNoticeText(now));
    // Lost stays Lost until a wire comes back: the user must not miss it.
    if (!(now.state == WireStatus::Unwired && wireSeen_.state == WireStatus::Lost)) wireSeen_ = now;
    return now;
}

Text SimPort::WireNoticeText(const WireStatus& w) const
{
    const std::string pid = std::to_string(w.pid);
    switch (w.state) {
    case WireStatus::Unwired: return {};
    case WireStatus::Wired:
        return Text(QT_TRANSLATE_NOOP("lpt", "the simulated port '%1' is wired by lptwire (pid %2) to %3"), {name_, pid, w.real});
    case WireStatus::Lost:
        return w.ended ? Text(QT_TRANSLATE_NOOP("lpt", "the simulated port '%1' is no longer wired to %2: lptwire (pid %3) "
                                                       "ended; writes reach no pin"),
                              {name_, w.real, pid})
                       : Text(QT_TRANSLATE_NOOP("lpt", "the simulated port '%1' is no longer wired to %2: lptwire (pid %3) "
                                                       "stopped answering; writes reach no pin"),
                              {name_, w.real, pid});
    }
    return {};
}

} // namespace lpt
