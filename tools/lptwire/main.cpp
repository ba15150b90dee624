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
#include <climits>
#include <clocale>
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

const char* const Usage = QT_TRANSLATE_NOOP("lptwire",
    "usage: lptwire [--port NAME] PORT\n"
    "       lptwire --help | --version\n"
    "Holds the real port PORT (/dev/parportN, io, io:BASE, gpio, gpio:CHIP or gpio:CHIP:MAPFILE,\n"
    "as LPT_PORT names it) and makes the shared simulated port NAME ('default' when not given)\n"
    "its mirror, until ended: every program on that shared port then drives the real one.\n");

void complain(const std::string& why) { std::fprintf(stderr, "lptwire: %s\n", why.c_str()); }

int usage(const std::string& why)
{
    complain(why);
    std::fputs(language::TranslateUtf8("lptwire", Usage).c_str(), stderr);
    return UsageError;
}

std::string microseconds(uint64_t ns)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(ns) / 1e3);
    return text;
}

std::string hex(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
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
        if (lags_.empty()) return language::TranslateUtf8("lptwire", "no input edges");
        std::vector<uint64_t> sorted = lags_;
        std::sort(sorted.begin(), sorted.end());
        const int count = int(std::min<size_t>(sorted.size(), INT_MAX));
        return lpt::FillPlaceholders(language::TranslateUtf8("lptwire", "%n input edges; from the edge to its journal entry p50 %1 us, p99 %2 us",
                                            nullptr, count),
                    {microseconds(sorted[sorted.size() / 2]),
                     microseconds(sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)])});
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
                error = language::TranslateUtf8("lptwire", "--port needs a shared port's name");
                return std::nullopt;
            }
            o.shared = argv[++i];
            if (!lpt::SimPort::ValidName(o.shared)) {
                error = lpt::FillPlaceholders(language::TranslateUtf8("lptwire", "shared port name %1 is not 1 to 64 Latin letters, digits, - or _ (case-sensitive)"),
                             {QuoteArg(o.shared)});
                return std::nullopt;
            }
        } else if (a.rfind("-", 0) == 0) {
            error = lpt::FillPlaceholders(language::TranslateUtf8("lptwire", "unknown option %1"), {QuoteArg(a)});
            return std::nullopt;
        } else if (!o.real.empty()) {
            error = lpt::FillPlaceholders(language::TranslateUtf8("lptwire", "one real port only (%1 and %2)"), {QuoteArg(o.real), QuoteArg(a)});
            return std::nullopt;
        } else {
            o.real = a;
        }
    }
    if (o.real.empty()) {
        error = language::TranslateUtf8("lptwire", "no real port given");
        return std::nullopt;
    }
    if (o.real == "sim" || o.real.rfind("sim:", 0) == 0) {
        error = lpt::FillPlaceholders(language::TranslateUtf8("lptwire", "%1 is a simulated port: lptwire wires a real one (/dev/parportN, io, "
                                                        "io:BASE or gpio...) to it"),
                     {QuoteArg(o.real)});
        return std::nullopt;
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    language::Load({"lpt", "lptwire"});
    // The system's own texts (strerror) in the reader's language too; numbers keep their point.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    lpt::SetReaderTranslator(language::TranslatorFor("lpt"));
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(language::TranslateUtf8("lptwire", Usage).c_str(), stdout);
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
        complain(lpt::ForReader(e.Message()));
        return 1;
    }
    // Refused before the real port is touched: another lptwire wires this shared
    // port, or holds this real port.
    if (const lpt::WireStatus w = shared->Wire(); w.state == lpt::WireStatus::Wired) {
        complain(lpt::FillPlaceholders(language::TranslateUtf8("lptwire", "the simulated port '%1' is wired already, by lptwire (pid %2) to %3; "
                                                         "end that one first, or pick another shared port with --port NAME"),
                      {options->shared, std::to_string(w.pid), w.real}));
        return 1;
    }
    const auto key = lpt::RealPortKey(options->real, lpt::RealGpioSys());
    if (const auto h = key ? lpt::FindWireHolder(*key) : std::nullopt) {
        complain(lpt::FillPlaceholders(language::TranslateUtf8("lptwire", "%1 is held already by lptwire (pid %2), which wires it to the "
                                                         "simulated port '%3'"),
                      {h->real, std::to_string(h->pid), h->shared}));
        return 1;
    }
    // Chosen as the programs choose it, so the same refusals with the same words;
    // a real port another lptwire holds is refused there, naming it.
    lpt::PortSystem system;
    system.gpioStatusEdges = true; // a GPIO chip's inputs come as edge events
    lpt::PortChoice choice = lpt::ChoosePort(options->real.c_str(), system);
    if (!choice.port) {
        complain(lpt::ForReader(choice.what));
        return 1;
    }
    // The shared port and the claim keep the description in English for every
    // program that reads it; this one's own lines say it in the reader's language.
    const std::string real = choice.port->Describe();
    const std::string realShown = lpt::ForReader(choice.port->Description());
    std::unique_ptr<lpt::WireClaim> claim;
    auto* gpio = dynamic_cast<lpt::GpioPort*>(choice.port.get());
    try {
        // A GPIO chip is claimed by the node the port opened, however it was named.
        const std::string claimKey = gpio ? "gpio:" + gpio->Path() : key.value_or("real:" + options->real);
        claim = std::make_unique<lpt::WireClaim>(claimKey, options->shared, real);
    } catch (const lpt::PortError& e) {
        complain(lpt::ForReader(e.Message()));
        return 1;
    }

    lpt::WireOptions wireOptions;
    wireOptions.pollStatus = gpio == nullptr;
    lpt::PortWire wire(*shared, *choice.port, wireOptions);
    try {
        wire.Start(real);
    } catch (const lpt::PortError& e) {
        complain(lpt::ForReader(e.Message()));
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
        gpio ? language::TranslateUtf8("lptwire", "status lines from the chip's edge events")
             : lpt::FillPlaceholders(language::TranslateUtf8("lptwire", "status lines read every %1 ms"),
                    {std::to_string(wireOptions.statusPollNs / 1'000'000)});
    const std::vector<std::string> wired{realShown, options->shared, shared->File(), hex(lpt::PortWire::SafeData),
                                         hex(lpt::PortWire::SafeControl), inputs};
    complain(lpt::FillPlaceholders(realTime.Entered()
                      ? language::TranslateUtf8("lptwire", "%1 is wired to the simulated port '%2' (%3); the safe state (data "
                                                           "%4, control %5) is on it; %6; real-time")
                      : language::TranslateUtf8("lptwire", "%1 is wired to the simulated port '%2' (%3); the safe state (data "
                                                           "%4, control %5) is on it; %6"),
                  wired));

    while (!stopSignal) {
        wire.Pass();
        if (!stopSignal) wire.Wait();
    }
    wire.Stop();
    // A GPIO chip's lines go back to the kernel when lptwire ends, and what a freed
    // line does is the board's: what they carried before is read back from the
    // kernel now and said, so nobody has to take the safe state on trust.
    // What the lines carried, read back: said within the closing line.
    const char* safeState = QT_TRANSLATE_NOOP("lptwire", "the safe state (data %1, control %2) is on %3");
    std::vector<std::string> ending{hex(lpt::PortWire::SafeData), hex(lpt::PortWire::SafeControl), realShown};
    bool safeReadBack = true;
    if (gpio) {
        const auto data = gpio->ReadBack(lpt::Register::Data);
        const auto control = gpio->ReadBack(lpt::Register::Control);
        if (data && control) {
            safeReadBack = *data == lpt::PortWire::SafeData && *control == lpt::PortWire::SafeControl;
            safeState = safeReadBack
                            ? QT_TRANSLATE_NOOP("lptwire", "the safe state (data %1, control %2) is on %3; its lines read "
                                                           "back data %4, control %5")
                            : QT_TRANSLATE_NOOP("lptwire", "the safe state (data %1, control %2) was written to %3; but its "
                                                           "lines read back data %4, control %5: check the board's wiring");
            ending.push_back(hex(*data));
            ending.push_back(hex(*control));
        } else {
            safeReadBack = false;
            safeState = QT_TRANSLATE_NOOP("lptwire", "the safe state (data %1, control %2) was written to %3; but its lines "
                                                     "could not be read back: check the board's wiring");
        }
    }
    const lpt::WireCounts& c = wire.Counts();
    const std::string counts = lpt::FillPlaceholders(
        language::TranslateUtf8("lptwire", "%1 writes applied, %2 identical dropped, %3 lost"),
        {std::to_string(c.applied), std::to_string(c.identical), std::to_string(c.lost)});
    const std::string state = lpt::FillPlaceholders(language::TranslateUtf8("lptwire", safeState), ending);
    const std::string signal = sigabbrev_np(stopSignal) ? std::string("SIG") + sigabbrev_np(stopSignal)
                                                        : language::TranslateUtf8("lptwire", "signal");
    complain(lpt::FillPlaceholders(language::TranslateUtf8("lptwire", "%1: %2; the simulated port '%3' is no longer wired (%4)"),
                  {signal, state, options->shared, counts}));
    if (!gpio) return 0;
    complain(lags.Summary());
    // The edge thread may be inside a write to the shared port: the process ends
    // here, the chip's lines freed by the kernel, rather than pull the port from under it.
    claim.reset();
    std::fflush(stderr);
    _exit(safeReadBack ? 0 : 1);
}
