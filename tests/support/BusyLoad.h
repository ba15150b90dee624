#pragma once
// Work that keeps the cores busy while it lives: threads of the test's own, for
// tests that must hold under load, or separate processes, as other programs on
// the machine would be, for benchmarks.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class BusyLoad {
public:
    explicit BusyLoad(int threads)
    {
        for (int i = 0; i < threads; ++i)
            workers_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {}
            });
    }
    ~BusyLoad()
    {
        stop_ = true;
        for (auto& w : workers_) w.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
};

class BusyProcesses {
public:
    explicit BusyProcesses(int processes)
    {
        for (int i = 0; i < processes; ++i) {
            const pid_t pid = fork();
            if (pid < 0) {
                std::perror("fork");
                continue;
            }
            if (pid == 0) {
                // Only what is safe in the child of a threaded process: it spins
                // until killed, and dies with its parent should that go first.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                std::atomic<unsigned long> spins{0};
                for (;;) spins.fetch_add(1, std::memory_order_relaxed);
            }
            children_.push_back(pid);
        }
    }
    ~BusyProcesses()
    {
        for (pid_t pid : children_) {
            if (kill(pid, SIGKILL) != 0) std::perror("kill");
            waitpid(pid, nullptr, 0);
        }
    }
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

private:
    std::vector<pid_t> children_;
};
