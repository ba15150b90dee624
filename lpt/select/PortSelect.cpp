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
const std::string Lead = "LPT port: ";

PortChoice unknownPort(const std::string& quoted)
{
    return {nullptr, Lead + "LPT_PORT=" + quoted + " is not a port this program knows (use /dev/parportN, io, io:BASE, sim, sim:NAME, "
                         "gpio, gpio:CHIP or gpio:CHIP:MAPFILE)"};
}

PortChoice refuse(const std::string& value, const std::string& why)
{
    return {nullptr, Lead + "LPT_PORT=" + value + " cannot be used: " + why};
}

// `value` is what LPT_PORT asked for; empty when the simulated port stands in
// for a parallel port nobody asked for.
PortChoice openSim(const std::string& value, const std::string& name, const std::string& why)
{
    try {
        auto port = std::make_unique<SimPort>(name);
        std::string line = Lead + port->Describe() + why;
        // Wired or not: whoever wired a real port must see at once whether this reaches it.
        if (const std::string wire = port->WireNotice(port->Wire()); !wire.empty()) line += "; " + wire;
        return {std::move(port), line};
    } catch (const PortError& e) {
        if (!value.empty()) return refuse(value, e.what());
        return {nullptr, Lead + "cannot use the simulated port: " + e.what()};
    }
}

PortChoice openPpdev(const std::string& path, const PortSystem& sys)
{
    try {
        auto port = std::make_unique<PpdevPort>(path, *sys.ppdev);
        std::string line = Lead + port->Describe();
        return {std::move(port), line};
    } catch (const PortError& e) {
        return refuse(path, e.what());
    }
}

PortChoice openDirectIo(const std::string& value, const PortSystem& sys)
{
    try {
        const uint16_t base = value == "io" ? DirectIoPort::DefaultBase : DirectIoPort::ParseBase(value.substr(3));
        auto port = std::make_unique<DirectIoPort>(base, *sys.io);
        std::string line = Lead + port->Describe();
        return {std::move(port), line};
    } catch (const PortError& e) {
        return refuse(value, e.what());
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
        std::string line = Lead + port->Describe() + (chip.empty() ? " (the first chip with the map's lines)" : "");
        return {std::move(port), line};
    } catch (const PortError& e) {
        return refuse(value, e.what());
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
    std::string firstFailure;
    for (int n = 0; n < sys.parportCount; ++n) {
        const std::string path = "/dev/parport" + std::to_string(n);
        struct stat st{};
        if (sys.ppdev->Stat(path, &st) != 0 && errno == ENOENT) continue;
        // Held by lptwire: this program joins the shared port it wires the real one to.
        if (const auto h = heldByWire(path, sys))
            return openSim("", h->shared, " (LPT_PORT is not set: " + path + " is held by lptwire (pid " +
                                                  std::to_string(h->pid) + "), so this program joins the port it wires)");
        try {
            auto port = std::make_unique<PpdevPort>(path, *sys.ppdev);
            std::string line = Lead + port->Describe() + " (LPT_PORT is not set: the first parallel port that could be claimed)";
            return {std::move(port), line};
        } catch (const PortError& e) {
            if (firstFailure.empty() && !noPortBehind(e.Errno())) firstFailure = e.what();
        }
    }
    if (firstFailure.empty())
        return openSim("", sys.defaultSim, " (LPT_PORT is not set and there is no parallel port device /dev/parportN)");
    return {nullptr, Lead + "LPT_PORT is not set and no parallel port could be used: " + firstFailure +
                         " (to use the simulated port instead, set LPT_PORT=sim)"};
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
    if (value == "sim") return openSim(value, "default", "");
    if (value.rfind("sim:", 0) == 0) return openSim(value, value.substr(4), "");
    // A real port that lptwire holds is shared through its simulated port, never taken.
    if (const auto h = heldByWire(value, sys)) return refuse(value, HeldByWire(*h));
    if (value.rfind("/", 0) == 0) return openPpdev(value, sys);
    if (value == "io" || value.rfind("io:", 0) == 0) return openDirectIo(value, sys);
    if (value == "gpio" || value.rfind("gpio:", 0) == 0) return openGpio(value, sys);
    return unknownPort(quoted);
}

} // namespace lpt
