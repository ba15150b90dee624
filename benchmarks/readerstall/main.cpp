// What a reader stopped mid-read costs a writer beside it: 60 tries, each
// stopping a reader of a full journal at a random point and timing 20 ms of
// writes. Prints the writer's longest write, the tries that stalled, and the
// writes dropped.
#include "ReaderStall.h"

#include <cstdio>
#include <unistd.h>

int main()
{
    constexpr int Tries = 60;
    const unsigned seed = unsigned(getpid());
    const ReaderStall r = MeasureStoppedReader("bench-stall-" + std::to_string(getpid()), Tries, seed);
    if (r.stalledTries < 0) {
        std::perror("fork");
        return 1;
    }
    std::printf("reader stopped at random points, %d tries (seed %u)\n", Tries, seed);
    std::printf("  writer's longest write: %.3f ms\n", double(r.longestNs) / 1e6);
    std::printf("  tries with a write over 100 ms: %d\n", r.stalledTries);
    std::printf("  writes dropped: %llu\n", (unsigned long long)r.dropped);
    return 0;
}
