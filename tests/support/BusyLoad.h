#pragma once
// Ordinary threads that keep the cores busy while they live, for tests that must
// hold under load.
#include <atomic>
#include <thread>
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
