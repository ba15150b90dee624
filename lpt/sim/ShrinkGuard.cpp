#include "ShrinkGuard.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <signal.h>
#include <sys/mman.h>

namespace lpt {

namespace {
// Few mappings a process holds (a port, a port it rejoins); the handler reads the
// table without a lock, so each slot is a pair of atomics set in order.
constexpr int Slots = 32;
struct Guarded {
    std::atomic<uintptr_t> start{0}; // 0: the slot is free
    std::atomic<size_t> size{0};
    std::atomic<void (*)(void*)> blank{nullptr};
    std::atomic<bool> damaged{false};
};
Guarded table[Slots];
std::mutex tableLock; // between threads that guard and unguard; never taken by the handler
struct sigaction previous{};
std::once_flag installed;

// Blank memory over the whole mapping, set up; false when it cannot be had. Plain
// system calls and stores only: the SIGBUS handler calls it.
bool blankOut(Guarded& g, uintptr_t start, size_t size)
{
    void* blank = mmap(reinterpret_cast<void*>(start), size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (blank == MAP_FAILED) return false;
    if (auto setUp = g.blank.load(std::memory_order_acquire)) setUp(blank);
    g.damaged.store(true, std::memory_order_release);
    return true;
}

void onSigbus(int sig, siginfo_t* info, void* context)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Guarded& g : table) {
        const uintptr_t start = g.start.load(std::memory_order_acquire);
        const size_t size = g.size.load(std::memory_order_acquire);
        if (start == 0 || at < start || at - start >= size) continue;
        // The faulting access is made again on the blank memory when the handler
        // returns, and every later one finds memory there too.
        if (!blankOut(g, start, size)) break;
        return;
    }
    // Not ours: what would have happened without this handler.
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(sig, info, context);
        return;
    }
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
        return;
    }
    // The fault comes again on return, and ends the program the default way.
    signal(SIGBUS, SIG_DFL);
}

void install()
{
    struct sigaction action{};
    action.sa_sigaction = onSigbus;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previous);
}
} // namespace

int GuardMapping(void* addr, size_t size, void (*blank)(void*))
{
    std::call_once(installed, install);
    const std::lock_guard lock(tableLock);
    for (int i = 0; i < Slots; ++i) {
        Guarded& g = table[i];
        if (g.start.load(std::memory_order_relaxed) != 0) continue;
        g.damaged.store(false, std::memory_order_relaxed);
        g.blank.store(blank, std::memory_order_relaxed);
        g.size.store(size, std::memory_order_release);
        g.start.store(reinterpret_cast<uintptr_t>(addr), std::memory_order_release);
        return i;
    }
    return -1;
}

void UnguardMapping(int guard)
{
    if (guard < 0 || guard >= Slots) return;
    const std::lock_guard lock(tableLock);
    table[guard].start.store(0, std::memory_order_release);
    table[guard].size.store(0, std::memory_order_release);
}

bool MappingDamaged(int guard)
{
    return guard >= 0 && guard < Slots && table[guard].damaged.load(std::memory_order_acquire);
}

void BlankMapping(int guard)
{
    if (guard < 0 || guard >= Slots || MappingDamaged(guard)) return;
    const std::lock_guard lock(tableLock);
    Guarded& g = table[guard];
    const uintptr_t start = g.start.load(std::memory_order_acquire);
    if (start != 0) blankOut(g, start, g.size.load(std::memory_order_acquire));
}

} // namespace lpt
