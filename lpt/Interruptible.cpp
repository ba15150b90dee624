#include "Interruptible.h"

#include "Clock.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace lpt {

namespace {
// Ignored by default, so one that arrives after we have put the old action back
// does no harm.
constexpr int WakeSignal = SIGURG;

void wake(int) {}

// Sends WakeSignal to the calling thread every period until disarmed: if one
// lands just before the call goes to sleep, the next one still wakes it.
class Alarm {
public:
    explicit Alarm(int periodMs)
    {
        struct sigaction quiet{};
        quiet.sa_handler = wake;
        sigemptyset(&quiet.sa_mask);
        // No SA_RESTART: the interrupted call must come back to us.
        if (sigaction(WakeSignal, &quiet, &oldAction_) != 0) return;
        actionSet_ = true;
        sigset_t wakeOnly;
        sigemptyset(&wakeOnly);
        sigaddset(&wakeOnly, WakeSignal);
        pthread_sigmask(SIG_UNBLOCK, &wakeOnly, &oldMask_);

        sigevent ev{};
        ev.sigev_notify = SIGEV_THREAD_ID;
        ev.sigev_signo = WakeSignal;
        ev._sigev_un._tid = gettid();
        if (timer_create(CLOCK_MONOTONIC, &ev, &timer_) != 0) return;
        timerMade_ = true;
        itimerspec period{};
        period.it_value = {periodMs / 1000, (periodMs % 1000) * 1000000L};
        period.it_interval = period.it_value;
        armed_ = timer_settime(timer_, 0, &period, nullptr) == 0;
    }
    ~Alarm()
    {
        const int saved = errno;
        if (timerMade_) timer_delete(timer_);
        if (actionSet_) {
            pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
            sigaction(WakeSignal, &oldAction_, nullptr);
        }
        errno = saved;
    }
    bool Armed() const { return armed_; }

private:
    struct sigaction oldAction_{};
    sigset_t oldMask_{};
    timer_t timer_{};
    bool actionSet_ = false;
    bool timerMade_ = false;
    bool armed_ = false;
};
} // namespace

int CallWithTimeout(int timeoutMs, const std::function<int()>& call)
{
    const uint64_t deadline = platform::MonotonicNs() + uint64_t(timeoutMs) * 1000000u;
    Alarm alarm(timeoutMs);
    // Without a timer the call still runs, only without its bound.
    for (;;) {
        const int result = call();
        if (result != -1 || errno != EINTR) return result;
        if (alarm.Armed() && platform::MonotonicNs() >= deadline) return -1;
    }
}

} // namespace lpt
