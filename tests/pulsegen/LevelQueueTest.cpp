/*
 * Checks a queue that carries byte levels from one thread to another and signals the reader
 * through a pollable descriptor. Pushes raise one wake-up, which then stands for whatever follows
 * until a drain clears it. The tests compare the levels handed out with the Pushed, Popped, Wakes
 * and Dropped counters and with the descriptor's state. Most run on a single thread, so the counts
 * are exact; one runs a real producer against a slow consumer.
 */
#include "LevelQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <poll.h>
#include <thread>
#include <vector>

namespace {

bool wakePending(const LevelQueue& q)
{
    // The zero timeout makes this a look, not a wait, and nothing is read from the descriptor, so
    // asking does not clear the wake-up.
    pollfd p{q.WakeFd(), POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

std::unique_ptr<LevelQueue> openQueue()
{
    auto q = std::make_unique<LevelQueue>();
    q->Open();
    return q;
}

std::vector<uint8_t> drainAll(LevelQueue& q, size_t max = 1u << 30)
{
    std::vector<uint8_t> got;
    // Ends only on a drain that hands over nothing, so a small max means more rounds, not fewer
    // levels.
    while (q.Drain([&](uint8_t v) { got.push_back(v); }, max) > 0) {}
    return got;
}

} // namespace

TEST(LevelQueue, OneWakeUpCoversEveryLevelUntilItIsHandled)
{
    auto q = openQueue();
    EXPECT_FALSE(wakePending(*q));
    for (int i = 0; i < 100; ++i) q->Push(uint8_t(i & 1));
    EXPECT_EQ(q->Wakes(), 1u);
    EXPECT_TRUE(wakePending(*q));

    const std::vector<uint8_t> got = drainAll(*q);
    ASSERT_EQ(got.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], i & 1) << i;
    EXPECT_FALSE(wakePending(*q));

    q->Push(1);
    EXPECT_EQ(q->Wakes(), 2u);
    EXPECT_TRUE(wakePending(*q));
}

TEST(LevelQueue, ADrainTakesItsShareAndAsksAgainForTheRest)
{
    auto q = openQueue();
    for (int i = 0; i < 25; ++i) q->Push(uint8_t(i));
    std::vector<uint8_t> got;
    const auto take = [&](size_t max) { return q->Drain([&](uint8_t v) { got.push_back(v); }, max); };
    EXPECT_EQ(take(10), 10u);
    EXPECT_TRUE(wakePending(*q)) << "levels are left, so another wake-up is due";
    EXPECT_EQ(take(10), 10u);
    // The 25 levels go as 10, 10 and 5; this last drain empties the queue, so no wake-up stays
    // pending.
    EXPECT_EQ(take(10), 5u);
    EXPECT_FALSE(wakePending(*q));
    for (int i = 0; i < 25; ++i) EXPECT_EQ(got[i], i);
    EXPECT_EQ(q->Popped(), 25u);
}

// A consumer that comes back on its own keeps the wake-up pending, so levels
// pushed between its visits make none; a visit that finds nothing re-arms it.
TEST(LevelQueue, AVisitingConsumerTakesLevelsWithoutWakeUpsAndReArmsWhenNoneCame)
{
    auto q = openQueue();
    std::vector<uint8_t> got;
    const auto visit = [&](size_t max) { return q->DrainWhileVisiting([&](uint8_t v) { got.push_back(v); }, max); };
    for (int i = 0; i < 5; ++i) q->Push(uint8_t(i));
    ASSERT_EQ(q->Wakes(), 1u);
    EXPECT_EQ(visit(3), 3u);
    // Taking 2 of a possible 3 empties the queue but still counts as a fruitful visit, so the
    // wake-up stays pending.
    EXPECT_EQ(visit(3), 2u);
    for (int i = 5; i < 9; ++i) q->Push(uint8_t(i));
    EXPECT_EQ(q->Wakes(), 1u) << "levels between visits make no wake-up";
    EXPECT_EQ(visit(100), 4u);

    EXPECT_EQ(visit(100), 0u);
    EXPECT_FALSE(wakePending(*q)) << "a visit that found nothing clears the wake-up";
    q->Push(9);
    EXPECT_EQ(q->Wakes(), 2u) << "and the next level wakes the consumer again";
    EXPECT_TRUE(wakePending(*q));
    EXPECT_EQ(visit(100), 1u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], i) << i;
    EXPECT_EQ(q->Popped(), 10u);
}

TEST(LevelQueue, EveryLevelArrivesOnceInOrderWhileTheConsumerLagsBehind)
{
    auto q = openQueue();
    constexpr int Count = 300'000;
    std::thread producer([&] {
        for (int i = 0; i < Count; ++i) {
            // The shifted term keeps the pattern from repeating every 256 levels: 0 gives 0 but
            // 256 gives 1, so losing a whole block of 256 would show.
            q->Push(uint8_t((i * 7) ^ (i >> 8)));
            if (i % 20'000 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<uint8_t> got;
    got.reserve(Count);
    while (got.size() < size_t(Count)) {
        const size_t n = q->Drain([&](uint8_t v) { got.push_back(v); }, 977);
        // A drain adds at most 977, so the size cannot jump over the window after a multiple of
        // 50,000: from 49,999 it reaches at most 50,976, remainder 976.
        if (n == 0 || got.size() % 50'000 < 977) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    producer.join();
    EXPECT_EQ(drainAll(*q).size(), 0u) << "nothing is handed twice";
    ASSERT_EQ(got.size(), size_t(Count));
    for (int i = 0; i < Count; ++i) ASSERT_EQ(got[i], uint8_t((i * 7) ^ (i >> 8))) << "level " << i;
    EXPECT_EQ(q->Dropped(), 0u);
    EXPECT_LT(q->Wakes(), uint64_t(Count));
}

TEST(LevelQueue, AFullRingCountsWhatItCannotKeepAndDiscardForgetsTheRest)
{
    auto q = openQueue();
    for (uint64_t i = 0; i < LevelQueue::Capacity + 5; ++i) q->Push(uint8_t(i % 251));
    EXPECT_EQ(q->Dropped(), 5u);
    std::vector<uint8_t> got = drainAll(*q, 100'000);
    ASSERT_EQ(got.size(), LevelQueue::Capacity);
    // Counting from the first push shows that the oldest levels are kept and the five that came
    // last are dropped.
    for (uint64_t i = 0; i < got.size(); i += 4099) ASSERT_EQ(got[i], uint8_t(i % 251)) << i;

    for (int i = 0; i < 10; ++i) q->Push(1);
    q->Discard();
    EXPECT_FALSE(wakePending(*q));
    EXPECT_TRUE(drainAll(*q).empty());
    // Discarded levels count as popped, so the two counters meet again.
    EXPECT_EQ(q->Popped(), q->Pushed());
}
