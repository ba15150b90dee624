// Sleeping until the journal grows: liblpt's events on a simulated port wait here,
// woken by the writers through a futex in the port, with no polling.
#include "SimPort.h"
#include "SimShared.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace lpt {

namespace {
long futex(std::atomic<uint32_t>& word, int op, uint32_t value, const timespec* deadline)
{
    // Shared with other processes' mappings: not a private futex.
    return syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), op, value, deadline, nullptr, FUTEX_BITSET_MATCH_ANY);
}
} // namespace

void SimPort::wakeListeners()
{
    SimEntryWaiters& w = shared_->waiters;
    if (w.listeners.load(std::memory_order_relaxed) == 0) return;
    // Against the sleeper's store to `sleeping` and its look at the journal: either it
    // sees this entry, or this sees it asleep.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (w.sleeping.load(std::memory_order_relaxed) == 0) return;
    w.seq.fetch_add(1, std::memory_order_seq_cst);
    if (w.sleeping.exchange(0, std::memory_order_seq_cst) != 0) futex(w.seq, FUTEX_WAKE, INT_MAX, nullptr);
}

void SimPort::WakeEntryWaiters()
{
    SimEntryWaiters& w = shared_->waiters;
    w.seq.fetch_add(1, std::memory_order_seq_cst);
    futex(w.seq, FUTEX_WAKE, INT_MAX, nullptr);
}

bool SimPort::WaitForEntries(const JournalCursor& cursor, uint64_t deadlineNs, const std::atomic<bool>* stop)
{
    SimEntryWaiters& w = shared_->waiters;
    if (!listening_.exchange(true)) w.listeners.fetch_add(1, std::memory_order_seq_cst);
    const uint32_t seq = w.seq.load(std::memory_order_seq_cst);
    w.sleeping.store(1, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // Whoever stops a sleeper sets its flag before the wake moves `seq`: either the
    // flag shows here, or the futex below finds `seq` moved and does not sleep.
    if (stop && stop->load(std::memory_order_seq_cst)) return false;
    // A cursor that has not read yet (generation 0) stands at the start: any entry is news.
    const JournalCursor now = JournalNow();
    if (now.generation != cursor.generation || now.next != cursor.next) return true;
    const timespec deadline{time_t(deadlineNs / 1000000000u), long(deadlineNs % 1000000000u)};
    const long r = futex(w.seq, FUTEX_WAIT_BITSET, seq, deadlineNs == UINT64_MAX ? nullptr : &deadline);
    return !(r != 0 && errno == EINTR);
}

} // namespace lpt
