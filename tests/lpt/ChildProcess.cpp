/*
 * Runs a function in a forked child and carries its returned text back through a pipe, and removes
 * capabilities from the calling process. The two fit together because a dropped capability cannot
 * be regained: the drop belongs inside the body given to RunInChild, so that the test process
 * keeps its own.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

ChildResult RunInChild(const std::function<std::string()>& body)
{
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        close(fds[0]);
        const std::string out = body();
        size_t sent = 0;
        while (sent < out.size()) {
            // write may take only part of the text, so the loop goes on from what was sent.
            const ssize_t n = write(fds[1], out.data() + sent, out.size() - sent);
            if (n <= 0) _exit(ChildSetupFailed);
            sent += size_t(n);
        }
        // _exit skips the exit handlers and stream buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        _exit(0);
    }
    // The parent's copy of the write end must go first, or read would never report the end of the
    // data.
    close(fds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t n;
    // Reading to the end comes before waitpid: a child with more output than the pipe holds blocks
    // in write until someone reads.
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) result.output.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool DropCapabilities(std::initializer_list<int> caps)
{
    for (int cap : caps) prctl(PR_CAPBSET_DROP, cap, 0, 0, 0); // needs CAP_SETPCAP; the sets below do not
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : caps) {
        // The sets span two 32-bit words: capability 39 is bit 7 of data[1].
        const unsigned mask = ~(1u << (cap % 32));
        data[cap / 32].effective &= mask;
        data[cap / 32].permitted &= mask;
        data[cap / 32].inheritable &= mask;
    }
    if (syscall(SYS_capset, &header, data) != 0) return false;
    // The sets are read back, so the result rests on what the kernel now holds.
    __user_cap_data_struct check[2]{};
    if (syscall(SYS_capget, &header, check) != 0) return false;
    for (int cap : caps) {
        const unsigned bit = 1u << (cap % 32);
        if ((check[cap / 32].effective | check[cap / 32].permitted) & bit) return false;
    }
    return true;
}
