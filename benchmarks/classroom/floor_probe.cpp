// classroom_floor SECONDS: the floor probe on its own, for the classroom
// benchmark: how late a real-time thread that spins to each 1 ms deadline gets
// there, beside whatever else runs. Prints one line:
//   deadlines N p50_us X p99_us Y over100 Z% cpu W%
#include "FloorProbe.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    FloorProbe probe;
    platform::SleepUntilNs(platform::MonotonicNs() + uint64_t(seconds * 1e9));
    const FloorProbe::Figures f = probe.Stop();
    std::printf("deadlines %zu p50_us %.1f p99_us %.1f over100 %.2f%% cpu %.1f%%\n", f.deadlines, f.medianUs, f.p99Us,
                100 * f.overShare, 100 * f.cpuSeconds / seconds);
    return 0;
}
