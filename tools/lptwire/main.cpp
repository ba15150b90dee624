// lptwire: holds a real port and makes a shared simulated port its mirror, so
// that every program on that shared port drives the hardware, all at once.
#include "Language.h"
#include "QuoteArg.h"
#include "RealTime.h"
#include "SuiteVersion.h"
#include "gpio/GpioPort.h"
#include "select/PortSelect.h"
#include "sim/SimPort.h"
#include "wire/PortWire.h"
#include "wire/WireClaim.h"

#include "Clock.h"

#include <algorithm>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr int UsageError = 2;
// Real-time, so an ordinary busy thread cannot hold the wire up, but below the
// programs' own timing threads (pulsegen's timer 40, stepdrive's loop 20): the
// mirror never preempts a program keeping its time, and runs on the other core
// or while they sleep. Above them it cost stepdrive a tenth of its pass rate.
constexpr int WirePriority = 10;

const char* const Usage =
    "usage: lptwire [--port NAME] PORT\n"
    "       lptwire --help | --version\n"
    "Holds the real port PORT (/dev/parportN, io, io:BASE, gpio, gpio:CHIP or gpio:CHIP:MAPFILE,\n"
    "as LPT_PORT names it) and makes the shared simulated port NAME ('default' when not given)\n"
    "its mirror, until ended: every program on that shared port then drives the real one.\n";

int usage(const std::string& why)
{
    std::fprintf(stderr, "lptwire: %s\n%s", why.c_str(), Usage);
    return UsageError;
}

volatile std::sig_atomic_t stopSignal = 0;

// The lag from each input edge (its kernel time) to its journal entry.
class InputLags {
public:
    void Add(uint64_t ns)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        lags_.push_back(ns);
    }
    std::string Summary()
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (lags_.empty()) return "no input edges";
        std::vector<uint64_t> sorted = lags_;
        std::sort(sorted.begin(), sorted.end());
        char text[160];
        std::snprintf(text, sizeof text, "%zu input edges; from the edge to its journal entry p50 %.1f us, p99 %.1f us",
                      sorted.size(), double(sorted[sorted.size() / 2]) / 1e3,
                      double(sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)]) / 1e3);
        return text;
    }

private:
    std::mutex mutex_;
    std::vector<uint64_t> lags_;
};

void requestStop(int sig) { stopSignal = sig; }

struct Options {
    std::string shared = "default";
    std::string real;
};

std::optional<Options> parse(int argc, char** argv, std::string& error)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--port") {
            if (i + 1 >= argc) {
                error = "--port needs a shared port's name";
                return std::nullopt;
            }
            o.shared = argv[++i];
            if (!lpt::SimPort::ValidName(o.shared)) {
                error = "shared port name " + QuoteArg(o.shared) + " is not 1 to 64 letters, digits, - or _";
                return std::nullopt;
            }
        } else if (a.rfind("-", 0) == 0) {
            error = "unknown option " + QuoteArg(a);
            return std::nullopt;
        } else if (!o.real.empty()) {
            error = "one real port only (" + QuoteArg(o.real) + " and " + QuoteArg(a) + ")";
            return std::nullopt;
        } else {
            o.real = a;
        }
    }
    if (o.real.empty()) {
        error = "no real port given";
        return std::nullopt;
    }
    if (o.real == "sim" || o.real.rfind("sim:", 0) == 0) {
        error = QuoteArg(o.real) + " is a simulated port: lptwire wires a real one (/dev/parportN, io, io:BASE or gpio...) to it";
        return std::nullopt;
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    language::Load({"lpt", "lptwire"});
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", VersionLine("lptwire").c_str());
        return 0;
    }
    std::string error;
    const auto options = parse(argc, argv, error);
    if (!options) return usage(error);

    // The signals are caught before anything is held: from the first write on, an
    // ending always leaves the safe state. No SA_RESTART: the wait ends at once.
    struct sigaction action{};
    action.sa_handler = requestStop;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);

    // The shared port first: one that fails the trust checks is refused before the
    // real port is touched.
    std::unique_ptr<lpt::SimPort> shared;
    try {
        shared = std::make_unique<lpt::SimPort>(options->shared);
    } catch (const lpt::PortError& e) {
        std::fprintf(stderr, "lptwire: %s\n", e.what());
        return 1;
    }
    // Refused before the real port is touched: another lptwire wires this shared
    // port, or holds this real port.
    if (const lpt::WireStatus w = shared->Wire(); w.state == lpt::WireStatus::Wired) {
        std::fprintf(stderr, "lptwire: the simulated port '%s' is wired already, by lptwire (pid %d) to %s; end that one "
                             "first, or pick another shared port with --port NAME\n",
                     options->shared.c_str(), w.pid, w.real.c_str());
        return 1;
    }
    const auto key = lpt::RealPortKey(options->real, lpt::RealGpioSys());
    if (const auto h = key ? lpt::FindWireHolder(*key) : std::nullopt) {
        std::fprintf(stderr, "lptwire: %s is held already by lptwire (pid %d), which wires it to the simulated port '%s'\n",
                     h->real.c_str(), h->pid, h->shared.c_str());
        return 1;
    }
    // Chosen as the programs choose it, so the same refusals with the same words;
    // a real port another lptwire holds is refused there, naming it.
    lpt::PortSystem system;
    system.gpioStatusEdges = true; // a GPIO chip's inputs come as edge events
    lpt::PortChoice choice = lpt::ChoosePort(options->real.c_str(), system);
    if (!choice.port) {
        std::fprintf(stderr, "lptwire: %s\n", choice.message.c_str() + std::strlen("LPT port: "));
        return 1;
    }
    const std::string real = choice.port->Describe();
    std::unique_ptr<lpt::WireClaim> claim;
    auto* gpio = dynamic_cast<lpt::GpioPort*>(choice.port.get());
    try {
        // A GPIO chip is claimed by the node the port opened, however it was named.
        const std::string claimKey = gpio ? "gpio:" + gpio->Path() : key.value_or("real:" + options->real);
        claim = std::make_unique<lpt::WireClaim>(claimKey, options->shared, real);
    } catch (const lpt::PortError& e) {
        std::fprintf(stderr, "lptwire: %s\n", e.what());
        return 1;
    }

    lpt::WireOptions wireOptions;
    wireOptions.pollStatus = gpio == nullptr;
    lpt::PortWire wire(*shared, *choice.port, wireOptions);
    try {
        wire.Start(real);
    } catch (const lpt::PortError& e) {
        std::fprintf(stderr, "lptwire: %s\n", e.what());
        return 1;
    }
    // A GPIO chip's inputs: each edge written into the shared port at the kernel's
    // time of it, by a thread that waits on the chip's events. The signals stay
    // with the main thread, whose wait they end.
    InputLags lags;
    if (gpio) {
        sigset_t caught, before;
        sigemptyset(&caught);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&caught, sig);
        pthread_sigmask(SIG_BLOCK, &caught, &before);
        std::thread([&shared, gpio, &lags] {
            platform::RealTimeScope realTime(WirePriority);
            while (gpio->WaitStatusEdges([&](uint8_t status, uint64_t timeNs) {
                shared->Set(lpt::Register::Status, status, timeNs);
                lags.Add(platform::MonotonicNs() - timeNs);
            })) {
            }
        }).detach();
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
    platform::RealTimeScope realTime(WirePriority);
    const std::string inputs =
        gpio ? std::string("status lines from the chip's edge events")
             : "status lines read every " + std::to_string(wireOptions.statusPollNs / 1'000'000) + " ms";
    std::fprintf(stderr,
                 "lptwire: %s is wired to the simulated port '%s' (%s); the safe state (data 0x%02X, control 0x%02X) "
                 "is on it; %s%s\n",
                 real.c_str(), options->shared.c_str(), shared->File().c_str(), lpt::PortWire::SafeData,
                 lpt::PortWire::SafeControl, inputs.c_str(), realTime.Entered() ? "; real-time" : "");

    while (!stopSignal) {
        wire.Pass();
        if (!stopSignal) wire.Wait();
    }
    wire.Stop();
    // A GPIO chip's lines go back to the kernel when lptwire ends, and what a freed
    // line does is the board's: what they carried before is read back from the
    // kernel now and said, so nobody has to take the safe state on trust.
    std::string readBack;
    bool safeReadBack = true;
    if (gpio) {
        const auto data = gpio->ReadBack(lpt::Register::Data);
        const auto control = gpio->ReadBack(lpt::Register::Control);
        char text[96];
        if (data && control) {
            safeReadBack = *data == lpt::PortWire::SafeData && *control == lpt::PortWire::SafeControl;
            std::snprintf(text, sizeof text, "%s lines read back data 0x%02X, control 0x%02X", safeReadBack ? "its" : "but its",
                          *data, *control);
        } else {
            safeReadBack = false;
            std::snprintf(text, sizeof text, "but its lines could not be read back");
        }
        readBack = std::string(text) + (safeReadBack ? "" : ": check the board's wiring") + "; ";
    }
    const lpt::WireCounts& c = wire.Counts();
    std::fprintf(stderr, "lptwire: %s: the safe state (data 0x%02X, control 0x%02X) %s %s; %sthe simulated port '%s' "
                         "is no longer wired (%llu writes applied, %llu identical dropped, %llu lost)\n",
                 sigabbrev_np(stopSignal) ? (std::string("SIG") + sigabbrev_np(stopSignal)).c_str() : "signal",
                 lpt::PortWire::SafeData, lpt::PortWire::SafeControl, safeReadBack ? "is on" : "was written to",
                 real.c_str(), readBack.c_str(),
                 options->shared.c_str(), (unsigned long long)c.applied, (unsigned long long)c.identical,
                 (unsigned long long)c.lost);
    if (!gpio) return 0;
    std::fprintf(stderr, "lptwire: %s\n", lags.Summary().c_str());
    // The edge thread may be inside a write to the shared port: the process ends
    // here, the chip's lines freed by the kernel, rather than pull the port from under it.
    claim.reset();
    std::fflush(stderr);
    _exit(safeReadBack ? 0 : 1);
}
