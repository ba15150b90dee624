#pragma once
// Bounds a blocking system call in time: the calling thread is sent a signal
// every `timeoutMs` until the call returns, so a call that sleeps
// interruptibly comes back with EINTR. Used where the kernel offers no
// time-out of its own (claiming a parallel port held by another program).
#include <functional>

namespace lpt {

// Runs `call` (a system call returning -1 and errno on failure) and returns its
// result. A call interrupted by anything but the deadline is restarted; after
// the deadline it returns -1 with errno EINTR.
int CallWithTimeout(int timeoutMs, const std::function<int()>& call);

} // namespace lpt
