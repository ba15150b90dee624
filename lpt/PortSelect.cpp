/*
 * Turns the LPT_PORT text into an opened simulated port and a message to print, or a null port and
 * the reason.
 */
#include "PortSelect.h"

#include "SimPort.h"

namespace lpt {

namespace {
PortChoice openSim(const std::string& name, const std::string& why)
{
    try {
        auto port = std::make_unique<SimPort>(name);
        std::string line = "LPT port: " + port->Describe() + why;
        return {std::move(port), line};
    } catch (const PortError& e) {
        // Only PortError becomes a message; other exceptions pass to the caller.
        return {nullptr, std::string("LPT port: cannot use the simulated port: ") + e.what()};
    }
}
} // namespace

PortChoice ChoosePort(const char* lptPort)
{
    if (!lptPort || !*lptPort) return openSim("default", " (LPT_PORT is not set)");
    const std::string value = lptPort;
    if (value == "sim") return openSim("default", "");
    // Drops the four-character prefix, so "sim:anna" opens "anna"; a bare "sim:" passes an empty
    // name on.
    if (value.rfind("sim:", 0) == 0) return openSim(value.substr(4), "");
    return {nullptr, "LPT port: LPT_PORT='" + value + "' is not a port this program knows (use sim or sim:NAME)"};
}

} // namespace lpt
