#include "MMTimer.h"

#include "Clock.h"
#include "RealTime.h"
#include "SpinAhead.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <linux/futex.h>
#include <map>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {
std::atomic<uint64_t> skippedTicks{0};
std::atomic<bool> fixedLead{false};
}

TickSchedule::Plan TickSchedule::Next(uint64_t fired, uint64_t returnedNs, uint64_t nowNs) const
{
    const uint64_t earliest = returnedNs + periodNs / 2;
    uint64_t next = fired + 1;
    if (nowNs > Due(next) + periodNs) {
        // The first point of the grid at or after both now and the earliest.
        const uint64_t from = std::max(nowNs, earliest);
        next = (from - startNs + periodNs - 1) / periodNs;
    }
    return {next, std::max(Due(next), earliest)};
}

uint64_t SkippedTicks() { return skippedTicks.load(std::memory_order_relaxed); }

void SetFixedTimerLead(bool fixed) { fixedLead = fixed; }

} // namespace platform

namespace {

// Above every ordinary thread, which is all the timer needs; below the kernel's
// interrupt threads, which run at 50.
constexpr int RealTimePriority = 40;

enum TimerState : uint32_t { Armed, Cancelled };

struct Timer {
    unsigned id = 0;
    LPTIMECALLBACK callback = nullptr;
    uintptr_t user = 0;
    bool periodic = false;
    platform::TickSchedule schedule;
    std::atomic<uint32_t> state{Armed}; // also the futex the timer thread sleeps on
    std::thread thread;
};

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);

uint32_t* futexWord(Timer& t) { return reinterpret_cast<uint32_t*>(&t.state); }

void reportSystemError(const char* call)
{
    std::fprintf(stderr, "%s: %s\n", call, std::strerror(errno));
}

// The timer whose thread this is, so a callback that kills its own timer is told
// apart from a kill that must wait for the callback.
thread_local unsigned currentTimer = 0;

class Registry {
public:
    ~Registry()
    {
        // Timers nobody cancelled stop before the rest of the program is torn down.
        std::map<unsigned, std::shared_ptr<Timer>> left;
        {
            std::lock_guard lock(mutex_);
            left.swap(timers_);
        }
        for (auto& [id, t] : left) stop(*t);
    }

    unsigned Add(const std::shared_ptr<Timer>& t, void (*run)(std::shared_ptr<Timer>))
    {
        std::lock_guard lock(mutex_);
        do t->id = ++lastId_;
        while (t->id == 0 || timers_.count(t->id));
        try {
            t->thread = std::thread(run, t);
        } catch (const std::system_error& e) {
            std::fprintf(stderr, "timeSetEvent: cannot start the timer thread: %s\n", e.what());
            return 0;
        }
        timers_.emplace(t->id, t);
        return t->id;
    }

    std::shared_ptr<Timer> Take(unsigned id)
    {
        std::lock_guard lock(mutex_);
        const auto it = timers_.find(id);
        if (it == timers_.end()) return nullptr;
        auto t = it->second;
        timers_.erase(it);
        return t;
    }

    // A one-shot timer that has fired lets go of itself unless a kill already has it.
    void Retire(unsigned id)
    {
        std::lock_guard lock(mutex_);
        const auto it = timers_.find(id);
        if (it == timers_.end()) return;
        it->second->thread.detach();
        timers_.erase(it);
    }

    static void stop(Timer& t)
    {
        t.state.store(Cancelled, std::memory_order_release);
        if (syscall(SYS_futex, futexWord(t), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, INT_MAX, nullptr, nullptr, 0) < 0)
            reportSystemError("futex(FUTEX_WAKE)");
        // The thread ends after the callback returns; it holds the timer until then.
        if (currentTimer == t.id) t.thread.detach();
        else t.thread.join();
    }

private:
    std::mutex mutex_;
    std::map<unsigned, std::shared_ptr<Timer>> timers_;
    unsigned lastId_ = 0;
};

Registry& registry()
{
    static Registry r;
    return r;
}

void tuneForTiming()
{
    // The kernel may wake a sleeping thread as late as its timer slack allows, 50 µs
    // by default; 1 ns is the least it takes (0 would restore the default). Both
    // settings are best effort: without them the timer runs, only less tightly.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    platform::EnterRealTime(RealTimePriority);
    // Only a label for ps and debuggers.
    pthread_setname_np(pthread_self(), "mmtimer");
}

// Sleeps until `deadlineNs`; false when the timer was cancelled meanwhile.
bool waitUntil(Timer& t, uint64_t deadlineNs)
{
    const timespec at{time_t(deadlineNs / 1'000'000'000u), long(deadlineNs % 1'000'000'000u)};
    for (;;) {
        if (t.state.load(std::memory_order_acquire) != Armed) return false;
        // An absolute timeout on the monotonic clock, woken early only by a kill.
        const long r = syscall(SYS_futex, futexWord(t), FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, Armed, &at,
                               nullptr, FUTEX_BITSET_MATCH_ANY);
        if (r == 0 || errno == EINTR || errno == EAGAIN) continue;
        if (errno == ETIMEDOUT) return t.state.load(std::memory_order_acquire) == Armed;
        static std::atomic<bool> reported{false};
        if (!reported.exchange(true)) reportSystemError("futex(FUTEX_WAIT_BITSET)");
        // Go on without the futex: sleep in short steps, still on the same deadline.
        platform::SleepUntilNs(std::min(deadlineNs, platform::MonotonicNs() + 1'000'000u));
        if (platform::MonotonicNs() >= deadlineNs) return t.state.load(std::memory_order_acquire) == Armed;
    }
}

// The kernel wakes a sleeper tens of microseconds late, more on a busy machine:
// sleep until shortly before the deadline, then spin the rest on the clock. How
// long before follows the lateness this thread's wake-ups show (see SpinAhead):
// 150 us until it has seen enough of them and at most, down to 25 us on a quiet
// machine.
constexpr uint64_t FirstLeadNs = 150'000;
constexpr platform::SpinAhead::Bounds EdgeLead{.floorNs = 25'000, .ceilingNs = FirstLeadNs, .marginNs = 20'000};

bool waitForEdge(Timer& t, uint64_t deadlineNs, platform::SpinAhead& lead)
{
    const uint64_t wakeAt = deadlineNs > lead.Ns() ? deadlineNs - lead.Ns() : 0;
    if (!waitUntil(t, wakeAt)) return false;
    uint64_t now = platform::MonotonicNs();
    lead.Observe(now > wakeAt ? now - wakeAt : 0);
    while (now < deadlineNs) {
        if (t.state.load(std::memory_order_acquire) != Armed) return false;
        now = platform::MonotonicNs();
    }
    return true;
}

void run(std::shared_ptr<Timer> t)
{
    currentTimer = t->id;
    tuneForTiming();
    const platform::TickSchedule& schedule = t->schedule;
    uint64_t fired = 0;
    uint64_t returned = schedule.startNs;
    platform::TickSchedule::Plan plan{1, schedule.Due(1)};
    platform::SpinAhead lead(platform::fixedLead ? platform::SpinAhead::Bounds{FirstLeadNs, FirstLeadNs, 0} : EdgeLead);
    while (waitForEdge(*t, plan.atNs, lead)) {
        if (t->periodic) {
            // Woken more than a period after the planned tick (the thread was
            // held up while it waited): skip ahead on the grid instead.
            const auto again = schedule.Next(plan.tick - 1, returned, platform::MonotonicNs());
            if (again.tick != plan.tick) {
                plan = again;
                continue;
            }
            platform::skippedTicks.fetch_add(plan.tick - fired - 1, std::memory_order_relaxed);
        }
        t->callback(t->id, 0, t->user, 0, 0);
        if (!t->periodic) {
            registry().Retire(t->id);
            return;
        }
        fired = plan.tick;
        returned = platform::MonotonicNs();
        plan = schedule.Next(fired, returned, returned);
    }
}

} // namespace

MMRESULT timeSetEvent(unsigned uDelay, unsigned /*uResolution*/, LPTIMECALLBACK fptc, uintptr_t dwUser,
                      unsigned fuEvent)
{
    // The first tick is due uDelay after the call, not after the allocation below.
    const uint64_t calledNs = platform::MonotonicNs();
    constexpr unsigned known = TIME_PERIODIC | TIME_KILL_SYNCHRONOUS;
    if (uDelay < TimerPeriodMin || uDelay > TimerPeriodMax || !fptc || (fuEvent & ~known)) return 0;
    auto t = std::make_shared<Timer>();
    t->callback = fptc;
    t->user = dwUser;
    t->periodic = fuEvent & TIME_PERIODIC;
    t->schedule = {calledNs, uint64_t(uDelay) * 1'000'000u};
    return registry().Add(t, run);
}

MMRESULT timeKillEvent(unsigned uTimerID)
{
    const auto t = registry().Take(uTimerID);
    if (!t) return MMSYSERR_INVALPARAM;
    Registry::stop(*t);
    return TIMERR_NOERROR;
}
