// A guarded mapping of a file that shrinks goes on as blank memory; a fault anywhere
// else still ends the program as it would have.
#include "sim/ShrinkGuard.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr size_t Size = 1 << 16;
// How a fault ends a program: by the signal, or, under AddressSanitizer (./run test
// --sanitize), by its report and exit code.
#if defined(__SANITIZE_ADDRESS__)
constexpr int FaultEnd = 1;
#else
constexpr int FaultEnd = 128 + SIGBUS;
#endif

// A shared mapping of a fresh file of Size bytes, then the file cut to nothing.
volatile char* shrunkMapping(const std::string& file)
{
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ftruncate(fd, Size) != 0) _exit(90);
    void* m = mmap(nullptr, Size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (m == MAP_FAILED) _exit(91);
    static_cast<volatile char*>(m)[100] = 7;
    if (ftruncate(fd, 0) != 0) _exit(92);
    close(fd);
    unlink(file.c_str());
    return static_cast<volatile char*>(m);
}

// How a child that runs `body` ended: its exit code, or 128 + the signal.
int endOf(void (*body)(const std::string&))
{
    const std::string file = "/dev/shm/lpt-shrink-guard-test-" + std::to_string(getpid());
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0}; // the faults meant here leave no core file
        setrlimit(RLIMIT_CORE, &noCore);
        body(file);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
} // namespace

TEST(ShrinkGuard, AGuardedMappingGoesOnBlankAndAnUnguardedOneStillFaults)
{
    // Guarded: reads and writes go on, on zeros, and the mapping is marked damaged.
    EXPECT_EQ(endOf([](const std::string& file) {
                  volatile char* m = shrunkMapping(file);
                  const int guard = lpt::GuardMapping(const_cast<char*>(m), Size);
                  if (lpt::MappingDamaged(guard)) _exit(1);
                  if (m[100] != 0) _exit(2);
                  m[Size - 1] = 5;
                  if (m[Size - 1] != 5 || !lpt::MappingDamaged(guard)) _exit(3);
              }),
              0);
    // Set up by the caller's function once blank.
    EXPECT_EQ(endOf([](const std::string& file) {
                  volatile char* m = shrunkMapping(file);
                  lpt::GuardMapping(const_cast<char*>(m), Size, [](void* at) { static_cast<char*>(at)[100] = 42; });
                  if (m[100] != 42) _exit(4);
              }),
              0);
    // Another mapping's fault, with a guard in place elsewhere: SIGBUS as before.
    EXPECT_EQ(endOf([](const std::string& file) {
                  volatile char* guarded = shrunkMapping(file + "-a");
                  lpt::GuardMapping(const_cast<char*>(guarded), Size);
                  volatile char* other = shrunkMapping(file + "-b");
                  (void)other[100];
              }),
              FaultEnd);
    // Unguarded again: the fault ends the program.
    EXPECT_EQ(endOf([](const std::string& file) {
                  volatile char* m = shrunkMapping(file);
                  lpt::UnguardMapping(lpt::GuardMapping(const_cast<char*>(m), Size));
                  (void)m[100];
              }),
              FaultEnd);
}
