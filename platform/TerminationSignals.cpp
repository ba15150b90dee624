#include "TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

constexpr int Caught[] = {SIGINT, SIGTERM, SIGHUP};

int writeEnd = -1;
int readEnd = -1;

[[noreturn]] void fail(const std::string& call)
{
    throw std::runtime_error(call + ": " + std::strerror(errno));
}

// Async-signal-safe: one write, errno kept for the code it interrupted. A full pipe
// drops the byte, but by then the program has enough of them waiting.
void handOn(int sig)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = write(writeEnd, &number, 1);
    errno = saved;
}

} // namespace

namespace platform {

int CatchTerminationSignals()
{
    if (readEnd < 0) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) fail("pipe2");
        readEnd = fds[0];
        writeEnd = fds[1];
    }
    struct sigaction action {};
    action.sa_handler = handOn;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : Caught)
        if (sigaction(sig, &action, nullptr) != 0) fail(std::string("sigaction(SIG") + sigabbrev_np(sig) + ")");
    return readEnd;
}

int TakeTerminationSignal(int fd)
{
    unsigned char number = 0;
    const ssize_t n = read(fd, &number, 1);
    if (n == 1) return number;
    if (n < 0 && errno != EAGAIN && errno != EINTR) fail("read(signal pipe)");
    return 0;
}

} // namespace platform
