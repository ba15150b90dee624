// What a full journal's dump asks of a viewer: for 2 s of stepdrive (262,144
// writes at 128,000 a second) and 262 s of a 500 Hz wave from pulsegen (262,144
// writes at 1000 a second), the span, the unit VcdWriter chooses, the samples a
// viewer makes of it, the file's size and the time sigrok-cli takes to read it.
#include "sim/SimPort.h"
#include "vcd/VcdWriter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Dump {
    const char* name;
    uint64_t writesPerSecond;
    int passesPerLevel; // writes between two changes of the pattern
    bool stepper;       // 1, 2, 4, 8 in turn; else D0 toggling
};

uint8_t valueAt(const Dump& d, uint64_t k)
{
    const uint64_t level = k / uint64_t(d.passesPerLevel);
    return d.stepper ? uint8_t(1u << (level % 4)) : uint8_t(level & 1);
}

void report(const Dump& d)
{
    const uint64_t entries = lpt::SimPort::JournalCapacity;
    const uint64_t start = 1'000'000'000'000;
    const std::string file = "/tmp/bench_vcd_" + std::to_string(getpid()) + ".vcd";
    uint64_t unit = 0, end = 0;
    {
        std::ofstream out(file);
        lpt::VcdWriter vcd(out, start, lpt::VcdWriter::LevelsOf({{0x00, 0x7F, 0x00}}));
        for (uint64_t k = 0; k < entries; ++k)
            vcd.Entry({start + k * 1'000'000'000 / d.writesPerSecond, lpt::Register::Data, valueAt(d, k)});
        end = start + entries * 1'000'000'000 / d.writesPerSecond;
        vcd.Finish(end);
        unit = vcd.UnitNs();
    }
    struct stat st {};
    stat(file.c_str(), &st);
    const auto t0 = std::chrono::steady_clock::now();
    const std::string cmd = "sigrok-cli -I vcd -i " + file + " --show 2>&1 | grep -m1 'sample count'";
    std::FILE* p = popen(cmd.c_str(), "r");
    char line[200] = "(sigrok-cli said nothing: is it installed?)\n";
    if (p) {
        if (!std::fgets(line, sizeof line, p)) line[0] = 0;
        pclose(p);
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-26s span %9.3f s  unit %-6s %12llu samples  %8.1f kB  sigrok-cli --show %6.2f s: %s", d.name,
                double(end - start) / 1e9, lpt::VcdWriter::UnitText(unit).c_str(),
                static_cast<unsigned long long>((end - start) / unit), double(st.st_size) / 1e3, took, line);
    unlink(file.c_str());
}

} // namespace

int main()
{
    report({"stepdrive 1000 Hz, full", 128'000, 32, true});
    report({"pulsegen 500 Hz, full", 1'000, 1, false});
    return 0;
}
