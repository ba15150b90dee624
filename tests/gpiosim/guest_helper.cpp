// gpiosim_guest: the checks of the GPIO guest that need the port layer inside
// one program, run as root in the guest against a gpio-sim chip. Each check
// prints "CHECK name ok" or "CHECK name FAIL reasons"; figures are printed as
// "MEASURE ..." lines. The exit status is 0 either way.
//   all LPT_PORT SYSFS BANK   SYSFS: the chip's device directory (sim_gpioN/);
//                             BANK: its configfs bank (lineN/name)
//   line4 LPT_PORT SYSFS      data writes reach BCM lines 4 and 17 (D0, D1) at
//                             those offsets; prints why not, exit status 1
//                             then
#include "CtrlBitLPT.h"
#include "GuestChecks.h"
#include "gpio/GpioMap.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using lpt::Line;

struct Check {
    std::string name;
    std::string why;
    void Fail(const std::string& reason) { why += "; " + reason; }
    void Report() const { std::printf("CHECK %s %s\n", name.c_str(), why.empty() ? "ok" : ("FAIL" + why).c_str()); }
};

std::string hex(unsigned v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", v);
    return text;
}

// The simulator's side of the chip: what each line carries, and the pulls that
// stand for whatever drives an input from outside.
class Sim {
public:
    Sim(const std::string& sysfs, const std::string& bank) : sysfs_(sysfs)
    {
        const lpt::GpioMap map = lpt::DefaultGpioMap();
        for (int offset = 0;; ++offset) {
            std::ifstream in(bank + "/line" + std::to_string(offset) + "/name");
            std::string name;
            if (!(in >> name)) break;
            // A line by its name, or the second name boards give it (GPIO_GCLK).
            for (int k = 0; k < lpt::LineCount; ++k)
                if (offsets_[k] < 0 && (map.lines[k].name == name || map.lines[k].otherName == name)) offsets_[k] = offset;
        }
    }
    bool Complete() const { return std::find(offsets_.begin(), offsets_.end(), -1) == offsets_.end(); }
    std::string Attribute(Line line, const char* name) const
    {
        return sysfs_ + "/sim_gpio" + std::to_string(offsets_[int(line)]) + "/" + name;
    }
    int Level(Line line) const
    {
        std::ifstream in(Attribute(line, "value"));
        int v = -1;
        in >> v;
        return v;
    }
    bool Pull(Line line, bool up) const
    {
        std::ofstream out(Attribute(line, "pull"));
        out << (up ? "pull-up" : "pull-down");
        out.flush();
        return bool(out);
    }
    // The levels of the 12 output lines against what the registers put on the connector.
    void ExpectOutputs(Check& check, const lpt::RegisterValues& regs, const std::string& after) const
    {
        for (int k = 0; k < 12; ++k) {
            const int want = lpt::WireLevel(Line(k), regs);
            const int got = Level(Line(k));
            if (got != want)
                check.Fail(std::string(lpt::Info(Line(k)).name) + " is " + std::to_string(got) + ", not " +
                           std::to_string(want) + " after " + after);
        }
    }

private:
    std::string sysfs_;
    std::array<int, lpt::LineCount> offsets_ = [] {
        std::array<int, lpt::LineCount> a;
        a.fill(-1);
        return a;
    }();
};

bool usePort(Check& check, const char* lptPort) { return UseNamedPort(lptPort, check.why); }

// The outputs start as an idle port's, not all low: nStrobe, nAutoFd and
// nSelectIn high on the wire.
void idleAtRequest(const Sim& sim, const char* lptPort)
{
    Check check{"idle_at_request", ""};
    for (int k = 0; k < 12; ++k) sim.Pull(Line(k), false); // what the lines show before the request
    if (usePort(check, lptPort)) sim.ExpectOutputs(check, {0, 0, 0}, "the request");
    lpt::UsePort(nullptr);
    check.Report();
}

// Every write reaches the lines with the connector's inversions, and a write
// to one register leaves the other's lines alone.
void registers(const Sim& sim, const char* lptPort)
{
    Check check{"registers", ""};
    if (usePort(check, lptPort)) {
        lpt::RegisterValues regs{0, 0, 0};
        std::vector<std::pair<int, int>> writes; // address, value
        for (int v : {0xFF, 0x00, 0xA5, 0x5A}) writes.push_back({DataPort, v});
        for (int bit = 0; bit < 8; ++bit) writes.push_back({DataPort, 1 << bit});
        for (int v = 0; v < 16; ++v) writes.push_back({ControlPort, v});
        writes.push_back({DataPort, 0x3C});
        for (auto [address, value] : writes) {
            PortWrite(address, value);
            regs[address == DataPort ? 0 : 2] = uint8_t(value);
            sim.ExpectOutputs(check, regs, (address == DataPort ? "data " : "control ") + hex(value));
            if (PortRead(address) != value) check.Fail("read back " + hex(PortRead(address)) + " for " + hex(value));
        }
    }
    lpt::UsePort(nullptr);
    check.Report();
}

// The pulls drive the inputs; every combination reads as a parallel port's
// status register would, Busy inverted.
void status(const Sim& sim, const char* lptPort)
{
    Check check{"status", ""};
    if (usePort(check, lptPort)) {
        const Line inputs[] = {Line::nError, Line::Select, Line::PaperOut, Line::nAck, Line::Busy};
        for (int pattern = 0; pattern < 32; ++pattern) {
            uint8_t want = 0x07;
            for (int i = 0; i < 5; ++i) {
                const bool high = (pattern >> i) & 1;
                if (!sim.Pull(inputs[i], high)) check.Fail("cannot write " + sim.Attribute(inputs[i], "pull"));
                want = lpt::WithWireLevel(inputs[i], want, high);
            }
            const int got = PortRead(StatusPort);
            if (got != want) check.Fail("status " + hex(got) + ", not " + hex(want));
        }
    }
    lpt::UsePort(nullptr);
    check.Report();
}

// The program's last writes stay on the lines until it closes the port, whatever
// the simulator's pulls say; then the lines are free for the next program. A
// freed gpio-sim line shows its pull, as an undriven pin would.
void released(const Sim& sim, const char* lptPort)
{
    Check check{"released", ""};
    if (usePort(check, lptPort)) {
        PortWrite(DataPort, 0x5A);
        PortWrite(ControlPort, 0x05);
        for (int k = 0; k < 12; ++k) sim.Pull(Line(k), k % 2 == 0); // D0, D2, ..., nInit up; the others down
        sim.ExpectOutputs(check, {0x5A, 0, 0x05}, "the last writes, with pulls against them");
        lpt::UsePort(nullptr);
        std::string levels;
        for (int k = 0; k < 12; ++k) {
            const int level = sim.Level(Line(k));
            levels += std::string(k ? " " : "") + lpt::Info(Line(k)).name + "=" + std::to_string(level);
            if (level != (k % 2 == 0)) check.Fail(std::string(lpt::Info(Line(k)).name) + " freed is not at its pull");
        }
        std::printf("MEASURE freed lines (data 0x5A and control 0x05 last written; every other line pulled up): %s\n",
                    levels.c_str());
        if (usePort(check, lptPort)) sim.ExpectOutputs(check, {0, 0, 0}, "a new request");
    }
    lpt::UsePort(nullptr);
    check.Report();
}

// Writes a second through the backend, one register operation at a time.
void rates(const char* lptPort)
{
    Check check{"rates", ""};
    if (!usePort(check, lptPort)) return check.Report();
    struct Op {
        const char* what;
        int address;
        bool write;
    };
    for (const Op& op : {Op{"data writes (8 lines, one call each)", DataPort, true},
                         Op{"control writes (4 lines, one call each)", ControlPort, true},
                         Op{"status reads (5 lines, one call each)", StatusPort, false}}) {
        long n = 0;
        const auto start = Clock::now();
        double s = 0;
        while ((s = std::chrono::duration<double>(Clock::now() - start).count()) < 1.0)
            for (int i = 0; i < 256; ++i, ++n) op.write ? PortWrite(op.address, i) : void(PortRead(op.address));
        std::printf("MEASURE %.0f %s a second\n", n / s, op.what);
    }
    lpt::UsePort(nullptr);
    check.Report();
}

// As the pulse generator runs at 100 Hz, D0's line sampled from the
// simulator's side. gpio-sim has no wire out of the guest, so the sampler is
// the simulator's value attribute inside it, read every 0.5 ms: a sysfs read
// costs the one emulated processor far more than the parallel port's inb.
void toggleD0(const Sim& sim, const char* lptPort)
{
    Check check{"toggle_d0", ""};
    if (!usePort(check, lptPort)) return check.Report();
    const int fd = open(sim.Attribute(Line::D0, "value").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) check.Fail("cannot open " + sim.Attribute(Line::D0, "value"));
    const PulseResult result = RunPulse([fd] {
        char c[4];
        return fd >= 0 && pread(fd, c, sizeof c, 0) > 0 ? int(c[0] == '1') : -1;
    }, 500);
    if (fd >= 0) close(fd);
    lpt::UsePort(nullptr);
    check.why += result.faults;
    std::printf("MEASURE D0 toggled by a 5 ms timer: %s, seen on the simulator's side\n", result.summary.c_str());
    check.Report();
}

// The Pi's line 4 and line 17 as the simulator shows them, whatever the
// chip's names: the default map's D0 and D1 on a Pi's controller.
int line4(const char* lptPort, const std::string& sysfs)
{
    std::string why;
    const auto level = [&](int offset) {
        std::ifstream in(sysfs + "/sim_gpio" + std::to_string(offset) + "/value");
        int v = -1;
        in >> v;
        return v;
    };
    if (UseNamedPort(lptPort, why)) {
        for (int data : {0x01, 0x02, 0x00}) {
            PortWrite(DataPort, data);
            const int want4 = data & 1, want17 = (data >> 1) & 1;
            if (level(4) != want4 || level(17) != want17)
                why += "; after data " + hex(data) + " line 4 is " + std::to_string(level(4)) + " and line 17 " +
                       std::to_string(level(17)) + ", not " + std::to_string(want4) + " and " + std::to_string(want17);
        }
    }
    lpt::UsePort(nullptr);
    std::printf("%s\n", why.c_str());
    return why.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "line4") return line4(argv[2], argv[3]);
    if (argc != 5 || std::string(argv[1]) != "all") {
        std::fprintf(stderr, "usage: gpiosim_guest all LPT_PORT SYSFS BANK | line4 LPT_PORT SYSFS\n");
        return 2;
    }
    const char* lptPort = argv[2];
    const Sim sim(argv[3], argv[4]);
    if (!sim.Complete()) {
        std::printf("CHECK registers FAIL the chip in %s lacks lines the default map names\n", argv[4]);
        return 0;
    }
    idleAtRequest(sim, lptPort);
    registers(sim, lptPort);
    status(sim, lptPort);
    toggleD0(sim, lptPort);
    rates(lptPort);
    released(sim, lptPort);
    std::fflush(stdout);
    return 0;
}
