/*
 * Push and take share the ring through two counts that only grow: a count modulo Capacity is the
 * slot, and their difference is how many levels wait. While wakePending_ is set, further pushes
 * skip the eventfd write; Drain and Discard clear it.
 */
#include "LevelQueue.h"

#include "SysUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

LevelQueue::~LevelQueue()
{
    if (wakeFd_ >= 0) close(wakeFd_);
}

void LevelQueue::Open()
{
    if (wakeFd_ >= 0) return;
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) throw Exception(QStringLiteral("eventfd: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
}

void LevelQueue::Push(uint8_t level)
{
    const uint64_t head = pushed_.load(std::memory_order_relaxed);
    // Acquire pairs with the release in take, so a slot is reused only after its level was handed
    // on. A full ring loses the new level, not an old one.
    if (head - popped_.load(std::memory_order_acquire) == Capacity) {
        dropped_.fetch_add(1, std::memory_order_release);
    } else {
        ring_[head % Capacity] = level;
        pushed_.store(head + 1, std::memory_order_release);
    }
    // The exchange pairs with the one in Drain: either this push is seen by a drain
    // that is still to run, or this call makes the wake-up for the next one.
    if (!wakePending_.exchange(true, std::memory_order_acq_rel)) wake();
}

size_t LevelQueue::Drain(const std::function<void(uint8_t)>& step, size_t max)
{
    // The descriptor is emptied before the flag falls: the other way round, a push in between
    // could have its wake-up swallowed while the flag stayed true, and later pushes would stay
    // silent.
    clearWake();
    wakePending_.exchange(false, std::memory_order_acq_rel);
    const size_t handed = take(step, max);
    // With 250 waiting and a max of 100, 150 remain, so the descriptor must become readable again
    // unless a push has already seen to it.
    if (pushed_.load(std::memory_order_acquire) != popped_.load(std::memory_order_relaxed) &&
        !wakePending_.exchange(true, std::memory_order_acq_rel))
        wake();
    return handed;
}

size_t LevelQueue::DrainWhileVisiting(const std::function<void(uint8_t)>& step, size_t max)
{
    const size_t handed = take(step, max);
    return handed > 0 ? handed : Drain(step, max);
}

size_t LevelQueue::take(const std::function<void(uint8_t)>& step, size_t max)
{
    uint64_t tail = popped_.load(std::memory_order_relaxed);
    const uint64_t head = pushed_.load(std::memory_order_acquire);
    size_t handed = 0;
    while (tail != head && handed < max) {
        step(ring_[tail % Capacity]);
        popped_.store(++tail, std::memory_order_release);
        ++handed;
    }
    return handed;
}

void LevelQueue::Discard()
{
    clearWake();
    wakePending_.store(false, std::memory_order_release);
    popped_.store(pushed_.load(std::memory_order_acquire), std::memory_order_release);
}

void LevelQueue::wake()
{
    wakes_.fetch_add(1, std::memory_order_release);
    if (wakeFd_ < 0) return;
    const uint64_t one = 1;
    // EAGAIN here means the counter is full, so the descriptor is readable anyway.
    if (write(wakeFd_, &one, sizeof one) < 0 && errno != EAGAIN) std::perror("write(eventfd)");
}

void LevelQueue::clearWake()
{
    if (wakeFd_ < 0) return;
    uint64_t count = 0;
    if (read(wakeFd_, &count, sizeof count) < 0 && errno != EAGAIN) std::perror("read(eventfd)");
}
