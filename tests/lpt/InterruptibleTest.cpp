// The time bound on a blocking system call, for real: a read that would wait
// forever comes back with EINTR, a call that returns at once is left alone,
// and the signal's previous action is put back.
#include "Clock.h"
#include "Interruptible.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(CallWithTimeout, ABlockedCallComesBackWithEintrAfterTheBound)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0); // the write end stays open: the read would wait for ever
    char byte;
    const uint64_t start = platform::MonotonicNs();
    const int result = lpt::CallWithTimeout(50, [&] { return int(read(fds[0], &byte, 1)); });
    const int err = errno;
    const uint64_t elapsedMs = (platform::MonotonicNs() - start) / 1000000u;
    EXPECT_EQ(result, -1);
    EXPECT_EQ(err, EINTR);
    EXPECT_GE(elapsedMs, 50u);
    close(fds[0]);
    close(fds[1]);
}

TEST(CallWithTimeout, AQuickCallKeepsItsResultAndTheSignalItsAction)
{
    struct sigaction before{};
    ASSERT_EQ(sigaction(SIGURG, nullptr, &before), 0);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "ab", 2), 2);
    char bytes[2];
    EXPECT_EQ(lpt::CallWithTimeout(50, [&] { return int(read(fds[0], bytes, 2)); }), 2);
    errno = 0;
    EXPECT_EQ(lpt::CallWithTimeout(50, [&] { return int(read(-1, bytes, 1)); }), -1);
    EXPECT_EQ(errno, EBADF);
    struct sigaction after{};
    ASSERT_EQ(sigaction(SIGURG, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    close(fds[0]);
    close(fds[1]);
}

} // namespace
