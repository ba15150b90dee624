// A guarded mapping of a file that shrinks goes on as blank memory; a fault anywhere
// else still ends the program as it would have.
#include "sim/ShrinkGuard.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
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

// How a child that runs `body` ended: its exit code, or 128 + the signal. With
// `report`, the child faults on purpose: what it says on standard error (the address
// sanitizer's report of the fault) goes there, not into the test's output, where a
// report always means a real fault.
int endOf(void (*body)(const std::string&), std::string* report = nullptr)
{
    const std::string file = "/dev/shm/lpt-shrink-guard-test-" + std::to_string(getpid());
    const std::string reportFile = file + "-report";
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0}; // the faults meant here leave no core file
        setrlimit(RLIMIT_CORE, &noCore);
        if (report) {
            const int fd = open(reportFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(93);
        }
        body(file);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (report) {
        std::ostringstream text;
        text << std::ifstream(reportFile).rdbuf();
        *report = text.str();
        unlink(reportFile.c_str());
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A fault that ended a child the way a SIGBUS does: by the signal, or under the
// address sanitizer by its handler, which the guard handed the fault to.
void ExpectBusFault(int end, const std::string& report)
{
    EXPECT_EQ(end, FaultEnd);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_NE(report.find("AddressSanitizer: BUS"), std::string::npos) << report;
#else
    (void)report; // whatever an emulator (qemu-user, the arm64 build) says of the signal
#endif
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
    std::string report;
    const int otherEnd = endOf(
        [](const std::string& file) {
            volatile char* guarded = shrunkMapping(file + "-a");
            lpt::GuardMapping(const_cast<char*>(guarded), Size);
            volatile char* other = shrunkMapping(file + "-b");
            (void)other[100];
        },
        &report);
    ExpectBusFault(otherEnd, report);
    // Unguarded again: the fault ends the program.
    const int unguardedEnd = endOf(
        [](const std::string& file) {
            volatile char* m = shrunkMapping(file);
            lpt::UnguardMapping(lpt::GuardMapping(const_cast<char*>(m), Size));
            (void)m[100];
        },
        &report);
    ExpectBusFault(unguardedEnd, report);
}
