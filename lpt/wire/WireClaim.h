#pragma once
// Which real port an lptwire holds: a small file per real port,
// /dev/shm/lptwire.<uid>.<port>, locked (flock) by the lptwire that holds the port
// for as long as it runs. The kernel drops the lock when that process ends,
// however it ends, so a file left behind by a killed lptwire holds nothing.
#include "PortError.h"

#include <optional>
#include <string>
#include <vector>

namespace lpt {

class GpioSys;

// The real port LPT_PORT names, as one name for each port however it is spelt:
// "ppdev:/dev/parport0", "io:0x378", "gpio:/dev/gpiochip0". A gpio value with no
// chip gives "gpio:" (any chip); one naming no chip that exists gives nullopt, as
// does a value that names no real port.
std::optional<std::string> RealPortKey(const std::string& lptPort, GpioSys& gpio);

// An lptwire that holds a real port.
struct WireHolder {
    int pid = 0;
    std::string shared; // the simulated port it wires the real one to
    std::string real;   // the real port, as lptwire describes it
};

// The lptwire running now that holds the port `key` names ("gpio:" matches any
// chip), if any.
std::optional<WireHolder> FindWireHolder(const std::string& key);

// What a program whose LPT_PORT names a port that lptwire holds is told.
Text HeldByWire(const WireHolder& h);

// The hold of one lptwire on a real port, while the object lives. Raises
// PortError naming the lptwire that holds the port already, or a file at the
// port's name that is not this user's own.
class WireClaim {
public:
    WireClaim(const std::string& key, const std::string& shared, const std::string& real);
    ~WireClaim();
    WireClaim(const WireClaim&) = delete;
    WireClaim& operator=(const WireClaim&) = delete;

    static std::string FileOf(const std::string& key);

private:
    std::string file_;
    int fd_ = -1;
};

} // namespace lpt
