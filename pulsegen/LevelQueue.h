#pragma once
// The levels the timer's ticks wrote, handed from the timer thread to the window's
// thread in the order they were written: a single-producer single-consumer ring and
// a wake-up descriptor the window's thread watches. The timer thread neither blocks
// nor allocates; one wake-up covers every level that arrives before it is handled.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

class LevelQueue {
public:
    // 35 minutes of ticks at 1 ms: the window's thread may be busy that long
    // before a level is lost (and counted as dropped).
    static constexpr uint64_t Capacity = uint64_t(1) << 20;

    LevelQueue() = default;
    ~LevelQueue();
    LevelQueue(const LevelQueue&) = delete;
    LevelQueue& operator=(const LevelQueue&) = delete;

    // Window's thread, before the first level: makes the wake-up descriptor (once).
    // Raises Exception with the reason when the system refuses.
    void Open();
    // Readable while a wake-up is pending.
    int WakeFd() const { return wakeFd_; }

    // Timer thread: stores the level and wakes the window's thread unless a
    // wake-up is already pending.
    void Push(uint8_t level);

    // Window's thread: hands up to `max` waiting levels, oldest first, to `step`,
    // and asks for another wake-up when some are still waiting. Returns how many.
    size_t Drain(const std::function<void(uint8_t)>& step, size_t max);
    // Window's thread, while it comes back on its own (a frame at a time): as
    // Drain, but a pending wake-up stays pending, so the levels pushed meanwhile
    // cost the timer thread no system call. When none were waiting it re-arms
    // the wake-up as Drain does, for the caller to watch again.
    size_t DrainWhileVisiting(const std::function<void(uint8_t)>& step, size_t max);
    // Window's thread, with no timer running: forgets whatever is waiting.
    void Discard();

    uint64_t Pushed() const { return pushed_.load(std::memory_order_acquire); }
    uint64_t Popped() const { return popped_.load(std::memory_order_acquire); }
    uint64_t Dropped() const { return dropped_.load(std::memory_order_acquire); }
    uint64_t Wakes() const { return wakes_.load(std::memory_order_acquire); }

private:
    size_t take(const std::function<void(uint8_t)>& step, size_t max);
    void wake();
    void clearWake();

    std::array<uint8_t, Capacity> ring_{};
    alignas(64) std::atomic<uint64_t> pushed_{0}; // written by the timer thread only
    alignas(64) std::atomic<uint64_t> popped_{0}; // written by the window's thread only
    alignas(64) std::atomic<bool> wakePending_{false};
    std::atomic<uint64_t> dropped_{0};
    std::atomic<uint64_t> wakes_{0};
    int wakeFd_ = -1;
};
