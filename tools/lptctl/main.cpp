// lptctl: reads, writes and watches the port LPT_PORT names, chosen exactly as
// the programs choose it, to check wiring from a shell.
#include "Language.h"
#include "Decimal.h"
#include "PortError.h"
#include "QuoteArg.h"
#include "RegisterText.h"
#include "SuiteVersion.h"
#include "gpio/GpioSurvey.h"
#include "select/PortSelect.h"

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using lpt::PortBackend;
using lpt::Register;

namespace {

// The exit status for a command line that does not fit; a port or chip that cannot be had ends in
// 1 instead, so a script can tell the two apart.
constexpr int UsageError = 2;
constexpr int DefaultIntervalMs = 50;
constexpr int MaxIntervalMs = 60'000;

const char* const Usage = QT_TRANSLATE_NOOP("lptctl",
                          "usage: lptctl show\n"
                          "       lptctl read data|status|control\n"
                          "       lptctl write data|control VALUE   (0 to 255: decimal, $FF, 0xFF or xFF)\n"
                          "       lptctl watch [--interval MS]      (a line whenever a register changes)\n"
                          "       lptctl gpio                       (the GPIO chips, and the lines the GPIO port takes)\n"
                          "       lptctl --help | --version\n"
                          "The port is the one LPT_PORT names: /dev/parportN, io, io:BASE, sim, sim:NAME,\n"
                          "gpio, gpio:CHIP or gpio:CHIP:MAPFILE;\n"
                          "unset, the first parallel port that can be claimed.\n");

int usage(const std::string& why)
{
    std::fprintf(stderr, "lptctl: %s\n%s", why.c_str(), language::TranslateUtf8("lptctl", Usage).c_str());
    return UsageError;
}

// What parse hands to main. reg counts for read and write, value for write alone and intervalMs
// for watch alone; for other commands they keep their defaults and are not looked at.
struct Command {
    std::string name;
    Register reg = Register::Data;
    uint8_t value = 0;
    int intervalMs = DefaultIntervalMs;
};

// Checks the whole command line before the port is touched; an error is the
// text for usage().
std::optional<Command> parse(const std::vector<std::string>& args, std::string& error)
{
    Command c;
    c.name = args[0];
    const size_t n = args.size();
    if (c.name == "show" || c.name == "gpio") {
        if (n == 1) return c;
        error = lpt::FillPlaceholders(language::TranslateUtf8("lptctl", "'%1' takes no arguments"), {c.name});
    } else if (c.name == "read" || c.name == "write") {
        const bool write = c.name == "write";
        // The count is settled before args[1] and args[2] are indexed: write needs three words
        // with its own name, read two.
        if (n != (write ? 3u : 2u)) {
            error = write ? language::TranslateUtf8("lptctl", "'write' takes a register and a value")
                          : language::TranslateUtf8("lptctl", "'read' takes a register");
            return std::nullopt;
        }
        const auto reg = lpt::ParseRegister(args[1]);
        if (!reg) error = lpt::FillPlaceholders(language::TranslateUtf8("lptctl", "unknown register %1"), {QuoteArg(args[1])});
        else if (write && *reg == Register::Status)
            error = language::TranslateUtf8("lptctl", "the status register is input lines: it takes no writes");
        // An empty error here means the register was recognised and suits the command, so reg can
        // be dereferenced below. error must therefore arrive empty, as main passes it.
        if (!error.empty()) return std::nullopt;
        c.reg = *reg;
        if (!write) return c;
        const auto value = lpt::ParseByte(args[2]);
        if (value) {
            c.value = *value;
            return c;
        }
        error = lpt::FillPlaceholders(language::TranslateUtf8("lptctl", "value %1 is not 0 to 255"), {QuoteArg(args[2])});
    } else if (c.name == "watch") {
        if (n == 1) return c;
        if (n == 3 && args[1] == "--interval") {
            // No decimal places are allowed. ParseDecimal is given the upper bound only, so 0 is
            // refused by the test below: it would leave watch polling with hardly a pause. 1 and
            // 60000 are both accepted.
            const lpt::Decimal ms = lpt::ParseDecimal(args[2], 0, MaxIntervalMs);
            if (ms.status == lpt::Decimal::Ok && ms.value >= 1) {
                c.intervalMs = static_cast<int>(ms.value);
                return c;
            }
            error = lpt::FillPlaceholders(language::TranslateUtf8("lptctl", "interval %1 is not 1 to %2 ms"),
                         {QuoteArg(args[2]), std::to_string(MaxIntervalMs)});
        } else {
            error = language::TranslateUtf8("lptctl", "'watch' takes only --interval MS");
        }
    } else {
        error = lpt::FillPlaceholders(language::TranslateUtf8("lptctl", "unknown command %1"), {QuoteArg(c.name)});
    }
    return std::nullopt;
}

// One text for show and watch. The registers are read by three separate calls, so a line may mix
// values from slightly different moments.
std::string registers(PortBackend& port)
{
    char line[64];
    std::snprintf(line, sizeof line, "data 0x%02X status 0x%02X control 0x%02X", port.Read(Register::Data),
                  port.Read(Register::Status), port.Read(Register::Control));
    return line;
}

// Written by the signal handler and read by watch's loop; volatile sig_atomic_t is the type the
// language lets a handler store to.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag, since little else may be done in a signal handler. The loop then ends
// normally and main returns, so destructors run as they would not if the signal killed the
// process.
void requestStop(int) { stopRequested = 1; }

// Until interrupted: the registers at start, then a line with the time since
// start whenever one changes. The port is released on the way out.
int watch(PortBackend& port, int intervalMs)
{
    struct sigaction action{};
    action.sa_handler = requestStop; // no SA_RESTART: the sleep ends at once
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);

    const auto start = std::chrono::steady_clock::now();
    std::string last;
    while (!stopRequested) {
        port.Wire(); // a shared port whose lptwire is gone: said on standard error
        // Changes are found by comparing the printed text. last starts empty, so the first pass
        // prints a line whatever the registers hold. A value that changes and returns between two
        // polls goes unnoticed.
        const std::string now = registers(port);
        if (now != last) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%9.3f %s\n", s, now.c_str());
            // Standard output is fully buffered when it is a pipe or file; without the flush a
            // reader there would get the lines late.
            std::fflush(stdout);
            last = now;
        }
        // tv_nsec must stay below one second, so the interval is split: 1500 ms becomes 1 s and
        // 500,000,000 ns.
        const struct timespec pause = {intervalMs / 1000, (intervalMs % 1000) * 1'000'000L};
        // The result is not needed: a sleep cut short by a signal just leads back to the loop's
        // test.
        nanosleep(&pause, nullptr);
    }
    return 0;
}

// The GPIO chips and the lines LPT_PORT's gpio choice would take (the default
// map's on the first chip that fits when LPT_PORT names no GPIO port). Reads
// only: no line is requested. 1 when no chip would be taken.
int gpio(const char* lptPort)
{
    std::string value = lptPort ? lptPort : "";
    // Unset, or naming another kind of port such as sim:NAME, LPT_PORT is replaced by plain gpio,
    // so the survey still has a choice to describe.
    if (value != "gpio" && value.rfind("gpio:", 0) != 0) value = "gpio";
    // What follows "gpio:", empty for plain gpio. For gpio:CHIP:MAPFILE it is CHIP:MAPFILE, cut at
    // its first colon, so a map file's path may hold colons itself. Without a colon, substr(0,
    // npos) below yields the whole rest as the chip.
    const std::string rest = value.size() > 4 ? value.substr(5) : "";
    const size_t colon = rest.find(':');
    try {
        const lpt::GpioMap map = colon == std::string::npos ? lpt::DefaultGpioMap() : lpt::ReadGpioMap(rest.substr(colon + 1));
        const lpt::GpioSurvey survey = lpt::SurveyGpio(value, rest.substr(0, colon), map, lpt::RealGpioSys());
        std::fputs(survey.text.c_str(), stdout);
        return survey.taken ? 0 : 1;
    } catch (const lpt::PortError& e) {
        std::fprintf(stderr, "lptctl: %s\n",
                     lpt::FillPlaceholders(language::TranslateUtf8("lptctl", "LPT_PORT=%1: %2"), {value, lpt::ForReader(e.Message())}).c_str());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    language::Load({"lpt", "lptctl"});
    // The system's own texts (strerror) in the reader's language too; numbers keep their point.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    lpt::SetReaderTranslator(language::TranslatorFor("lpt"));
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage(language::TranslateUtf8("lptctl", "no command given"));
    if (args[0] == "--help" || args[0] == "-h") {
        std::fputs(language::TranslateUtf8("lptctl", Usage).c_str(), stdout);
        return 0;
    }
    if (args[0] == "--version") {
        std::printf("%s\n", VersionLine("lptctl").c_str());
        return 0;
    }
    // Tested before parse, so that a mistyped option is not reported as an unknown command.
    if (args[0].rfind("-", 0) == 0) return usage(lpt::FillPlaceholders(language::TranslateUtf8("lptctl", "unknown option %1"), {QuoteArg(args[0])}));
    std::string error;
    const auto command = parse(args, error);
    if (!command) return usage(error);

    // Has to come before ChoosePort: the survey works from LPT_PORT's text and needs no port
    // claimed.
    if (command->name == "gpio") return gpio(std::getenv("LPT_PORT"));

    lpt::PortChoice choice = lpt::ChoosePort(std::getenv("LPT_PORT"));
    // Goes to standard error to keep standard output to the register values scripts read, and
    // comes before the null test so that a failed choice is explained too.
    std::fprintf(stderr, "%s\n", choice.message.Render(language::TranslatorFor("lpt")).c_str());
    if (!choice.port) return 1;
    // Only a reference: choice must stay alive for as long as port is used, through the whole of
    // watch.
    PortBackend& port = *choice.port;

    if (command->name == "show") {
        std::printf("%s\n", registers(port).c_str());
    } else if (command->name == "read") {
        std::printf("0x%02X\n", port.Read(command->reg));
    } else if (command->name == "write") {
        // parse has already refused the status register and values outside 0 to 255. Success
        // prints nothing on standard output.
        port.Write(command->reg, command->value);
    } else {
        // Only watch is left: parse lets no unknown name through, and gpio has returned above.
        return watch(port, command->intervalMs);
    }
    return 0;
}
