#include "PortSelect.h"

#include "QuoteArg.h"
#include "gpio/GpioPort.h"
#include "parport/DirectIoPort.h"
#include "parport/PpdevPort.h"
#include "sim/SimPort.h"
#include "wire/WireClaim.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace lpt {

namespace {
// "LPT port: " and what it says, as every start-up line begins.
PortChoice chosen(std::unique_ptr<PortBackend> port, const Text& what)
{
    return {std::move(port), Text(QT_TRANSLATE_NOOP("lpt", "LPT port: %1"), {what}), what};
}

PortChoice unknownPort(const std::string& quoted)
{
    return chosen(nullptr, Text(QT_TRANSLATE_NOOP("lpt", "LPT_PORT=%1 is not a port this program knows (use /dev/parportN, "
                                                        "io, io:BASE, sim, sim:NAME, gpio, gpio:CHIP or gpio:CHIP:MAPFILE)"),
                               {quoted}));
}

PortChoice refuse(const std::string& value, const Text& why)
{
    return chosen(nullptr, Text(QT_TRANSLATE_NOOP("lpt", "LPT_PORT=%1 cannot be used: %2"), {value, why}));
}

// `value` is what LPT_PORT asked for; empty when the simulated port stands in
// for a parallel port nobody asked for, and `why` (a source with %1 for the port) says so.
PortChoice openSim(const std::string& value, const std::string& name, const char* why = nullptr,
                   std::initializer_list<TextArg> whyArgs = {})
{
    try {
        auto port = std::make_unique<SimPort>(name);
        std::vector<TextArg> args{port->Description()};
        args.insert(args.end(), whyArgs);
        const Text said = why ? Text::WithArgs(why, std::move(args)) : port->Description();
        // Wired or not: whoever wired a real port must see at once whether this reaches it.
        const Text wire = port->WireNoticeText(port->Wire());
        if (wire.Empty()) return chosen(std::move(port), said);
        return chosen(std::move(port), Text(QT_TRANSLATE_NOOP("lpt", "%1; %2"), {said, wire}));
    } catch (const PortError& e) {
        if (!value.empty()) return refuse(value, e.Message());
        return chosen(nullptr, Text(QT_TRANSLATE_NOOP("lpt", "cannot use the simulated port: %1"), {e.Message()}));
    }
}

PortChoice openPpdev(const std::string& path, const PortSystem& sys)
{
    try {
        auto port = std::make_unique<PpdevPort>(path, *sys.ppdev);
        const Text said = (port->Description());
        return chosen(std::move(port), said);
    } catch (const PortError& e) {
        return refuse(path, e.Message());
    }
}

PortChoice openDirectIo(const std::string& value, const PortSystem& sys)
{
    try {
        const uint16_t base = value == "io" ? DirectIoPort::DefaultBase : DirectIoPort::ParseBase(value.substr(3));
        auto port = std::make_unique<DirectIoPort>(base, *sys.io);
        const Text said = (port->Description());
        return chosen(std::move(port), said);
    } catch (const PortError& e) {
        return refuse(value, e.Message());
    }
}

// gpio, gpio:CHIP, gpio:CHIP:MAPFILE
PortChoice openGpio(const std::string& value, const PortSystem& sys)
{
    try {
        const std::string rest = value.size() > 4 ? value.substr(5) : "";
        const size_t colon = rest.find(':');
        const std::string chip = rest.substr(0, colon);
        const GpioMap map = colon == std::string::npos ? DefaultGpioMap() : ReadGpioMap(rest.substr(colon + 1));
        const bool edges = sys.gpioStatusEdges;
        std::unique_ptr<GpioPort> port = chip.empty() ? OpenFirstGpioChip(map, *sys.gpio, edges)
                                                      : std::make_unique<GpioPort>(FindGpioChip(chip, *sys.gpio), map, *sys.gpio, edges);
        const Text said = (chip.empty() ? Text(QT_TRANSLATE_NOOP("lpt", "%1 (the first chip with the map's lines)"),
                                                   {port->Description()})
                                            : port->Description());
        return chosen(std::move(port), said);
    } catch (const PortError& e) {
        return refuse(value, e.Message());
    }
}

// The lptwire that holds the real port `value` names. A chip is looked for (which
// opens the chips) only while some lptwire holds a GPIO chip.
std::optional<WireHolder> heldByWire(const std::string& value, const PortSystem& sys)
{
    const bool gpio = value == "gpio" || value.rfind("gpio:", 0) == 0;
    if (gpio && !sys.findWire("gpio:")) return std::nullopt;
    const auto key = RealPortKey(value, *sys.gpio);
    return key ? sys.findWire(*key) : std::nullopt;
}

// A device node without a port behind it (the driver loaded, no port found),
// as a machine without a parallel port has where /dev is made in advance.
bool noPortBehind(int err) { return err == ENXIO || err == ENODEV; }

// Nothing asked for: the first parallel port that can be claimed. The simulated
// port stands in only where the machine has no parallel port at all: a window
// that looks normal but drives no pin would mislead whoever wired a real one.
PortChoice probe(const PortSystem& sys)
{
    std::optional<Text> firstFailure;
    for (int n = 0; n < sys.parportCount; ++n) {
        const std::string path = "/dev/parport" + std::to_string(n);
        struct stat st{};
        if (sys.ppdev->Stat(path, &st) != 0 && errno == ENOENT) continue;
        // Held by lptwire: this program joins the shared port it wires the real one to.
        if (const auto h = heldByWire(path, sys))
            return openSim("", h->shared,
                           QT_TRANSLATE_NOOP("lpt", "%1 (LPT_PORT is not set: %2 is held by lptwire (pid %3), so this "
                                                    "program joins the port it wires)"),
                           {path, std::to_string(h->pid)});
        try {
            auto port = std::make_unique<PpdevPort>(path, *sys.ppdev);
            const Text said = (Text(QT_TRANSLATE_NOOP("lpt", "%1 (LPT_PORT is not set: the first parallel port that "
                                                                 "could be claimed)"),
                                        {port->Description()}));
            return chosen(std::move(port), said);
        } catch (const PortError& e) {
            if (!firstFailure && !noPortBehind(e.Errno())) firstFailure = e.Message();
        }
    }
    if (!firstFailure)
        return openSim("", sys.defaultSim,
                       QT_TRANSLATE_NOOP("lpt", "%1 (LPT_PORT is not set and there is no parallel port device /dev/parportN)"));
    return chosen(nullptr, Text(QT_TRANSLATE_NOOP("lpt", "LPT_PORT is not set and no parallel port could be used: %1 (to use "
                                                        "the simulated port instead, set LPT_PORT=sim)"),
                               {*firstFailure}));
}
} // namespace

PortChoice ChoosePort(const char* lptPort, const PortSystem& sys)
{
    if (!lptPort || !*lptPort) return probe(sys);
    const std::string value = lptPort;
    // The messages below name the value as it is; a value a terminal would act on (a
    // control character, say) is no port's name, and is named only escaped.
    const std::string quoted = QuoteArg(value);
    if (quoted != "'" + value + "'") return unknownPort(quoted);
    if (value == "sim") return openSim(value, "default");
    if (value.rfind("sim:", 0) == 0) return openSim(value, value.substr(4));
    // A real port that lptwire holds is shared through its simulated port, never taken.
    if (const auto h = heldByWire(value, sys)) return refuse(value, HeldByWire(*h));
    if (value.rfind("/", 0) == 0) return openPpdev(value, sys);
    if (value == "io" || value.rfind("io:", 0) == 0) return openDirectIo(value, sys);
    if (value == "gpio" || value.rfind("gpio:", 0) == 0) return openGpio(value, sys);
    return unknownPort(quoted);
}

} // namespace lpt
