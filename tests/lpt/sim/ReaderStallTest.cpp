// Readers never hold up the writers: a reader stopped anywhere in its reading
// costs a writer beside it nothing, and no write is dropped.
#include "ReaderStall.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(ReaderStall, AReaderStoppedAtRandomPointsNeverStallsAWriter)
{
    const unsigned seed = unsigned(getpid());
    SCOPED_TRACE("seed " + std::to_string(seed));
    const ReaderStall r = MeasureStoppedReader("stall-" + std::to_string(getpid()), 20, seed);
    EXPECT_EQ(r.dropped, 0u);
    EXPECT_EQ(r.stalledTries, 0);
    // The lock's bound is a second: a write that waited on a stopped reader's lock takes that long.
    EXPECT_LT(r.longestNs, 1'000'000'000u);
}
