// What opening a dump costs lptlab: the time from the file to the bench's
// models (read into lanes, handed to the lane and motor models), and the
// memory it takes, for a dump whose data lines go unknown and back 60,000
// times (2.5 MB) and for a stepper's dump of several million changes.
#include "capture/LaneModel.h"
#include "capture/MotorModel.h"
#include "sources/VcdFeed.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The largest resident size so far, in MiB.
double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void report(const char* name, const std::string& file)
{
    std::ifstream size(file, std::ios::ate | std::ios::binary);
    const double mb = double(size.tellg()) / 1e6;
    const double before = peakMiB();
    const auto t0 = std::chrono::steady_clock::now();
    auto feed = lab::OpenVcdFeed(file);
    lab::LaneModel lanes;
    lab::MotorModel motor;
    feed->Begin(lanes, motor);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-34s %8.1f MB  opened in %7.3f s  peak resident +%.0f MiB\n", name, mb, seconds, peakMiB() - before);
}

} // namespace

int main()
{
    const std::string file = "/tmp/bench_vcd_open_" + std::to_string(getpid()) + ".vcd";
    static const char* const Coils[] = {"0001", "0010", "0100", "1000"};
    {
        std::ofstream out(file);
        out << "$timescale 1ns $end\n$var wire 4 ! D [3:0] $end\n$enddefinitions $end\n#0\nb0001 !\n";
        for (int k = 1; k <= 60'000; ++k)
            out << '#' << k * 1000 << "\nbxxxx !\n#" << k * 1000 + 500 << "\nb" << Coils[k % 4] << " !\n";
    }
    report("60,000 unknown stretches on D0-D3", file);
    {
        std::ofstream out(file);
        out << "$timescale 1ns $end\n$var wire 4 ! D [3:0] $end\n$enddefinitions $end\n#0\nb0001 !\n";
        for (int k = 1; k <= 4'000'000; ++k) out << '#' << uint64_t(k) * 7812 << "\nb" << Coils[k % 4] << " !\n";
    }
    report("4,000,000 stepper phases", file);
    std::remove(file.c_str());
}
