// realport_guest: the parts of the emulated-PC checks a shell cannot do, run
// inside the guest as root. Each check prints one line, "CHECK name ok" or
// "CHECK name FAIL reasons", and the exit status is 0 either way.
//   as UID GID GROUPS CMD ARGS...   run CMD as that user; GROUPS: comma list or -
//   ctrlbit NAME LPT_PORT BASE      PortWrite/PortRead over that backend, the
//                                   lines read with inb at BASE beside it
//   pulse NAME LPT_PORT BASE        the pulse generator's timer at 100 Hz for a
//                                   second, its edges sampled with inb at BASE
#include "CtrlBitLPT.h"
#include "GuestChecks.h"

#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <string>
#include <sys/io.h>
#include <unistd.h>
#include <vector>

namespace {

struct Check {
    std::string name;
    std::string why;
    void Fail(const std::string& reason) { why += "; " + reason; }
    void Expect(int got, int want, const std::string& what)
    {
        char text[96];
        std::snprintf(text, sizeof text, "%s: 0x%02X, not 0x%02X", what.c_str(), got, want);
        if (got != want) Fail(text);
    }
    int Report() const
    {
        std::printf("CHECK %s %s\n", name.c_str(), why.empty() ? "ok" : ("FAIL" + why).c_str());
        return 0;
    }
};

int runAs(int argc, char** argv)
{
    if (argc < 6) return 2;
    std::vector<gid_t> groups;
    for (const char* g = argv[4]; *g && *g != '-';) {
        char* end = nullptr;
        groups.push_back(static_cast<gid_t>(std::strtoul(g, &end, 10)));
        g = *end == ',' ? end + 1 : end;
    }
    if (setgroups(groups.size(), groups.data()) != 0 || setgid(std::atoi(argv[3])) != 0 ||
        setuid(std::atoi(argv[2])) != 0) {
        std::perror("realport_guest as");
        return 127;
    }
    execvp(argv[5], argv + 5);
    std::perror(argv[5]);
    return 127;
}

bool usePort(Check& check, const char* lptPort) { return UseNamedPort(lptPort, check.why); }

// Through the programs' own calls: the latch reads back, the control lines the
// backend keeps read back, the data direction turns the lines around, and each
// reaches the port at `base` (read beside it with inb).
int ctrlBit(const char* name, const char* lptPort, const char* baseText)
{
    Check check{name, ""};
    const uint16_t base = static_cast<uint16_t>(std::strtoul(baseText, nullptr, 16));
    if (ioperm(base, 3, 1) != 0) check.Fail("ioperm for the lines beside it refused");
    if (check.why.empty() && usePort(check, lptPort)) {
        for (int value : {0xA5, 0x5A, 0x00, 0xFF}) {
            PortWrite(DataPort, value);
            check.Expect(PortRead(DataPort), value, "data read back");
            check.Expect(inb(base), value, "data on the lines");
        }
        for (int value : {0x00, 0x05, 0x0A, 0x0F}) {
            PortWrite(ControlPort, value);
            check.Expect(PortRead(ControlPort) & 0x2F, value, "control read back");
            check.Expect(inb(base + 2) & 0x2F, value, "control on the lines");
            check.Expect(PortRead(StatusPort), inb(base + 1), "status");
        }
        PortWrite(DataPort, 0x3C);
        PortWrite(ControlPort, 0x24);
        check.Expect(PortRead(ControlPort) & 0x2F, 0x24, "control with the data lines reversed");
        check.Expect(inb(base + 2) & 0x2F, 0x24, "control on the lines, data reversed");
        check.Expect(PortRead(DataPort), 0xFF, "data lines reversed (undriven)");
        PortWrite(ControlPort, 0x04);
        check.Expect(PortRead(DataPort), 0x3C, "data after turning the lines back");
        PortWrite(DataPort, 0);
        lpt::UsePort(nullptr);
    }
    return check.Report();
}

// As the pulse generator runs at 100 Hz, its edges sampled with inb at `base`
// by a root sampler beside the backend.
int pulse(const char* name, const char* lptPort, const char* baseText)
{
    Check check{name, ""};
    const uint16_t base = static_cast<uint16_t>(std::strtoul(baseText, nullptr, 16));
    if (!usePort(check, lptPort)) return check.Report();
    bool granted = false; // the sampler's thread asks for the port itself
    const PulseResult result = RunPulse([&] {
        if (!granted && ioperm(base, 1, 1) != 0) return -1;
        granted = true;
        return inb(base) & 1;
    });
    lpt::UsePort(nullptr);
    check.why += result.faults;
    std::fprintf(stderr, "pulse: %s\n", result.summary.c_str());
    return check.Report();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "as") return runAs(argc, argv);
    if (mode == "ctrlbit" && argc == 5) return ctrlBit(argv[2], argv[3], argv[4]);
    if (mode == "pulse" && argc == 5) return pulse(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: realport_guest as|ctrlbit|pulse ...\n");
    return 2;
}
