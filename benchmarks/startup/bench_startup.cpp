// What the reader's language costs a program's start: each program and tool run
// with --version (which loads its catalogues first, as every start does) under
// the C locale (no catalogue), English and Russian (its catalogues and, in Russian,
// Qt's own), quiet and with two busy processes per two processors beside it.
// Figures: the median and the 90th percentile of the wall time from spawn to exit.
// bench_startup [RUNS] [FOLDER]: FOLDER holds another build's programs (an older
// one, say) to run the same way, side by side.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Figures {
    double medianMs = 0, p90Ms = 0;
};

std::string folderOf(const char* argv0)
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(argv0);
    return exe.substr(0, exe.rfind('/'));
}

Figures timeRuns(const std::string& program, const char* lang, int runs)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        std::fflush(stdout); // or each child writes out what is still buffered
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("LANG", lang, 1);
            unsetenv("LANGUAGE");
            unsetenv("LC_ALL");
            unsetenv("LC_MESSAGES");
            setenv("LPT_PORT", "sim:bench-startup", 1);
            if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
            execl(program.c_str(), program.c_str(), "--version", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s --version failed under LANG=%s\n", program.c_str(), lang);
            std::exit(1);
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10]};
}

std::vector<pid_t> startBusy(int count)
{
    std::vector<pid_t> busy;
    for (int i = 0; i < count; ++i) {
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid == 0) {
            volatile unsigned long x = 0;
            for (;;) x = x + 1;
        }
        busy.push_back(pid);
    }
    return busy;
}

void report(const std::string& bin, const char* load, int runs)
{
    std::printf("%s\n", bin.c_str());
    const char* programs[] = {"lptregs", "pulsegen", "stepdrive", "orvela", "lptlab", "lptsim", "lptctl", "lptwire"};
    const char* langs[] = {"C", "en_US.UTF-8", "ru_RU.UTF-8"};
    std::printf("%s: median / 90th percentile of %d starts, ms\n", load, runs);
    std::printf("  %-10s %16s %16s %16s\n", "program", "C", "English", "Russian");
    for (const char* p : programs) {
        const std::string path = bin + "/" + p;
        if (access(path.c_str(), X_OK) != 0) continue;
        std::printf("  %-10s", p);
        for (const char* l : langs) {
            const Figures f = timeRuns(path, l, runs);
            std::printf(" %7.2f / %6.2f", f.medianMs, f.p90Ms);
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100;
    const std::string bin = folderOf(argv[0]);
    std::vector<std::string> folders{bin};
    if (argc > 2) folders.emplace_back(argv[2]);
    for (const auto& f : folders) report(f, "quiet", runs);
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    const auto busy = startBusy(static_cast<int>(std::max(2L, cpus)));
    for (const auto& f : folders) report(f, "loaded (a busy process on every processor)", runs);
    for (const pid_t pid : busy) kill(pid, SIGKILL);
    for (const pid_t pid : busy) waitpid(pid, nullptr, 0);
    return 0;
}
