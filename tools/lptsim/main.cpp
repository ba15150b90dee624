// lptsim: shows, sets, logs and resets the simulated printer port named by
// LPT_PORT (sim or sim:NAME; unset means the shared port "default").
#include "SimPort.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using lpt::Register;
using lpt::SimPort;

namespace {

constexpr int UsageError = 2;

int usage(const char* why)
{
    std::fprintf(stderr,
                 "lptsim: %s\n"
                 "usage: lptsim show\n"
                 "       lptsim set data|status|control VALUE   (0 to 255, decimal or 0x hex)\n"
                 "       lptsim log [--follow]\n"
                 "       lptsim reset\n",
                 why);
    return UsageError;
}

std::optional<Register> parseRegister(const std::string& s)
{
    if (s == "data") return Register::Data;
    if (s == "status") return Register::Status;
    if (s == "control") return Register::Control;
    return std::nullopt;
}

std::optional<uint8_t> parseValue(const std::string& s)
{
    const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    const std::string digits = hex ? s.substr(2) : s;
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    for (char c : digits)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
            return std::nullopt;
    const unsigned long v = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
    if (v > 255) return std::nullopt;
    return static_cast<uint8_t>(v);
}

std::optional<std::string> portName()
{
    const char* env = std::getenv("LPT_PORT");
    if (!env || !*env || std::strcmp(env, "sim") == 0) return "default";
    if (std::strncmp(env, "sim:", 4) == 0) return std::string(env + 4);
    return std::nullopt;
}

void printEntry(const lpt::JournalEntry& e)
{
    std::printf("%llu.%09llu %s 0x%02X\n", (unsigned long long)(e.timeNs / 1000000000u),
                (unsigned long long)(e.timeNs % 1000000000u), lpt::RegisterName(e.reg), e.value);
}

int log(SimPort& port, bool follow)
{
    uint64_t next = port.ReadJournal(0, printEntry);
    while (follow) {
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        next = port.ReadJournal(next, printEntry);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usage("no command given");
    const std::string cmd = argv[1];
    const auto name = portName();
    if (!name) return usage("LPT_PORT must be sim or sim:NAME for lptsim");

    // Check the whole command line before touching the port.
    std::optional<Register> reg;
    std::optional<uint8_t> value;
    bool follow = false;
    if (cmd == "show" || cmd == "reset") {
        if (argc != 2) return usage(("'" + cmd + "' takes no arguments").c_str());
    } else if (cmd == "set") {
        if (argc != 4) return usage("'set' takes a register and a value");
        reg = parseRegister(argv[2]);
        if (!reg) return usage(("unknown register '" + std::string(argv[2]) + "'").c_str());
        value = parseValue(argv[3]);
        if (!value) return usage(("value '" + std::string(argv[3]) + "' is not 0 to 255").c_str());
    } else if (cmd == "log") {
        if (argc > 3 || (argc == 3 && std::strcmp(argv[2], "--follow") != 0))
            return usage("'log' takes only --follow");
        follow = argc == 3;
    } else {
        return usage(("unknown command '" + cmd + "'").c_str());
    }

    std::unique_ptr<SimPort> port;
    try {
        port = std::make_unique<SimPort>(*name);
    } catch (const lpt::PortError& e) {
        std::fprintf(stderr, "lptsim: %s\n", e.what());
        return 1;
    }

    if (cmd == "show") {
        std::printf("data 0x%02X status 0x%02X control 0x%02X\n", port->Read(Register::Data),
                    port->Read(Register::Status), port->Read(Register::Control));
    } else if (cmd == "set") {
        port->Set(*reg, *value);
    } else if (cmd == "reset") {
        port->Reset();
    } else {
        std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
        return log(*port, follow);
    }
    return 0;
}
