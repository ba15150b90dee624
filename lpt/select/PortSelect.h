#pragma once
// Which port a program uses, chosen once at start from the LPT_PORT variable.
#include "PortBackend.h"
#include "gpio/GpioSys.h"
#include "parport/PortIoSys.h"
#include "parport/PpdevSys.h"
#include "wire/WireClaim.h"

#include <functional>

#include <memory>
#include <string>

namespace lpt {

struct PortChoice {
    std::unique_ptr<PortBackend> port; // null when the port asked for cannot be used
    Text message;                      // the line to print: which port, or why not
    Text what;                         // the same without its lead "LPT port: "
};

// What the choice reaches: the system calls of each backend, the simulated port
// used when nothing is asked for and no parallel port answers, and how many
// /dev/parportN to try.
struct PortSystem {
    PpdevSys* ppdev = &RealPpdevSys();
    PortIoSys* io = &RealPortIoSys();
    GpioSys* gpio = &RealGpioSys();
    std::string defaultSim = "default";
    int parportCount = 16; // /dev/parport0 to /dev/parport15, the kernel's limit
    bool gpioStatusEdges = false; // a GPIO port's status lines also report edges (lptwire)
    // The lptwire that holds a real port (by RealPortKey), if any.
    std::function<std::optional<WireHolder>(const std::string& key)> findWire = FindWireHolder;
};

// LPT_PORT
//   unset or empty   the first /dev/parportN that opens and claims, otherwise
//                    the shared simulated port "default"
//   /dev/...         that ppdev device
//   io, io:BASE      direct I/O at 0x378 or at BASE (hexadecimal)
//   sim, sim:NAME    that simulated port
//   gpio, gpio:CHIP, gpio:CHIP:MAPFILE
//                    the lines of a GPIO chip (/dev/gpiochipN, gpiochipN or
//                    its label; none or empty: the first chip with the map's
//                    lines), the default Raspberry Pi map or the map file's
// A port that is asked for and cannot be used gives no port and the reason; it
// is never swapped for another. A real port that lptwire holds is refused, naming
// lptwire and how to share it; unset, the first /dev/parportN held by lptwire
// gives the simulated port lptwire wires it to, and the line says so.
PortChoice ChoosePort(const char* lptPort, const PortSystem& sys = PortSystem{});

} // namespace lpt
